/*
 * Turns parameter values, a path and a server URL into the text of a request, and checks that an
 * answer is the record asked for. PathSegment, QueryEscape and the Encode methods escape the
 * values; ResolveURL then parses the server URL with ParseURL, merges the finished path into it
 * and writes the result through URL::String. Escaping has to come first, since ResolveURL acts on
 * literal "." and ".." segments and escapes nothing itself. No function keeps state between calls.
 */
#include "api/gen/request.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "api/gen/json.h"
#include "base/text.h"

namespace gen {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The unsigned cast keeps a byte of 0x80 or more from giving a negative index into kHex. Byte 0xC3
// splits into 12 and 3 and becomes "%C3".
void AppendEscaped(std::string& out, char c) {
  auto b = static_cast<unsigned char>(c);
  out += '%';
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view in) {
  // Kept segments are views into the input, so ".." only has to drop the last one. "/a/./b/../"
  // leaves "a" and the empty segment after the final slash, which gives "/a/".
  std::vector<std::string_view> out;
  bool absolute = !in.empty() && in.front() == '/';
  if (absolute) in.remove_prefix(1);
  bool trailing = false;
  while (true) {
    auto slash = in.find('/');
    std::string_view seg = in.substr(0, slash);
    bool last = slash == std::string_view::npos;
    if (seg == ".") {
      trailing = last;
    } else if (seg == "..") {
      // With nothing left to drop, ".." is ignored, so a path cannot climb above its root.
      if (!out.empty()) out.pop_back();
      trailing = last;
    } else {
      out.push_back(seg);
      trailing = false;
    }
    if (last) break;
    in.remove_prefix(slash + 1);
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) result += '/';
    result += out[i];
  }
  // A path ending in "." or ".." keeps a closing slash: "/a/b/.." gives "/a/".
  if (trailing && !result.empty() && result.back() != '/') result += '/';
  return result;
}

// `whole` serves only the error text. Bytes from 0x80 up pass, which needs the unsigned cast
// below: as negative chars they would count as control characters.
base::Status CheckEscapes(std::string_view text, std::string_view whole) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return base::Fail(fmt::format("parse \"{}\": net/url: invalid control character in URL", whole));
    if (c == ' ') return base::Fail(fmt::format("parse \"{}\": invalid character \" \" in URL", whole));
    if (c == '%') {
      // Both digits must lie inside the text, so a final "%4" fails; substr then returns just the
      // two characters left.
      if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) {
        return base::Fail(fmt::format("parse \"{}\": invalid URL escape \"{}\"", whole, text.substr(i, 3)));
      }
    }
  }
  return {};
}

}  // namespace

std::string PathSegment(std::string_view value) {
  // The loop below leaves dots alone, and RemoveDotSegments would act on a bare "." or "..". It
  // compares literal text, so "%2E%2E" stays an ordinary segment.
  if (value == ".") return "%2E";
  if (value == "..") return "%2E%2E";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (IsAlnum(c) || std::string_view("-_.~$&+:=@").find(c) != std::string_view::npos) {
      out += c;
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

// A literal "+" must become "%2B", because a bare one stands for a space in this encoding.
std::string QueryEscape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (IsAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

// to_chars without a precision writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1". That text fits well within the buffer.
std::string ParamText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string Query::Encode() const {
  std::string out;
  for (const auto& [key, value] : pairs_) {
    // Testing `out` is enough to find the first pair: each pair writes at least "=", even with an
    // empty key and value.
    if (!out.empty()) out += '&';
    out += QueryEscape(key);
    out += '=';
    out += QueryEscape(value);
  }
  return out;
}

std::string FormData::Encode() const {
  auto sorted = pairs_;
  // The sort works on a copy, as Encode is const, and is stable so that pairs with the same key
  // stay in the order they were added.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [key, value] : sorted) {
    if (!out.empty()) out += '&';
    out += QueryEscape(key);
    out += '=';
    out += QueryEscape(value);
  }
  return out;
}

std::string URL::String() const {
  std::string out = scheme + "://" + authority + path;
  // A query that is set but empty still writes its "?"; only an unset one writes nothing. The
  // fragment works the same way.
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

base::Result<URL> ParseURL(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    return base::Fail(fmt::format("parse \"{}\": missing protocol scheme", text));
  }
  std::string_view scheme = text.substr(0, colon);
  if (!((scheme[0] >= 'a' && scheme[0] <= 'z') || (scheme[0] >= 'A' && scheme[0] <= 'Z')) ||
      !std::all_of(scheme.begin(), scheme.end(), [](char c) { return IsAlnum(c) || c == '+' || c == '-' || c == '.'; })) {
    return base::Fail(fmt::format("parse \"{}\": first path segment in URL cannot contain colon", text));
  }
  std::string_view rest = text.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return base::Fail(fmt::format("parse \"{}\": missing host", text));
  rest.remove_prefix(2);
  // Runs before the text is split, so one pass covers authority, path, query and fragment.
  if (auto s = CheckEscapes(rest, text); !s) return std::unexpected(s.error());
  URL url;
  url.scheme = std::string(scheme);
  std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  // The fragment is cut off before the query is looked for, because a "?" after "#" belongs to the
  // fragment: "/p#a?b" has no query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    url.query = std::string(rest.substr(q + 1));
    rest = rest.substr(0, q);
  }
  auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  url.path = slash == std::string_view::npos ? "" : std::string(rest.substr(slash));
  // The host starts after the last "@", if there is one. Only the checks use this part; the stored
  // authority keeps the userinfo.
  std::string_view hostport = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  if (hostport.empty()) return base::Fail(fmt::format("parse \"{}\": missing host", text));
  // A port, when given, is digits only ("[::1]:8080" keeps its brackets).
  std::string_view after_host = hostport;
  if (hostport.front() == '[') {
    auto close = hostport.find(']');
    if (close == std::string_view::npos) return base::Fail(fmt::format("parse \"{}\": missing ']' in host", text));
    // Skipping the brackets keeps the colons of an IPv6 address from being read as the start of a
    // port.
    after_host = hostport.substr(close + 1);
    if (!after_host.empty() && after_host.front() != ':') {
      return base::Fail(fmt::format("parse \"{}\": invalid port \"{}\" after host", text, after_host));
    }
  }
  if (auto pc = after_host.rfind(':'); pc != std::string_view::npos) {
    std::string_view port = after_host.substr(pc + 1);
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return base::Fail(fmt::format("parse \"{}\": invalid port \"{}\" after host", text, after_host.substr(pc)));
    }
  }
  url.authority = std::string(authority);
  return url;
}

base::Result<std::string> ResolveURL(std::string_view server, std::string_view path, std::string_view query) {
  auto base_url = ParseURL(server);
  if (!base_url) return std::unexpected(std::move(base_url.error()));
  // RFC 3986 merge: the base path up to its last "/", then the reference.
  std::string merged = base_url->path.empty() ? "/" : base_url->path.substr(0, base_url->path.rfind('/') + 1);
  // The base path already ends in "/", so the leading one of `path` is dropped: "/api/" and
  // "/healthz" give "/api/healthz", while a base of "/api" is cut to "/" and gives "/healthz".
  merged += path.substr(path.empty() || path.front() != '/' ? 0 : 1);
  URL out = std::move(*base_url);
  out.path = RemoveDotSegments(merged);
  out.query.reset();
  out.fragment.reset();
  if (!query.empty()) out.query = std::string(query);
  return out.String();
}

base::Error EmptyPathParameter(std::string_view operation, std::string_view parameter) {
  return base::Error(fmt::format("{}: the path parameter {} is empty; the request was not sent", operation, parameter),
                     base::ErrorKind::kInvalidArgument);
}

base::Status CheckRecordAnswer(std::string_view body, std::initializer_list<std::string_view> required,
                               std::string_view operation, int status, std::string_view record) {
  auto doc = ParseJSON(body);
  if (!doc || !doc->IsObject()) {
    return base::Fail(
        fmt::format("{} answered {} with a body that is not its {} record: not a JSON object", operation, status, record));
  }
  // Only absence, null and "" count as missing; 0, false and empty lists are held.
  const auto holds = [&](std::string_view key) {
    const JSONValue* member = doc->Find(key);
    return member != nullptr && !member->IsNull() &&
           !(member->kind() == JSONValue::Kind::kString && member->AsString().empty());
  };
  std::string lacks;
  for (std::string_view key : required) {
    if (!holds(key)) lacks += (lacks.empty() ? "" : ", ") + base::Quote(key);
  }
  if (lacks.empty()) return {};
  return base::Fail(fmt::format("{} answered {} with a body that is not its {} record: it lacks {}, which the API "
                                "requires of it",
                                operation, status, record, lacks));
}

base::Status CheckAnsweredId(std::string_view operation, int status, std::string_view answered,
                             std::string_view answered_name, std::string_view asked) {
  // Ids are compared without regard to letter case, but a name must match exactly.
  if (base::ToLower(answered) == base::ToLower(asked) || answered_name == asked) return {};
  return base::Fail(fmt::format("{} answered {} with the record of {} when {} was asked for", operation, status,
                                answered.empty() ? std::string("no id") : base::Quote(answered), base::Quote(asked)));
}

}  // namespace gen
