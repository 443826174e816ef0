// Helpers shared by the files of base/http; not part of its interface.
#ifndef VELMORA_BASE_HTTP_INTERNAL_H_
#define VELMORA_BASE_HTTP_INTERNAL_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/http/http.h"

namespace base::http::internal {

// The parts of an absolute URL that transport decisions, origin checks and
// error texts need.
struct URLParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, IPv6 without brackets
  std::string port;    // as given, or the scheme's default
  friend bool operator==(const URLParts&, const URLParts&) = default;
};
// nullopt when `url` is not an absolute URL.
std::optional<URLParts> ParseURL(const std::string& url);

// The operation word of error texts: the method with only its first letter
// upper case ("Get", "Post"), as in `Post "https://x/v1/y": ...`.
std::string OpName(std::string_view method);

// `<Op> "<url>": <cause>`, keeping the cause's kind and the cause itself.
// A password in the URL is shown as "xxxxx".
Error WrapURLError(std::string_view method, std::string_view url, Error cause);

// Refuses header names that are not HTTP tokens and values that hold CR, LF
// or NUL, which would otherwise let a value smuggle in headers of its own.
Status CheckHeader(const Header& header);

}  // namespace base::http::internal

#endif  // VELMORA_BASE_HTTP_INTERNAL_H_
