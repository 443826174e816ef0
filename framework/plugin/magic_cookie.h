// The check that a plugin was started by a client rather than by hand.
#ifndef VELMORA_FRAMEWORK_PLUGIN_MAGIC_COOKIE_H_
#define VELMORA_FRAMEWORK_PLUGIN_MAGIC_COOKIE_H_

#include <ostream>
#include <string_view>

#include "framework/plugin/environment.h"

namespace tf::plugin {

inline constexpr std::string_view kMagicCookieKey = "TF_PLUGIN_MAGIC_COOKIE";
inline constexpr std::string_view kMagicCookieValue =
    "d602bf8f470bc67ca7faa0386276bbdd4330efaf76d1a219cb4d6991ca9872b2";

// The three lines a plugin writes to stderr when run by hand.
inline constexpr std::string_view kNotAPluginMessage =
    "This binary is a plugin. These are not meant to be executed directly.\n"
    "Please execute the program that consumes these plugins, which will\n"
    "load any plugins automatically\n";

// True when the client's cookie is present and exactly right. Otherwise
// writes kNotAPluginMessage to `err` (flushed) and returns false; the
// program should then exit with status 1 and write nothing on stdout.
bool CheckMagicCookie(const EnvLookup& env, std::ostream& err);

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_MAGIC_COOKIE_H_
