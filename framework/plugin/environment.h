// How the plugin host reads its environment.
#ifndef VELMORA_FRAMEWORK_PLUGIN_ENVIRONMENT_H_
#define VELMORA_FRAMEWORK_PLUGIN_ENVIRONMENT_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tf::plugin {

// Reads one environment variable; nullopt when it is not set. Tests pass
// their own; the program passes ProcessEnvironment().
using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

// A lookup on the process's environment. Thread-safe as long as nothing
// changes the environment.
EnvLookup ProcessEnvironment();

// The variable's value when it is set and not empty.
std::optional<std::string> NonEmpty(const EnvLookup& env, std::string_view key);

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_ENVIRONMENT_H_
