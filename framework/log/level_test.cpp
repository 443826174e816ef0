/*
 * Table-driven checks of how a log level is read from text and from the environment. Each
 * environment case is a plain map that EnvOf turns into the lookup function the code expects, so
 * the process's real variables play no part.
 */
#include "framework/log/level.h"

#include <map>

#include <gtest/gtest.h>

namespace tf::log {
namespace {

// The map is moved into the closure, so the lookup owns its data. A key present with empty text
// yields an empty string, not nullopt; the empty-setting cases depend on that difference.
EnvLookup EnvOf(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view key) -> std::optional<std::string> {
    auto it = vars.find(std::string(key));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Level, ParsesNamesInAnyCaseAndTreatsOtherTextAsTrace) {
  struct Case {
    std::string text;
    Level want;
  };
  const Case kCases[] = {
      {"TRACE", Level::kTrace}, {"debug", Level::kDebug}, {"Info", Level::kInfo},  {"WARN", Level::kWarn},
      {"error", Level::kError}, {"oFf", Level::kOff},     {"JSON", Level::kTrace}, {"verbose", Level::kTrace},
      {"", Level::kOff},        {"WARNING", Level::kTrace},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseLevel(c.text), c.want) << c.text;
}

TEST(Level, ProviderSettingWinsOverGeneralOne) {
  struct Case {
    std::map<std::string, std::string> env;
    Level want;
  };
  // An explicit "off" still beats TF_LOG=debug, while an empty provider setting falls through to
  // TF_LOG=warn.
  const Case kCases[] = {
      {{}, Level::kOff},
      {{{"TF_LOG", "info"}}, Level::kInfo},
      {{{"TF_LOG_PROVIDER", "error"}}, Level::kError},
      {{{"TF_LOG", "debug"}, {"TF_LOG_PROVIDER", "warn"}}, Level::kWarn},
      {{{"TF_LOG", "debug"}, {"TF_LOG_PROVIDER", "off"}}, Level::kOff},
      {{{"TF_LOG", "warn"}, {"TF_LOG_PROVIDER", ""}}, Level::kWarn},
      {{{"TF_LOG", "json"}}, Level::kTrace},
      {{{"TF_LOG", ""}}, Level::kOff},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LevelFromEnvironment(EnvOf(c.env)), c.want) << ::testing::PrintToString(c.env);
  }
}

}  // namespace
}  // namespace tf::log
