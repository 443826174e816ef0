// The send rule of an update whose left-out field keeps what the platform
// holds: a null text or map is sent empty, which clears it; an unknown one
// is left out; a known one is sent as planned.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/declarations.gen.h"
#include "api/gen/types.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

namespace types = tf::types;

TEST(SendEmptyWhenNull, SendsANullTextEmptyAndLeavesAnUnknownOneOut) {
  struct Case {
    const char* name;
    types::StringValue plan;
    std::optional<std::string> want;  // nullopt: left out
  };
  const std::vector<Case> cases = {
      {"known", types::StringValue::Known("db"), "db"},
      {"known empty", types::StringValue::Known(""), ""},
      {"null", types::StringValue::Null(), ""},
      {"unknown", types::StringValue::Unknown(), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> out;
    tf::diag::Diagnostics diags;
    Send<SendRule::kEmptyWhenNull>(c.plan, c.plan, out, diags);
    EXPECT_EQ(out, c.want) << c.name;
    EXPECT_FALSE(diags.HasError()) << c.name;
  }
}

TEST(SendEmptyWhenNull, SendsANullMapEmptyAndLeavesAnUnknownOneOut) {
  struct Case {
    const char* name;
    types::MapValue plan;
    std::optional<std::map<std::string, std::string>> want;  // nullopt: left out
  };
  const std::vector<Case> cases = {
      {"known",
       types::MapValue::Must(types::StringType(), {{"env", types::StringValue::Known("prod")}}),
       std::map<std::string, std::string>{{"env", "prod"}}},
      {"known empty", types::MapValue::Must(types::StringType(), {}), std::map<std::string, std::string>{}},
      {"null", types::MapValue::Null(types::StringType()), std::map<std::string, std::string>{}},
      {"unknown", types::MapValue::Unknown(types::StringType()), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<gen::Tags> out;
    tf::diag::Diagnostics diags;
    Send<SendRule::kEmptyWhenNull>(c.plan, c.plan, out, diags);
    EXPECT_FALSE(diags.HasError()) << c.name;
    ASSERT_EQ(out.has_value(), c.want.has_value()) << c.name;
    if (!out) continue;
    EXPECT_FALSE(out->IsNull()) << c.name << ": an empty map is sent, not left unset";
    const std::map<std::string, std::string> sent(out->begin(), out->end());
    EXPECT_EQ(sent, *c.want) << c.name;
  }
}

// The member an object is held by reads as answered: the copy of the
// object, not the member, makes it null while the answer leaves it out.
TEST(ReadHoldsObject, ReadsTheHolderAsAnswered) {
  tf::diag::Diagnostics diags;
  const types::StringValue held = types::StringValue::Unknown();
  EXPECT_EQ(Read<ReadRule::kHoldsObject>(held, std::optional<std::string>("db-1.db.example"), diags),
            types::StringValue::Known("db-1.db.example"));
  EXPECT_TRUE(Read<ReadRule::kHoldsObject>(held, std::optional<std::string>(), diags).IsNull());
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace common::fields
