/*
 * Runs one table of cases through the int64 and float64 validators, each called on a value of the
 * attribute prefix_length with a fresh response. A case with an empty summary must add no
 * diagnostic; the others must add exactly one, whose summary and detail are compared whole, so
 * wording and number formatting are under test too. Values equal to a limit pass, as do unknown
 * and null ones.
 */
#include "framework/validator/number_validators.h"

#include <gtest/gtest.h>

namespace tf::validator {
namespace {

// Both helpers build the same wire kind, a Number; the validator under test decides whether it is
// read as int64 or float64.
tftypes::Value I(int64_t v) { return tftypes::Value::Number(tftypes::Number::FromInt64(v)); }
tftypes::Value F(double v) { return tftypes::Value::Number(tftypes::Number::FromDouble(v)); }

TEST(NumberValidators, TextsAndEdges) {
  struct Case {
    ValidatorPtr validator;
    tftypes::Value value;
    // Empty means the value must pass, and detail is then not looked at.
    std::string summary;
    std::string detail;
  } cases[] = {
      {Int64Between(16, 28), I(29), "Invalid Attribute Value",
       "Attribute prefix_length value must be between 16 and 28, got: 29"},
      {Int64Between(16, 28), I(16), "", ""},
      {Int64Between(16, 28), I(28), "", ""},
      {Int64AtLeast(0), I(-1), "Invalid Attribute Value", "Attribute prefix_length value must be at least 0, got: -1"},
      {Int64AtLeast(0), I(0), "", ""},
      {Int64AtMost(5), I(6), "Invalid Attribute Value", "Attribute prefix_length value must be at most 5, got: 6"},
      {Int64OneOf({1, 2}), I(3), "Invalid Attribute Value Match",
       "Attribute prefix_length value must be one of: [1 2], got: 3"},
      {Int64NoneOf({1, 2}), I(2), "Invalid Attribute Value Match",
       "Attribute prefix_length value must be none of: [1 2], got: 2"},
      {Int64Between(1, 2), tftypes::Value::Unknown(tftypes::Type::Number()), "", ""},
      {Int64Between(1, 2), tftypes::Value::Null(tftypes::Type::Number()), "", ""},
      {Float64Between(0.0, 1.0), F(1.5), "Invalid Attribute Value",
       "Attribute prefix_length value must be between 0.000000 and 1.000000, got: 1.500000"},
      {Float64AtLeast(0.5), F(0.5), "", ""},
      {Float64AtMost(0.5), F(0.75), "Invalid Attribute Value",
       "Attribute prefix_length value must be at most 0.500000, got: 0.750000"},
  };
  for (const auto& c : cases) {
    // The path supplies the "Attribute prefix_length" that opens each expected detail.
    Request req{.path = tftypes::AttributePath().WithAttributeName("prefix_length"), .config_value = c.value};
    Response resp;
    c.validator->Validate(base::Context::Background(), req, resp);
    if (c.summary.empty()) {
      EXPECT_TRUE(resp.diagnostics.empty()) << c.validator->Description() << " " << c.value.ToDebugString();
      continue;
    }
    // Stops the test on a wrong count, since the lines below index the first entry.
    ASSERT_EQ(resp.diagnostics.size(), 1u) << c.detail;
    EXPECT_EQ(resp.diagnostics[0].summary, c.summary);
    EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
  }
}

}  // namespace
}  // namespace tf::validator
