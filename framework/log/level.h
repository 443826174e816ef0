// Log levels and how the provider picks its own from the environment.
#ifndef VELMORA_FRAMEWORK_LOG_LEVEL_H_
#define VELMORA_FRAMEWORK_LOG_LEVEL_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tf::log {

// Ordered from most to least verbose; kOff writes nothing.
enum class Level { kTrace, kDebug, kInfo, kWarn, kError, kOff };

// Reads one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

// The level a setting names: TRACE, DEBUG, INFO, WARN, ERROR or OFF in any
// case. Any other non-empty text (JSON, for one) means kTrace; an empty text
// means kOff.
Level ParseLevel(std::string_view text);

// The provider's level: TF_LOG_PROVIDER when set and non-empty, else TF_LOG,
// else kOff.
Level LevelFromEnvironment(const EnvLookup& env);

// "trace", "debug", "info", "warn", "error" or "off".
std::string_view LevelName(Level level);

}  // namespace tf::log

#endif  // VELMORA_FRAMEWORK_LOG_LEVEL_H_
