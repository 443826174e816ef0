// An e-mail address field is a text to the rules: read as its address as
// written, sent from the planned text.
#include <gtest/gtest.h>

#include <optional>

#include "api/gen/types.h"
#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

using tf::types::StringValue;

TEST(ApiFieldsEmail, AnAddressIsReadAndSentAsItsText) {
  tf::diag::Diagnostics diags;
  const StringValue read = Read<ReadRule::kAsAnswered>(StringValue::Null(), gen::Email("Ada <ada@example.com>"), diags);
  EXPECT_EQ(read, StringValue::Known("Ada <ada@example.com>"));
  EXPECT_TRUE(Read<ReadRule::kAsAnswered>(StringValue::Null(), std::optional<gen::Email>(), diags).IsNull());

  gen::Email sent;
  Send<SendRule::kAsPlanned>(StringValue::Known("ada@example.com"), StringValue::Null(), sent, diags);
  EXPECT_EQ(sent.value, "ada@example.com");
  std::optional<gen::Email> optional;
  Send<SendRule::kAsPlanned>(StringValue::Unknown(), StringValue::Null(), optional, diags);
  EXPECT_FALSE(optional);
  Send<SendRule::kAsPlanned>(StringValue::Known("grace@example.com"), StringValue::Null(), optional, diags);
  ASSERT_TRUE(optional);
  EXPECT_EQ(optional->value, "grace@example.com");
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace common::fields
