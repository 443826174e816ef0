/*
 * Pins down the edge cases of the database resources' shared helpers: import identifiers, engine
 * versions, and the step between framework values and optional API fields. Most tests run a table
 * of inputs through one helper and compare the outcome. The recurring concern is that null,
 * unknown and known-but-empty stay distinct, since each leads to a different request or state.
 */
#include "internal/resources/db/util.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/gen/types.h"

namespace db {
namespace {

namespace types = tf::types;
using Parts = std::vector<std::string>;

TEST(SplitImportID, TakesAProjectPartOnlyWithExactlyNParts) {
  struct Case {
    std::string id;
    std::size_t n;
    std::optional<Parts> want;
  };
  // The first part must start with "p-", though nothing need follow it, so "p-/x" splits and "p/x"
  // does not. The last part keeps any further slashes: "p-a/b/c" with n = 2 gives "p-a" and "b/c".
  // Empty later parts are accepted, but too few parts give nullopt.
  const std::vector<Case> cases = {
      {"p-abc/db-1", 2, Parts{"p-abc", "db-1"}},
      {"p-a/b/c", 2, Parts{"p-a", "b/c"}},
      {"p-/x", 2, Parts{"p-", "x"}},
      {"p-a//", 3, Parts{"p-a", "", ""}},
      {"p-abc/", 2, Parts{"p-abc", ""}},
      {"abc/db-1", 2, std::nullopt},
      {"p-abc", 2, std::nullopt},
      {"p-a/b", 3, std::nullopt},
      {"p/x", 2, std::nullopt},
      {"", 2, std::nullopt},
      {"/p-a/x", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitImportID(c.id, c.n), c.want) << c.id << " n=" << c.n;
  }
}

TEST(MajorOf, IsTheTextBeforeTheFirstDotUnlessItStartsWithOne) {
  // A dot in first place does not cut, so ".4" comes back whole instead of as an empty text; a
  // trailing dot does, so "17." gives "17".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"16.15", "16"}, {"16", "16"}, {"16.4.1", "16"}, {".4", ".4"}, {"", ""}, {"17.", "17"},
  };
  for (const auto& [version, want] : cases) EXPECT_EQ(majorOf(version), want) << version;
}

TEST(Conversions, OnlyAKnownTrueIsTrue) {
  const std::vector<std::pair<types::BoolValue, bool>> cases = {
      {types::BoolValue::Known(true), true},
      {types::BoolValue::Known(false), false},
      {types::BoolValue::Null(), false},
      {types::BoolValue::Unknown(), false},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(isTrue(value), want);
}

// A caller that needs actual elements must therefore test for null as well as calling knownList.
TEST(Conversions, ANullListCountsAsKnown) {
  EXPECT_TRUE(knownList(types::ListValue::Null(types::StringType())));
  EXPECT_FALSE(knownList(types::ListValue::Unknown(types::StringType())));
}

TEST(Conversions, KnownEmptyCollectionsArePresentAndEmpty) {
  const base::Context ctx = base::Context::Background();
  tf::diag::Diagnostics diags;
  auto empty = listStrings(ctx, types::ListValue::Must(types::StringType(), {}), diags);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  // The list has a null state of its own inside the optional, so being present is not enough: it
  // must also be a non-null empty list.
  EXPECT_FALSE(empty->IsNull());
  EXPECT_FALSE(listStrings(ctx, types::ListValue::Unknown(types::StringType()), diags).has_value());
  auto map = mapStrings(ctx, types::MapValue::Must(types::StringType(), {}), diags);
  ASSERT_TRUE(map.has_value());
  EXPECT_FALSE(map->IsNull());
  EXPECT_FALSE(mapStrings(ctx, types::MapValue::Null(types::StringType()), diags).has_value());
  // Null and unknown inputs are ordinary absences here and must not be reported as errors.
  EXPECT_FALSE(diags.HasError());
}

TEST(SetTags, NullOnlyWhileNothingIsKnownOrReported) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* name;
    types::MapValue current;
    std::optional<gen::Tags> tags;
    bool want_null;
    std::size_t want_size;
  };
  const types::MapValue known_empty = types::MapValue::Must(types::StringType(), {});
  // With nothing reported, the current value decides: a known empty map stays an empty map, while
  // null and unknown both end as null. Absent and empty tags are treated alike.
  const std::vector<Case> cases = {
      {"none, known empty", known_empty, gen::Tags::Empty(), false, 0},
      {"absent, known empty", known_empty, std::nullopt, false, 0},
      {"none, null", types::MapValue::Null(types::StringType()), gen::Tags::Empty(), true, 0},
      {"none, unknown", types::MapValue::Unknown(types::StringType()), std::nullopt, true, 0},
      {"some, null", types::MapValue::Null(types::StringType()), gen::Tags{{"env", "test"}}, false, 1},
  };
  for (const Case& c : cases) {
    // setTags writes into its target, so each case works on a copy.
    types::MapValue target = c.current;
    tf::diag::Diagnostics diags;
    setTags(ctx, target, c.tags, diags);
    EXPECT_EQ(target.IsNull(), c.want_null) << c.name;
    // Holds for every case: after a read no tags may stay unknown, whatever the target was before.
    EXPECT_FALSE(target.IsUnknown()) << c.name;
    if (!c.want_null) {
      EXPECT_EQ(target.Elements().size(), c.want_size) << c.name;
    }
  }
}

}  // namespace
}  // namespace db
