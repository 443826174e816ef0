// The read rule of a setting the platform takes as given: after a write the
// planned value stands while it is known, after a read the answer does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

using tf::types::BoolValue;
using tf::types::StringValue;

TEST(ApiFieldsGivenAfterWrite, AWriteKeepsWhatIsGivenAndAReadTakesTheAnswer) {
  const struct {
    const char* what;
    StringValue held;
    AnswerTo to;
    StringValue want;
  } cases[] = {
      {"given, after a write", StringValue::Known("configured"), AnswerTo::kWrite, StringValue::Known("configured")},
      {"given, after a read", StringValue::Known("configured"), AnswerTo::kRead, StringValue::Known("answered")},
      {"not given, after a write", StringValue::Unknown(), AnswerTo::kWrite, StringValue::Known("answered")},
      {"left out, after a write", StringValue::Null(), AnswerTo::kWrite, StringValue::Known("answered")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tf::diag::Diagnostics diags;
    EXPECT_EQ((Read<ReadRule::kGivenAfterWrite>(c.held, std::string("answered"), c.to, diags)), c.want);
    EXPECT_FALSE(diags.HasError());
  }
  tf::diag::Diagnostics diags;
  EXPECT_EQ((Read<ReadRule::kGivenAfterWrite>(BoolValue::Known(false), true, AnswerTo::kWrite, diags)),
            BoolValue::Known(false));
  EXPECT_EQ((Read<ReadRule::kGivenAfterWrite>(common::StringList({"a"}), gen::List<std::string>({"b", "c"}),
                                              AnswerTo::kRead, diags)),
            common::StringList({"b", "c"}));
}

}  // namespace
}  // namespace common::fields
