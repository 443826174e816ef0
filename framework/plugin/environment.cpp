/*
 * Wraps std::getenv as an EnvLookup and lets callers treat an empty variable like an unset one.
 */
#include "framework/plugin/environment.h"

#include <cstdlib>

namespace tf::plugin {

EnvLookup ProcessEnvironment() {
  return [](std::string_view key) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise.
    const char* value = std::getenv(std::string(key).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::string> NonEmpty(const EnvLookup& env, std::string_view key) {
  std::optional<std::string> value = env(key);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace tf::plugin
