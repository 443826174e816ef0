// Helpers shared by the files of base/http; not part of its interface.
#ifndef VELMORA_BASE_HTTP_INTERNAL_H_
#define VELMORA_BASE_HTTP_INTERNAL_H_

#include <string>
#include <string_view>

#include "base/error.h"
#include "base/http/http.h"

namespace base::http::internal {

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
