/*
 * Turns the logging variables of the environment into a Level, and a Level into its name.
 * LevelFromEnvironment picks the variable and ParseLevel reads its text.
 */
#include "framework/log/level.h"

#include <cctype>

namespace tf::log {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because toupper is undefined for negative values, which a plain char
    // can hold.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

Level ParseLevel(std::string_view text) {
  if (text.empty()) return Level::kOff;
  struct Named {
    std::string_view name;
    Level level;
  };
  static constexpr Named kNames[] = {
      {"TRACE", Level::kTrace}, {"DEBUG", Level::kDebug}, {"INFO", Level::kInfo},
      {"WARN", Level::kWarn},   {"ERROR", Level::kError}, {"OFF", Level::kOff},
  };
  for (const Named& named : kNames) {
    if (EqualsIgnoreCase(text, named.name)) return named.level;
  }
  // Text that is set but not recognised turns on the fullest logging instead of none.
  return Level::kTrace;
}

Level LevelFromEnvironment(const EnvLookup& env) {
  for (std::string_view key : {"TF_LOG_PROVIDER", "TF_LOG"}) {
    std::optional<std::string> value = env(key);
    // An empty variable counts as unset: with TF_LOG_PROVIDER empty and TF_LOG at "warn", the
    // result is kWarn.
    if (value && !value->empty()) return ParseLevel(*value);
  }
  return Level::kOff;
}

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::kTrace: return "trace";
    case Level::kDebug: return "debug";
    case Level::kInfo: return "info";
    case Level::kWarn: return "warn";
    case Level::kError: return "error";
    case Level::kOff: return "off";
  }
  return "off";
}

}  // namespace tf::log
