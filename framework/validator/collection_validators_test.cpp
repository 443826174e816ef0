/*
 * Tests the collection validators through their factory functions and compares the exact
 * diagnostic text. Values come from a helper or are built inline, pass through Validate at one
 * fixed path, and the returned response is inspected. One test is a table of size cases; the other
 * covers list elements, map values and map keys, including where each failure is reported.
 */
#include "framework/validator/collection_validators.h"

#include <gtest/gtest.h>

#include "framework/validator/string_validators.h"

namespace tf::validator {
namespace {

// Fills both containers and returns the one asked for. The numbered keys are distinct, so emplace
// drops none and a map has exactly n entries, as the size cases need.
tftypes::Value Strings(int n, bool map) {
  std::vector<tftypes::Value> list;
  std::map<std::string, tftypes::Value> m;
  for (int i = 0; i < n; ++i) {
    list.push_back(tftypes::Value::String("v" + std::to_string(i)));
    m.emplace("k" + std::to_string(i), tftypes::Value::String("v"));
  }
  return map ? tftypes::Value::Map(tftypes::Type::String(), m) : tftypes::Value::List(tftypes::Type::String(), list);
}

// Each call starts with an empty response, so diagnostics can be counted per validator. The path
// is always tags, which is why the expected details begin with "Attribute tags".
Response CheckCollectionValidators(const Validator& v, tftypes::Value value) {
  Request req{.path = tftypes::AttributePath().WithAttributeName("tags"), .config_value = std::move(value)};
  Response resp;
  v.Validate(base::Context::Background(), req, resp);
  return resp;
}

TEST(CollectionValidators, SizeTexts) {
  struct Case {
    ValidatorPtr validator;
    tftypes::Value value;
    std::string detail;  // empty: passes
  } cases[] = {
      {MapSizeAtMost(50), Strings(50, true), ""},
      {MapSizeAtMost(50), Strings(51, true), "Attribute tags map must contain at most 50 elements, got: 51"},
      {ListSizeAtMost(5), Strings(6, false), "Attribute tags list must contain at most 5 elements, got: 6"},
      {ListSizeAtLeast(1), Strings(0, false), "Attribute tags list must contain at least 1 elements, got: 0"},
      {ListSizeBetween(1, 2), Strings(3, false),
       "Attribute tags list must contain at least 1 elements and at most 2 elements, got: 3"},
      {SetSizeAtLeast(1), tftypes::Value::Set(tftypes::Type::String(), {}),
       "Attribute tags set must contain at least 1 elements, got: 0"},
      {ListSizeAtLeast(1), tftypes::Value::Null(tftypes::Type::List(tftypes::Type::String())), ""},
      {ListSizeAtLeast(1), tftypes::Value::Unknown(tftypes::Type::List(tftypes::Type::String())), ""},
  };
  for (const auto& c : cases) {
    Response resp = CheckCollectionValidators(*c.validator, c.value);
    if (c.detail.empty()) {
      EXPECT_TRUE(resp.diagnostics.empty()) << c.validator->Description();
      continue;
    }
    // ASSERT leaves the test on a wrong count, which keeps the lines below from indexing an empty
    // diagnostics list; the remaining cases are then not run.
    ASSERT_EQ(resp.diagnostics.size(), 1u) << c.detail;
    EXPECT_EQ(resp.diagnostics[0].summary, "Invalid Attribute Value");
    EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
  }
}

TEST(CollectionValidators, ElementValidatorsReportAtTheElement) {
  auto v = ListValueStringsAre({StringRegexMatches("^sg-[a-z0-9]+$")});
  EXPECT_EQ(v->Description(), "element value must satisfy all validations: value must match regular expression '^sg-[a-z0-9]+$'");
  // The unknown element in the middle must produce no diagnostic yet still take up index 1, so
  // "bad" is expected at index 2.
  auto list = tftypes::Value::List(tftypes::Type::String(),
                                   {tftypes::Value::String("sg-1"), tftypes::Value::Unknown(tftypes::Type::String()),
                                    tftypes::Value::String("bad")});
  Response resp = CheckCollectionValidators(*v, list);
  ASSERT_EQ(resp.diagnostics.size(), 1u);
  EXPECT_EQ(resp.diagnostics[0].path, tftypes::AttributePath().WithAttributeName("tags").WithElementKeyInt(2));
  EXPECT_EQ(resp.diagnostics[0].detail,
            "Attribute tags[2] value must match regular expression '^sg-[a-z0-9]+$', got: bad");

  // The single entry k0 holds "v", whose length 1 exceeds the limit 0; the key appears in the
  // reported path.
  Response map_resp = CheckCollectionValidators(*MapValueStringsAre({StringLengthAtMost(0)}), Strings(1, true));
  ASSERT_EQ(map_resp.diagnostics.size(), 1u);
  EXPECT_EQ(map_resp.diagnostics[0].detail, "Attribute tags[\"k0\"] string length must be at most 0, got: 1");

  // Of the keys k0 and k1 only the second fails. The expected path is plain tags, without a key,
  // unlike the map value case above.
  Response keys = CheckCollectionValidators(*MapKeysAre({StringOneOf({"k0"})}), Strings(2, true));
  ASSERT_EQ(keys.diagnostics.size(), 1u);
  EXPECT_EQ(keys.diagnostics[0].detail, "Attribute tags value must be one of: [\"k0\"], got: \"k1\"");
}

}  // namespace
}  // namespace tf::validator
