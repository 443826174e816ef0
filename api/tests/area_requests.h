// What the area tests share that needs neither the client nor the fake
// platform: the list of platform operations, the operations an area
// describes, and the helpers and case records of requests built without
// sending them. A unit that only builds requests includes this header alone;
// area_fixtures.h adds the client and the fake platform.
#ifndef VELMORA_API_TESTS_AREA_REQUESTS_H_
#define VELMORA_API_TESTS_AREA_REQUESTS_H_

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/operation_index.h"
#include "base/error.h"
#include "base/http/http.h"

namespace gen::areatest {

// Operation name -> (method, path).
using Operations = std::map<std::string, std::pair<std::string, std::string>>;

// The operations of api/openapi/operations.tsv (name, method and path, one
// operation a line); empty when the list is not readable.
inline Operations PlatformOperations() {
  Operations out;
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "openapi" / "operations.tsv");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, method, path;
    if (std::getline(fields, name, '\t') && std::getline(fields, method, '\t') && std::getline(fields, path, '\t')) {
      out[name] = {method, path};
    }
  }
  return out;
}

// The operations described in api/openapi/<area>.yaml.
inline Operations AreaOperations(std::string_view area) {
  Operations out;
  for (const auto& op : DescribedOperations()) {
    if (op.area == area) out[std::string(op.name)] = {std::string(op.method), std::string(op.path)};
  }
  return out;
}

// An operation as a test lists it: its name, method and path.
struct Listed {
  const char* name;
  const char* method;
  const char* path;
};

// The same, ordered, for sets of operations.
struct DescribedOp {
  std::string name, method, path;
  auto operator<=>(const DescribedOp&) const = default;
};

// --- Requests built without sending them -------------------------------------

// A server URL with a base path, so that every builder is seen to keep it.
inline constexpr std::string_view kServer = "http://api.example.test/base/";

inline std::string PathOf(const std::string& url) {
  auto start = url.find('/', url.find("//") + 2);
  auto q = url.find('?');
  return url.substr(start, q == std::string::npos ? std::string::npos : q - start);
}

inline std::string QueryOf(const std::string& url) {
  auto q = url.find('?');
  return q == std::string::npos ? std::string() : url.substr(q + 1);
}

inline std::string BodyOf(const base::http::Request& request) {
  if (!request.body) return "<none>";
  auto bytes = base::http::ReadAll(*request.body);
  return bytes ? *bytes : "<unreadable: " + bytes.error().Text() + ">";
}

// A request and the path and query of its URL.
struct QueryCase {
  const char* name;
  std::function<base::Result<base::http::Request>()> build;
  std::string path;
  std::string query;
};

// A request and its method and body.
struct BodyCase {
  const char* name;
  std::function<base::Result<base::http::Request>()> build;
  std::string method;
  std::string body;
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_AREA_REQUESTS_H_
