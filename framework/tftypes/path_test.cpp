/*
 * Checks how paths into a Terraform value print, compare and sort, and how values are read,
 * edited, rewritten and visited through them. The tests of values start from SampleResourceValue
 * and build paths by chaining steps from Root(). SetAtPath and Transform return a new value, so
 * the tests keep their input in v and use it afterwards to look for changes or for shared parts.
 * Paths are often matched by their String() form, so a change to that form also breaks the sorting
 * and visiting tests.
 */
#include "framework/tftypes/path.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/tftypes/testing_types.h"

namespace tf::tftypes {
namespace {

// Builds a string Value, not a path. It serves both as an expected result and as the key that
// selects a set element.
Value StrPath(std::string s) { return Value::String(std::move(s)); }
// The parse result is dereferenced without a check, so text must be a valid number literal.
Value NumPath(std::string_view text) { return Value::Number(*Number::Parse(text)); }

AttributePath Root() { return AttributePath(); }

TEST(AttributePath, StringInTerraformForm) {
  struct Case {
    AttributePath path;
    std::string want;
  };
  // The rows pin three rules: a dot joins an attribute to what precedes it but does not start a
  // path, a quote inside a key is escaped, and a set element holding a string prints just like a
  // map key.
  const Case cases[] = {
      {Root(), ""},
      {Root().WithAttributeName("id"), "id"},
      {Root().WithAttributeName("network_interface").WithElementKeyInt(0).WithAttributeName("security_groups"),
       "network_interface[0].security_groups"},
      {Root().WithAttributeName("tags").WithElementKeyString("env"), R"(tags["env"])"},
      {Root().WithAttributeName("tags").WithElementKeyString("a\"b"), R"(tags["a\"b"])"},
      {Root().WithAttributeName("groups").WithElementKeyValue(StrPath("x")), R"(groups["x"])"},
      {Root().WithElementKeyInt(3), "[3]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.path.String(), c.want);
}

TEST(AttributePath, BuildersParentAndEquality) {
  AttributePath p = Root().WithAttributeName("a").WithElementKeyInt(1);
  EXPECT_EQ(p.Steps().size(), 2u);
  EXPECT_EQ(p.Parent(), Root().WithAttributeName("a"));
  // The root has no step to remove, so it is its own parent. A loop that climbs with Parent() has
  // to test for the root in order to end.
  EXPECT_EQ(Root().Parent(), Root());
  EXPECT_NE(p, Root().WithAttributeName("a").WithElementKeyInt(2));
  EXPECT_EQ(std::get<ElementKeyInt>(p.Steps()[1]).index, 1);
  AttributePath s = Root().WithAttributeName("set").WithElementKeyValue(StrPath("x")).WithAttributeName("y");
  // The path is cut at the step that selects a set element, and the steps after it go too:
  // set["x"].y becomes set, not set.y.
  EXPECT_EQ(s.WithoutSetElements(), Root().WithAttributeName("set"));
}

TEST(AttributePath, OrderSortsAndDeduplicates) {
  std::vector<AttributePath> paths = {
      Root().WithAttributeName("b"),
      Root().WithAttributeName("a").WithElementKeyInt(2),
      Root().WithAttributeName("a"),
      Root().WithAttributeName("a").WithElementKeyInt(10),
      Root().WithAttributeName("b"),
      Root().WithAttributeName("a").WithElementKeyString("k"),
  };
  // The expected order puts a path before its extensions, a string key before an integer key, and
  // integers by value, so a[2] precedes a[10] although "10" sorts before "2" as text. Sorting must
  // come first because std::unique removes just adjacent duplicates: six paths go in, b is there
  // twice, and five remain.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<std::string> got;
  for (const auto& p : paths) got.push_back(p.String());
  EXPECT_EQ(got, (std::vector<std::string>{"a", R"(a["k"])", "a[2]", "a[10]", "b"}));
}

TEST(WalkPath, FollowsEveryStepKind) {
  Value v = testing::SampleResourceValue();
  auto p = Root().WithAttributeName("network_interface").WithElementKeyInt(0).WithAttributeName("ip").WithAttributeName(
      "prefix");
  auto got = WalkPath(v, p);
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(*got, NumPath("24"));
  EXPECT_EQ(*WalkPath(v, Root().WithAttributeName("tags").WithElementKeyString("env")), StrPath("prod"));
  // The sample writes this number as 1e3, so the comparison has to go by numeric value and not by
  // the text it was parsed from.
  EXPECT_EQ(*WalkPath(v, Root().WithAttributeName("pair").WithElementKeyInt(1)), NumPath("1000"));
  EXPECT_EQ(*WalkPath(v, Root().WithAttributeName("groups").WithElementKeyValue(StrPath("b"))), StrPath("b"));
  // With no steps to follow, the result is the starting value itself.
  EXPECT_EQ(*WalkPath(v, Root()), v);
  // The schema type of extra is Dynamic, so the index step has to follow the list that the value
  // really holds.
  EXPECT_EQ(*WalkPath(v, Root().WithAttributeName("extra").WithElementKeyInt(0)), StrPath("x"));
}

TEST(WalkPath, NullAndUnknownParentsGiveTypedNullAndUnknown) {
  Value v = testing::SampleResourceValue();
  // network_interface[1].ip is null: stepping in gives a null of the step's type.
  auto p = Root().WithAttributeName("network_interface").WithElementKeyInt(1).WithAttributeName("ip").WithAttributeName(
      "addr");
  EXPECT_EQ(*WalkPath(v, p), Value::Null(Type::String()));
  Type t = testing::SampleResourceType();
  auto q = Root().WithAttributeName("tags").WithElementKeyString("x");
  // A wholly unknown or null object has no contents to follow, so the result type must come from
  // its type: tags is a map of string, which gives a string that is unknown or null like the
  // object it was reached through.
  EXPECT_EQ(*WalkPath(Value::Unknown(t), q), Value::Unknown(Type::String()));
  EXPECT_EQ(*WalkPath(Value::Null(t), q), Value::Null(Type::String()));
  // No attributes are given, so extra is null. Its type is Dynamic and says nothing about what
  // lies beneath, so the step below yields a null that is Dynamic too.
  Value dyn = Value::Object(t, {});
  EXPECT_EQ(*WalkPath(dyn, Root().WithAttributeName("extra").WithAttributeName("anything")), Value::Null(Type::Dynamic()));
}

TEST(WalkPath, Errors) {
  Value v = testing::SampleResourceValue();
  auto missing_key = WalkPath(v, Root().WithAttributeName("tags").WithElementKeyString("nope"));
  ASSERT_FALSE(missing_key);
  EXPECT_EQ(missing_key.error().Kind(), base::ErrorKind::kNotFound);
  EXPECT_NE(missing_key.error().Text().find(R"(tags["nope"])"), std::string::npos) << missing_key.error().Text();
  // ports holds six numbers. An index step suits a list, so a position past the end is kNotFound,
  // while the attribute step tried on ports below does not suit a list and is kInvalidArgument.
  // Callers can thus tell absent data from a path that does not match the type.
  auto out_of_range = WalkPath(v, Root().WithAttributeName("ports").WithElementKeyInt(99));
  ASSERT_FALSE(out_of_range);
  EXPECT_EQ(out_of_range.error().Kind(), base::ErrorKind::kNotFound);
  EXPECT_FALSE(WalkPath(v, Root().WithAttributeName("groups").WithElementKeyValue(StrPath("zz"))));
  auto wrong_step = WalkPath(v, Root().WithAttributeName("ports").WithAttributeName("x"));
  ASSERT_FALSE(wrong_step);
  EXPECT_EQ(wrong_step.error().Kind(), base::ErrorKind::kInvalidArgument);
  auto no_attr = WalkPath(v, Root().WithAttributeName("nope"));
  ASSERT_FALSE(no_attr);
  EXPECT_NE(no_attr.error().Text().find("nope"), std::string::npos);
}

TEST(SetAtPath, ReplacesAndSharesTheRest) {
  Value v = testing::SampleResourceValue();
  auto p = Root().WithAttributeName("network_interface").WithElementKeyInt(0).WithAttributeName("subnet");
  auto got = SetAtPath(v, p, StrPath("s-2"));
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(*WalkPath(*got, p), StrPath("s-2"));
  EXPECT_EQ(*WalkPath(v, p), StrPath("s-1"));  // the original is untouched
  // Everything off the path is shared, not copied.
  EXPECT_TRUE(got->Attribute("disks").SharesRepresentation(v.Attribute("disks")));
  auto nic1 = Root().WithAttributeName("network_interface").WithElementKeyInt(1);
  // Element 0 of the list changed, yet its sibling must still be the same representation. Plain
  // equality would also hold for a deep copy, so it could not show this.
  EXPECT_TRUE((*WalkPath(*got, nic1)).SharesRepresentation(*WalkPath(v, nic1)));
}

TEST(SetAtPath, CreatesNullParentsAndGrowsCollections) {
  Value v = testing::SampleResourceValue();
  // network_interface[1].ip is a null object: it becomes an object of nulls.
  auto addr = Root().WithAttributeName("network_interface").WithElementKeyInt(1).WithAttributeName("ip").WithAttributeName(
      "addr");
  auto got = SetAtPath(v, addr, StrPath("10.1.1.1"));
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(*WalkPath(*got, addr), StrPath("10.1.1.1"));
  // Creating ip in order to hold addr must also fill in its sibling prefix as a null of the right
  // type.
  EXPECT_EQ(*WalkPath(*got, addr.Parent().WithAttributeName("prefix")), Value::Null(Type::Number()));

  // ports has indexes 0 to 5, so 6 is the next free position and appends, giving length 7. Index 8
  // is refused below because it would leave positions 6 and 7 without a value.
  auto appended = SetAtPath(v, Root().WithAttributeName("ports").WithElementKeyInt(6), NumPath("8080"));
  ASSERT_TRUE(appended) << appended.error().Text();
  EXPECT_EQ(appended->Attribute("ports").Length(), 7u);
  EXPECT_FALSE(SetAtPath(v, Root().WithAttributeName("ports").WithElementKeyInt(8), NumPath("1")));

  auto inserted = SetAtPath(v, Root().WithAttributeName("tags").WithElementKeyString("new"), StrPath("v"));
  ASSERT_TRUE(inserted);
  // The sample has two tags, one of them under the empty key, so inserting a new key makes three.
  EXPECT_EQ(inserted->Attribute("tags").Length(), 3u);

  // The key of a set element is its own value, so this replaces a by c: {a, b} becomes {b, c}, and
  // the path used for the edit no longer finds anything in the result.
  auto set = SetAtPath(v, Root().WithAttributeName("groups").WithElementKeyValue(StrPath("a")), StrPath("c"));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Attribute("groups"), Value::Set(Type::String(), {StrPath("b"), StrPath("c")}));

  Type t = testing::SampleResourceType();
  auto from_null = SetAtPath(Value::Null(t), Root().WithAttributeName("id"), StrPath("x"));
  ASSERT_TRUE(from_null);
  EXPECT_EQ(from_null->Attribute("id"), StrPath("x"));
  EXPECT_TRUE(from_null->Attribute("name").IsNull());
}

TEST(SetAtPath, Errors) {
  Value v = testing::SampleResourceValue();
  auto mistyped = SetAtPath(v, Root().WithAttributeName("id"), NumPath("1"));
  ASSERT_FALSE(mistyped);
  EXPECT_NE(mistyped.error().Text().find("id"), std::string::npos);
  // Unlike a null object, an unknown one cannot be filled in: setting one attribute would leave
  // nothing to say about the others.
  EXPECT_FALSE(SetAtPath(Value::Unknown(testing::SampleResourceType()), Root().WithAttributeName("id"), StrPath("x")));
  EXPECT_FALSE(SetAtPath(v, Root().WithAttributeName("nope"), StrPath("x")));
  EXPECT_FALSE(SetAtPath(v, Root().WithAttributeName("id").WithAttributeName("x"), StrPath("x")));
  // Any type may go where the schema says dynamic.
  EXPECT_TRUE(SetAtPath(v, Root().WithAttributeName("extra"), Value::Bool(true)));
}

TEST(Transform, MarksAttributesUnknownPostOrder) {
  Value v = testing::SampleResourceValue();
  std::vector<std::string> visited;
  auto got = Transform(v, [&](const AttributePath& p, const Value& x) -> base::Result<Value> {
    visited.push_back(p.String());
    // The replacement is built from x.type() because a result must still fit the schema; the count
    // case in the last Transform test shows a mismatch being refused.
    if (p == Root().WithAttributeName("id")) return Value::Unknown(x.type());
    return x;
  });
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_TRUE(got->Attribute("id").IsUnknown());
  EXPECT_FALSE(got->IsWhollyKnown());
  EXPECT_EQ(visited.back(), "");  // the root comes last
  // Gives the position of a path in visiting order. A path that was not visited gives
  // visited.size(), so a missing child on the left of EXPECT_LT fails the check.
  auto pos = [&](const std::string& s) { return std::find(visited.begin(), visited.end(), s) - visited.begin(); };
  EXPECT_LT(pos("network_interface[0].ip.addr"), pos("network_interface[0].ip"));
  EXPECT_LT(pos("network_interface[0]"), pos("network_interface"));
  EXPECT_LT(pos(R"(tags["env"])"), pos("tags"));
  EXPECT_LT(pos(R"(groups["a"])"), pos("groups"));
  // Untouched parts stay shared.
  EXPECT_TRUE(got->Attribute("network_interface").SharesRepresentation(v.Attribute("network_interface")));
}

TEST(Transform, UnchangedTreeIsTheSameTree) {
  Value v = testing::SampleResourceValue();
  auto got = Transform(v, [](const AttributePath&, const Value& x) -> base::Result<Value> { return x; });
  ASSERT_TRUE(got);
  // Returning each node as it came must give back the same representation, not an equal copy, so
  // callers can detect "no change" cheaply.
  EXPECT_TRUE(got->SharesRepresentation(v));
}

TEST(Transform, RewritesSetElementsAndErrors) {
  Value v = testing::SampleResourceValue();
  auto upper = Transform(v, [](const AttributePath& p, const Value& x) -> base::Result<Value> {
    // A path of two steps whose parent is groups can be nothing but an element of that set. The
    // elements are rewritten independently: a becomes b while the old b becomes c, so the result
    // is {b, c} and the new b is not rewritten again.
    if (p.Steps().size() == 2 && p.Parent() == AttributePath().WithAttributeName("groups")) {
      return Value::String(x.AsString() == "a" ? "b" : "c");
    }
    return x;
  });
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->Attribute("groups"), Value::Set(Type::String(), {StrPath("b"), StrPath("c")}));

  auto failing = Transform(v, [](const AttributePath& p, const Value& x) -> base::Result<Value> {
    if (p.String() == "network_interface[0].subnet") return base::Fail("boom");
    return x;
  });
  ASSERT_FALSE(failing);
  // An error from the callback stops the transform and comes back with its text unchanged, without
  // a path added.
  EXPECT_EQ(failing.error().Text(), "boom");

  auto mistyped = Transform(v, [](const AttributePath& p, const Value& x) -> base::Result<Value> {
    if (p.String() == "count") return Value::String("x");
    return x;
  });
  ASSERT_FALSE(mistyped);
  // count is a number in the schema, so a string is rejected when the tree is rebuilt, and the
  // message names the path.
  EXPECT_NE(mistyped.error().Text().find("count"), std::string::npos);
}

TEST(Walk, VisitsPreOrderAndCanPrune) {
  Value v = testing::SampleResourceValue();
  std::vector<std::string> visited;
  auto ok = Walk(v, [&](const AttributePath& p, const Value&) -> base::Result<bool> {
    visited.push_back(p.String());
    // Returning false skips what lies beneath this path but does not end the walk, which is why
    // pair[1] must still be visited.
    return p.String() != "network_interface";
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(visited.front(), "");
  EXPECT_NE(std::find(visited.begin(), visited.end(), "network_interface"), visited.end());
  EXPECT_EQ(std::find(visited.begin(), visited.end(), "network_interface[0]"), visited.end());
  EXPECT_NE(std::find(visited.begin(), visited.end(), "pair[1]"), visited.end());
}

}  // namespace
}  // namespace tf::tftypes
