// Building requests: path and query styling, URL resolution against the
// server URL, form bodies, parameter values as text; and the checks of what
// a request is sent with and what its answer holds.
//
// All functions are pure and thread-safe.
#ifndef VELMORA_API_GEN_REQUEST_H_
#define VELMORA_API_GEN_REQUEST_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/gen/types.h"
#include "base/error.h"

namespace gen {

// Escapes a path parameter as one path segment: letters, digits and
// - _ . ~ $ & + : = @ stay, every other byte becomes %XX (upper-case hex).
// A value that is exactly "." or ".." is written as "%2E" or "%2E%2E", so
// that no parameter can step out of its own segment.
std::string PathSegment(std::string_view value);

// The error of a request that would go out with an empty path parameter
// (`GET /v1/projects//volumes/...`): such a request names no object, and it
// is never sent.
base::Error EmptyPathParameter(std::string_view operation, std::string_view parameter);

// Whether a successful answer's body is its record: a JSON object that
// holds each of `required` (null and "" count as missing). The generated
// reads of one object ask for its id, which no answer of the object leaves
// out, where a terse one may leave out what is false, zero or empty; a wrong
// endpoint, a proxy's page or `{"items":[]}` would otherwise decode into a
// record of empty values. The error names the operation, the status and the
// members missing, never the body.
base::Status CheckRecordAnswer(std::string_view body, std::initializer_list<std::string_view> required,
                               std::string_view operation, int status, std::string_view record);

// Whether the record an answer to a read of one object names is that
// object: its id, or its name where the path takes either, is the one asked
// for (ids differ in letter case only as spellings of one id).
base::Status CheckAnsweredId(std::string_view operation, int status, std::string_view answered,
                             std::string_view answered_name, std::string_view asked);

// Escapes a query component: letters, digits and - _ . ~ stay, a space
// becomes "+", every other byte %XX.
std::string QueryEscape(std::string_view value);

// A parameter value as text: text as it is, integers in decimal, booleans
// "true"/"false", timestamps in RFC 3339, enumerations as their value.
inline std::string ParamText(const std::string& v) { return v; }
inline std::string ParamText(std::string_view v) { return std::string(v); }
inline std::string ParamText(bool v) { return v ? "true" : "false"; }
inline std::string ParamText(std::int32_t v) { return std::to_string(v); }
inline std::string ParamText(std::int64_t v) { return std::to_string(v); }
std::string ParamText(double v);
inline std::string ParamText(const Time& v) { return FormatTime(v); }
inline std::string ParamText(const StringEnum& v) { return v.value; }
inline std::string ParamText(const Int64Enum& v) { return std::to_string(v.value); }
inline std::string ParamText(const Email& v) { return v.value; }

// Query parameters in the form style, exploded, in the order added.
class Query {
 public:
  template <typename T>
  void Add(std::string_view key, const T& value) {
    pairs_.emplace_back(std::string(key), ParamText(value));
  }
  template <typename T>
  void Add(std::string_view key, const std::optional<T>& value) {
    if (value) Add(key, *value);
  }
  // One pair per element, in list order; a list that is set but empty gives
  // one pair with an empty value ("key="), one never set gives none.
  template <typename T>
  void Add(std::string_view key, const List<T>& values) {
    AddList(key, values, !values.IsNull());
  }
  // An optional list that holds a list is set, whatever that list holds.
  template <typename T>
  void Add(std::string_view key, const std::optional<List<T>>& values) {
    if (values) AddList(key, *values, true);
  }
  // "k1=v1&k2=v2", keys and values escaped as query components.
  std::string Encode() const;
  bool Empty() const { return pairs_.empty(); }

 private:
  template <typename T>
  void AddList(std::string_view key, const List<T>& values, bool set) {
    if (values.empty()) {
      if (set) pairs_.emplace_back(std::string(key), std::string());
      return;
    }
    for (const auto& v : values) Add(key, v);
  }

  std::vector<std::pair<std::string, std::string>> pairs_;
};

// An application/x-www-form-urlencoded body: like Query, but the pairs are
// written in ascending order of their keys.
class FormData {
 public:
  template <typename T>
  void Add(std::string_view key, const T& value) {
    pairs_.emplace_back(std::string(key), ParamText(value));
  }
  template <typename T>
  void Add(std::string_view key, const std::optional<T>& value) {
    if (value) Add(key, *value);
  }
  std::string Encode() const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

// The parts of an absolute URL.
struct URL {
  std::string scheme;
  std::string authority;  // userinfo@host:port
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  std::string String() const;
};

// Parses an absolute URL ("scheme://authority/path?query#fragment"). Fails
// on a missing scheme or host, control characters, spaces, a malformed
// percent escape and a port that is not a number.
base::Result<URL> ParseURL(std::string_view text);

// The request URL of an operation: `path` (the operation's path with its
// parameters already escaped, starting with "/") is resolved as "." + path
// against the server URL, so a base path of the server stays in front of it;
// the server's query and fragment are dropped; `query` (already encoded)
// becomes the query when not empty.
base::Result<std::string> ResolveURL(std::string_view server, std::string_view path, std::string_view query);

}  // namespace gen

#endif  // VELMORA_API_GEN_REQUEST_H_
