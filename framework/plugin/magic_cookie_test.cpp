/*
 * Runs CheckMagicCookie with a fake environment and a string stream, checking the verdict and that
 * the message appears only on refusal.
 */
#include "framework/plugin/magic_cookie.h"

#include <sstream>

#include <gtest/gtest.h>

namespace tf::plugin {
namespace {

TEST(MagicCookie, OnlyTheExactValuePasses) {
  struct Case {
    std::optional<std::string> cookie;
    bool want;
  };
  // The trailing space rules out trimming and prefix matches; the missing first character rules
  // out suffix matches.
  const Case kCases[] = {
      {std::string(kMagicCookieValue), true},
      {std::nullopt, false},
      {"", false},
      {std::string(kMagicCookieValue) + " ", false},
      {std::string(kMagicCookieValue.substr(1)), false},
  };
  for (const Case& c : kCases) {
    std::ostringstream err;
    const bool ok = CheckMagicCookie(
        [&c](std::string_view key) { return key == kMagicCookieKey ? c.cookie : std::nullopt; }, err);
    EXPECT_EQ(ok, c.want) << c.cookie.value_or("<unset>");
    EXPECT_EQ(err.str(), c.want ? "" : std::string(kNotAPluginMessage));
  }
}

}  // namespace
}  // namespace tf::plugin
