/*
 * Builds the client-wide header editor and the error text for unexpected responses. Token and
 * version are checked once, when the editor is made; the finished header values then travel inside
 * the editor and are set on each request it is given. The error text depends on status and body
 * alone.
 */
#include "internal/velmoraclient/headers.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/text.h"

namespace velmoraclient {
namespace {

// The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
bool HasLineBreak(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

}  // namespace

base::Result<gen::RequestEditorFn> HeaderEditor(std::string_view token, std::string_view version) {
  if (HasLineBreak(token)) {
    return base::Fail("token holds a line break or NUL; refusing to send it", base::ErrorKind::kInvalidArgument);
  }
  if (HasLineBreak(version)) {
    return base::Fail("version holds a line break or NUL; refusing to send it", base::ErrorKind::kInvalidArgument);
  }
  std::string authorization = "Bearer " + std::string(token);
  std::string user_agent = fmt::format("terraform-provider-velmora/{}", version);
  // The editor owns both strings, so it may outlive the views passed in.
  return gen::RequestEditorFn([authorization = std::move(authorization), user_agent = std::move(user_agent)](
                                  const base::Context&, base::http::Request& request) -> base::Status {
    request.header.Set("Authorization", authorization);
    request.header.Set("User-Agent", user_agent);
    request.header.Set("Accept", "application/json");
    return {};
  });
}

base::Error HTTPErrorFromBody(int status, std::string_view body) {
  const std::string_view text = base::TrimSpace(body);
  if (text.empty()) return base::Error(fmt::format("http {}", status));
  if (status == 409) {
    // Without exceptions, invalid JSON yields a discarded value, which is not an object and falls
    // through to the plain text.
    const auto doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_object()) {
      const auto code = doc.find("code");
      // The type is checked first because get would throw on a code such as 7.
      if (code != doc.end() && code->is_string() && code->get<std::string>() == "FAILOVER_CAPACITY") {
        return base::Error(fmt::format(
            "http 409 FAILOVER_CAPACITY: refused so that every instance can still be restarted after a node "
            "failure. Free or add capacity, or ask an administrator (`velmoractl nodes capacity` shows what does "
            "not fit; `velmoractl compute placement-settings` sets how many failures to tolerate): {}",
            text));
      }
    }
  }
  return base::Error(fmt::format("http {}: {}", status, text));
}

}  // namespace velmoraclient
