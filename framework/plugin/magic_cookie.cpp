/*
 * Compares the client's cookie with the expected value and explains a refusal on the given stream.
 */
#include "framework/plugin/magic_cookie.h"

namespace tf::plugin {

bool CheckMagicCookie(const EnvLookup& env, std::ostream& err) {
  std::optional<std::string> cookie = env(kMagicCookieKey);
  if (cookie && *cookie == kMagicCookieValue) return true;
  err << kNotAPluginMessage;
  err.flush();
  return false;
}

}  // namespace tf::plugin
