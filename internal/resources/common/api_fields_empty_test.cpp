// The empty values the platform leaves out of its answers: a held "",
// false, 0 or collection without elements stays where the answer leaves
// the field out, under every rule of the copy but holds_object and
// null_if_empty, while any other held value that the answer leaves out goes
// as the rule says (a refresh shows it).
#include "internal/resources/common/api_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/types.h"
#include "internal/resources/common/test_values.h"

namespace common::fields {
namespace {

namespace types = tf::types;
using types::BoolValue;
using types::Float64Value;
using types::Int64Value;
using types::ListValue;
using types::MapValue;
using types::SetValue;
using types::StringValue;

const std::optional<std::string> kNoText;

TEST(ApiFieldsEmptyValues, AHeldEmptyTextStaysUnderEveryRuleWhereTheAnswerLeavesItOut) {
  tf::diag::Diagnostics diags;
  const StringValue empty = StringValue::Known("");
  // Rules told nothing about the answer.
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(empty, kNoText, diags), empty);
  EXPECT_EQ(Read<ReadRule::kTextKeepingEmpty>(empty, kNoText, diags), empty);
  EXPECT_EQ(Read<ReadRule::kIgnoreCase>(empty, kNoText, diags), empty);
  // Rules told what the answer is to, after a read as after a write.
  for (AnswerTo to : {AnswerTo::kRead, AnswerTo::kWrite}) {
    EXPECT_EQ(Read<ReadRule::kKeptAfterWrite>(empty, kNoText, to, diags), empty);
    EXPECT_EQ(Read<ReadRule::kGivenAfterWrite>(empty, kNoText, to, diags), empty);
    EXPECT_EQ(Read<ReadRule::kAsAnswered>(empty, kNoText, to, diags), empty);
  }
  // A text the platform alone writes, answered "" or not at all for none,
  // is null whatever was held.
  EXPECT_TRUE(Read<ReadRule::kNullIfEmpty>(empty, kNoText, diags).IsNull());
  EXPECT_TRUE(Read<ReadRule::kNullIfEmpty>(empty, std::optional<std::string>(""), diags).IsNull());
  EXPECT_FALSE(diags.HasError());
}

TEST(ApiFieldsEmptyValues, EachTypesEmptyValueStaysAndAnyOtherHeldValueDoesNot) {
  tf::diag::Diagnostics diags;
  const std::optional<bool> no_flag;
  const std::optional<std::int64_t> no_number;
  const std::optional<double> no_float;
  // A configured false, 0 or 0.0 the platform leaves out is what it holds.
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(BoolValue::Known(false), no_flag, diags), BoolValue::Known(false));
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(Int64Value::Known(0), no_number, diags), Int64Value::Known(0));
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(Float64Value::Known(0), no_float, diags), Float64Value::Known(0));
  EXPECT_EQ(Read<ReadRule::kKeptAfterWrite>(BoolValue::Known(false), no_flag, AnswerTo::kRead, diags),
            BoolValue::Known(false));
  EXPECT_EQ(Read<ReadRule::kKeptAfterWrite>(Int64Value::Known(0), no_number, AnswerTo::kRead, diags),
            Int64Value::Known(0));

  // A value cleared outside Terraform: the answer leaves it out, and the
  // state no longer holds what it held, so the next plan shows it.
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(StringValue::Known("web"), kNoText, diags).IsNull());
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(BoolValue::Known(true), no_flag, diags).IsNull());
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(Int64Value::Known(7), no_number, diags).IsNull());
  EXPECT_TRUE(Read<ReadRule::kKeptAfterWrite>(StringValue::Known("/x"), kNoText, AnswerTo::kRead, diags).IsNull());
  EXPECT_TRUE(Read<ReadRule::kKeptAfterWrite>(BoolValue::Known(true), no_flag, AnswerTo::kRead, diags).IsNull());
  // Nothing held (an import) is nothing still.
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(StringValue::Null(), kNoText, diags).IsNull());
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(StringValue::Unknown(), kNoText, diags).IsNull());
  // An answered value is the answer's, whatever was held.
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(StringValue::Known(""), std::optional<std::string>("x"), diags),
            StringValue::Known("x"));
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(BoolValue::Known(false), std::optional<bool>(true), diags),
            BoolValue::Known(true));
  EXPECT_FALSE(diags.HasError());
}

TEST(ApiFieldsEmptyValues, AHeldEmptyCollectionStaysWhereTheAnswerLeavesItOut) {
  tf::diag::Diagnostics diags;
  const MapValue no_tags = MapValue::Must(types::StringType(), {});
  const ListValue no_members = ListValue::Must(types::StringType(), {});
  const SetValue no_names = SetValue::Must(types::StringType(), {});
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(no_tags, std::optional<gen::Tags>(), diags), no_tags);
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(no_members, std::optional<std::vector<std::string>>(), diags), no_members);
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(no_members, gen::List<std::string>(), diags), no_members);
  EXPECT_EQ(Read<ReadRule::kSameMembers>(no_members, gen::List<std::string>(), diags), no_members);
  EXPECT_EQ(Read<ReadRule::kAsAnswered>(no_names, std::optional<std::vector<std::string>>(), diags), no_names);

  // Held entries the answer leaves out are gone.
  const MapValue tags = MapValue::Must(types::StringType(), {{"a", StringValue::Known("b")}});
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(tags, std::optional<gen::Tags>(), diags).IsNull());
  EXPECT_TRUE(Read<ReadRule::kSameMembers>(common::testing::Strings({"a"}), gen::List<std::string>(), diags).IsNull());
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace common::fields
