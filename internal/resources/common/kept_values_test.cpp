// Texts the platform leaves out when they are empty: a configured "" stays,
// any other absent or empty answer reads null. Inputs an answer leaves out:
// kept after a write, null after a read.
#include "internal/resources/common/kept_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/types/primitive.h"

namespace common {
namespace {

namespace types = tf::types;
using types::Float64Value;
using types::Int64Value;
using types::StringValue;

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

TEST(KeptValues, TheAnswerWinsAndAnAbsentFieldKeepsAKnownValueOnlyAfterAWrite) {
  constexpr AnswerTo kWrite = AnswerTo::kWrite;
  constexpr AnswerTo kRead = AnswerTo::kRead;
  for (AnswerTo to : {kWrite, kRead}) {
    SCOPED_TRACE(to == kWrite ? "write" : "read");
    EXPECT_EQ(KeptString(StringValue::Known("a"), "b", to), StringValue::Known("b"));
    EXPECT_EQ(KeptInt64(Int64Value::Known(5), 7, to), Int64Value::Known(7));
    EXPECT_EQ(KeptBool(types::BoolValue::Known(true), false, to), types::BoolValue::Known(false));
    EXPECT_TRUE(KeptString(StringValue::Unknown(), std::nullopt, to).IsNull());
    EXPECT_TRUE(KeptString(StringValue::Null(), std::nullopt, to).IsNull());
    EXPECT_TRUE(KeptInt64(Int64Value::Unknown(), std::nullopt, to).IsNull());
    EXPECT_TRUE(KeptFloat64(Float64Value::Unknown(), std::nullopt, to).IsNull());
    // A configured number keeps its text when the answer is the same double.
    auto text = tf::tftypes::Number::Parse("0.1");
    ASSERT_TRUE(text);
    auto configured = Float64Value::KnownNumber(*text);
    EXPECT_EQ(KeptFloat64(configured, 0.1, to).ValueNumber(), *text);
    EXPECT_EQ(KeptFloat64(configured, 0.25, to), Float64Value::Known(0.25));
  }

  // The answer to a create or update leaves out what it holds as sent.
  EXPECT_EQ(KeptString(StringValue::Known(""), std::nullopt, kWrite), StringValue::Known(""));
  EXPECT_EQ(KeptString(StringValue::Known("/"), std::nullopt, kWrite), StringValue::Known("/"));
  EXPECT_EQ(KeptInt64(Int64Value::Known(5), std::nullopt, kWrite), Int64Value::Known(5));
  EXPECT_EQ(KeptBool(types::BoolValue::Known(false), std::nullopt, kWrite), types::BoolValue::Known(false));
  EXPECT_EQ(KeptFloat64(Float64Value::Known(0.3), std::nullopt, kWrite), Float64Value::Known(0.3));
  // A read that finds none: the value was cleared on the platform.
  EXPECT_TRUE(KeptString(StringValue::Known("/"), std::nullopt, kRead).IsNull());
  EXPECT_TRUE(KeptInt64(Int64Value::Known(5), std::nullopt, kRead).IsNull());
  EXPECT_TRUE(KeptBool(types::BoolValue::Known(false), std::nullopt, kRead).IsNull());
  EXPECT_TRUE(KeptFloat64(Float64Value::Known(0.3), std::nullopt, kRead).IsNull());
}

}  // namespace
}  // namespace common
