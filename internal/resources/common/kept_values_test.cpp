// Texts the platform leaves out when they are empty: a configured "" stays,
// any other absent or empty answer reads null.
#include "internal/resources/common/kept_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/types/primitive.h"

namespace common {
namespace {

namespace types = tf::types;

TEST(TextKeepingEmpty, KeepsAConfiguredEmptyTextTheAnswerLeavesOut) {
  struct Case {
    const char* name;
    types::StringValue held;
    std::optional<std::string> answer;
    std::optional<std::string> want;  // nullopt: null
  };
  const std::vector<Case> cases = {
      {"configured empty, absent", types::StringValue::Known(""), std::nullopt, ""},
      {"configured empty, empty", types::StringValue::Known(""), std::string(), ""},
      {"configured empty, platform text", types::StringValue::Known(""), std::string("x"), "x"},
      {"unknown, absent", types::StringValue::Unknown(), std::nullopt, std::nullopt},
      {"unknown, empty", types::StringValue::Unknown(), std::string(), std::nullopt},
      {"null, empty", types::StringValue::Null(), std::string(), std::nullopt},
      {"text, absent", types::StringValue::Known("x"), std::nullopt, std::nullopt},
      {"text, empty", types::StringValue::Known("x"), std::string(), std::nullopt},
  };
  for (const Case& c : cases) {
    const types::StringValue got = TextKeepingEmpty(c.held, c.answer);
    if (!c.want) {
      EXPECT_TRUE(got.IsNull()) << c.name;
    } else {
      EXPECT_EQ(got, types::StringValue::Known(*c.want)) << c.name;
    }
  }
}

}  // namespace
}  // namespace common
