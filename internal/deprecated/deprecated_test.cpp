/*
 * Exercises both forms of Resolve: the template for typed strings through a table of cases, and
 * the one for raw values through two direct calls. Each checks the value chosen as well as the
 * diagnostics, since a null result can mean a conflict, a missing argument or simply nothing set.
 */
#include "internal/deprecated/deprecated.h"

#include <gtest/gtest.h>

#include "framework/types/primitive.h"

namespace deprecated {
namespace {

using tf::diag::Severity;
using tf::types::StringValue;

TEST(Resolve, Cases) {
  struct Case {
    const char* name;
    StringValue current, old;
    bool required;
    StringValue want;
    // No severity means that the case must leave the diagnostics empty.
    std::optional<Severity> severity;
    std::string summary, detail;
    // The default lets most rows leave this out; only the last two set it.
    OldName marked = OldName::kUnmarked;
  };
  const StringValue a = StringValue::Known("pool-a");
  const StringValue b = StringValue::Known("pool-b");
  const StringValue empty = StringValue::Known("");
  const StringValue null = StringValue::Null();
  // The marked rows show that the mark silences the warning for equal values but not the error for
  // different ones. The unknown rows show that unknown is treated like unset.
  const std::vector<Case> cases = {
      {"both equal", a, a, false, a, Severity::kWarning, "Both floating_ip_pool and floating_ippool are set",
       "They carry the same value, so this applies cleanly. Remove `floating_ippool` \u2014 it is deprecated and "
       "will be removed in a future release."},
      {"both different", a, b, false, null, Severity::kError, "Conflicting floating_ip_pool and floating_ippool",
       "`floating_ippool` is the deprecated spelling of `floating_ip_pool` and they are set to different values. "
       "Set only `floating_ip_pool`."},
      {"differ in case", a, StringValue::Known("POOL-A"), false, null, Severity::kError,
       "Conflicting floating_ip_pool and floating_ippool", ""},
      {"old only", null, b, true, b, std::nullopt, "", ""},
      {"empty current, old set", empty, b, false, b, std::nullopt, "", ""},
      {"current only", a, null, true, a, std::nullopt, "", ""},
      {"both empty", empty, empty, false, null, std::nullopt, "", ""},
      {"both empty required", empty, empty, true, null, Severity::kError, "Missing required argument",
       "`floating_ip_pool` is required."},
      {"unknown current", StringValue::Unknown(), null, false, null, std::nullopt, "", ""},
      {"unknown current required", StringValue::Unknown(), null, true, null, Severity::kError,
       "Missing required argument", "`floating_ip_pool` is required."},
      // The validation warns at an old name the schema marks deprecated.
      {"both equal, old name marked", a, a, false, a, std::nullopt, "", "", OldName::kMarkedDeprecated},
      {"both different, old name marked", a, b, false, null, Severity::kError,
       "Conflicting floating_ip_pool and floating_ippool", "", OldName::kMarkedDeprecated},
  };
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    StringValue got = Resolve(c.current, c.old, "floating_ip_pool", c.required, "floating_ippool", diags, c.marked);
    EXPECT_EQ(got, c.want) << c.name;
    if (!c.severity) {
      EXPECT_TRUE(diags.empty()) << c.name;
      continue;
    }
    // Exactly one diagnostic is expected, and the check is fatal because the lines below index it.
    ASSERT_EQ(diags.size(), 1u) << c.name;
    EXPECT_EQ(diags[0].severity, *c.severity) << c.name;
    EXPECT_EQ(diags[0].summary, c.summary) << c.name;
    // An empty detail in a row means that the text is not compared, not that it must be empty.
    if (!c.detail.empty()) {
      EXPECT_EQ(diags[0].detail, c.detail) << c.name;
    }
    EXPECT_FALSE(diags[0].path.has_value()) << c.name;
  }
}

// Covers the overload for raw values, where the unset result is a null of string type.
TEST(Resolve, WireValues) {
  using tf::tftypes::Type;
  using tf::tftypes::Value;
  tf::diag::Diagnostics diags;
  EXPECT_EQ(Resolve(Value::Null(Type::String()), Value::String("fip-1"), "floating_ip_id", true, "floating_ipid",
                    diags),
            Value::String("fip-1"));
  EXPECT_EQ(Resolve(Value::String("fip-1"), Value::String("fip-2"), "floating_ip_id", true, "floating_ipid", diags),
            Value::Null(Type::String()));
  // Both calls share the diagnostics: taking the old value alone adds nothing, and fip-1 against
  // fip-2 adds the single error.
  EXPECT_EQ(diags.ErrorsCount(), 1u);
}

}  // namespace
}  // namespace deprecated
