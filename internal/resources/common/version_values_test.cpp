// The engine version a state keeps for an answered one.
#include "internal/resources/common/version_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace common {
namespace {

using tf::types::StringValue;

// The held value survives a different minor here: "16.3" stays although "16.4" runs, because both
// have major 16. The last two rows expect null even though "16" is held, as the check for a
// missing answer comes before the held value is looked at.
TEST(HeldOfSameMajor, KeepsTheHeldVersionWhileTheAnswerIsOfItsMajor) {
  struct Case {
    const char* name;
    StringValue held;
    std::optional<std::string> answered;
    StringValue want;
  };
  const std::vector<Case> cases = {
      {"a bare major met", StringValue::Known("16"), "16.4", StringValue::Known("16")},
      {"an exact version of the major", StringValue::Known("16.3"), "16.4", StringValue::Known("16.3")},
      {"another major", StringValue::Known("17"), "16.4", StringValue::Known("16.4")},
      {"nothing held", StringValue::Null(), "16.4", StringValue::Known("16.4")},
      {"an unknown held", StringValue::Unknown(), "16.4", StringValue::Known("16.4")},
      {"an answered empty version", StringValue::Known("16"), "", StringValue::Null()},
      {"no answered version", StringValue::Known("16"), std::nullopt, StringValue::Null()},
  };
  // The row's name is printed on failure, since the values alone would not tell which case broke.
  for (const auto& c : cases) EXPECT_EQ(HeldOfSameMajor(c.held, c.answered), c.want) << c.name;
}

// The "another minor" row separates this function from HeldOfSameMajor: "16.3" answered by "16.4"
// gives "16.4", as an exact version is met by equality alone. A bare "16" is still kept.
TEST(HeldMetByAnswer, KeepsTheHeldVersionWhileTheAnswerMeetsIt) {
  struct Case {
    const char* name;
    StringValue held;
    std::string answered;
    StringValue want;
  };
  // `answered` is a plain string here, so there is no row for an absent answer.
  const std::vector<Case> cases = {
      {"a bare major met", StringValue::Known("16"), "16.4", StringValue::Known("16")},
      {"the exact version", StringValue::Known("16.4"), "16.4", StringValue::Known("16.4")},
      {"another minor", StringValue::Known("16.3"), "16.4", StringValue::Known("16.4")},
      {"another major", StringValue::Known("17"), "16.4", StringValue::Known("16.4")},
      {"nothing held", StringValue::Null(), "16.4", StringValue::Known("16.4")},
      {"an unknown held", StringValue::Unknown(), "16.4", StringValue::Known("16.4")},
  };
  for (const auto& c : cases) EXPECT_EQ(HeldMetByAnswer(c.held, c.answered), c.want) << c.name;
}

}  // namespace
}  // namespace common
