/*
 * Checks three generated steps of the subnet group resource as plain functions, with no client or
 * HTTP involved: the update's request body, the copying of a platform record into the model, and
 * the create's idempotency inputs. Each test starts from the model Planned gives and changes only
 * the fields it is about. The cases turn on the difference between known, null and unknown values,
 * and on the order of the subnet ids.
 */
#include "codegen/generated/resource_db_subnet_group_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace db {
namespace {

namespace types = tf::types;
using resource_db_subnet_group::DbSubnetGroupModel;

// Builds a known list that keeps the order of `v`, which both the update and the sync tests
// compare element by element.
types::ListValue StringsSubnetGroup(const std::vector<std::string>& v) {
  std::vector<types::AnyValue> elements;
  for (const auto& s : v) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::Must(types::StringType(), std::move(elements));
}

// A plan as it stands before a create: name, project and subnets are known, the rest unknown. The
// subnets are deliberately out of alphabetical order, so any sorting on the way would show up in
// the comparisons.
DbSubnetGroupModel Planned() {
  DbSubnetGroupModel m;
  m.Name = types::StringValue::Known("db-subnets");
  m.ProjectId = types::StringValue::Known("p-1");
  m.SubnetIds = StringsSubnetGroup({"subnet-b", "subnet-a"});
  m.Description = types::StringValue::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());
  m.Arn = types::StringValue::Unknown();
  m.VpcId = types::StringValue::Unknown();
  m.AvailabilityZones = types::ListValue::Unknown(types::StringType());
  return m;
}

TEST(SubnetGroupUpdateBody, SendsKnownValuesClearsNullsAndLeavesUnknownsToThePlatform) {
  // In the two expectations nullopt means the field is left out of the request, while "" or 0
  // means it is sent empty, which clears the value.
  struct Case {
    const char* name;
    types::StringValue description;
    types::MapValue tags;
    std::optional<std::string> want_description;
    std::optional<std::size_t> want_tags;  // the number of entries sent
  };
  // Null and known-empty give the same body, so dropping an attribute from the configuration
  // clears it just as an empty value does; only unknown leaves the field out.
  const std::vector<Case> cases = {
      {"unknown", types::StringValue::Unknown(), types::MapValue::Unknown(types::StringType()), std::nullopt,
       std::nullopt},
      {"cleared", types::StringValue::Known(""), types::MapValue::Must(types::StringType(), {}), "", 0},
      {"null", types::StringValue::Null(), types::MapValue::Null(types::StringType()), "", 0},
      {"set", types::StringValue::Known("x"),
       types::MapValue::Must(types::StringType(), {{"env", types::StringValue::Known("test")}}), "x", 1},
  };
  for (const Case& c : cases) {
    DbSubnetGroupModel plan = Planned();
    plan.Description = c.description;
    plan.Tags = c.tags;
    tf::diag::Diagnostics diags;
    gen::DBSubnetGroupUpdateRequest body = resource_db_subnet_group::UpdateBody(plan, diags);
    EXPECT_FALSE(diags.HasError()) << c.name;
    EXPECT_EQ(body.Description, c.want_description) << c.name;
    // Presence is settled first, and fatally, because the size check below dereferences both
    // optionals.
    ASSERT_EQ(body.Tags.has_value(), c.want_tags.has_value()) << c.name;
    if (body.Tags) {
      EXPECT_EQ(body.Tags->size(), *c.want_tags) << c.name;
    }
    ASSERT_TRUE(body.SubnetIds.has_value()) << c.name;
    EXPECT_EQ(*body.SubnetIds, (gen::List<std::string>{"subnet-b", "subnet-a"})) << c.name;
  }
  // The loop always has known subnets; this covers the unknown list, which must be left out rather
  // than sent empty.
  DbSubnetGroupModel open = Planned();
  open.SubnetIds = types::ListValue::Unknown(types::StringType());
  tf::diag::Diagnostics diags;
  EXPECT_FALSE(resource_db_subnet_group::UpdateBody(open, diags).SubnetIds.has_value());
}

TEST(SubnetGroupSync, KeepsTheModelsOrderOfTheSameMembersOnly) {
  struct Case {
    std::vector<std::string> model;
    std::vector<std::string> platform;
    std::vector<std::string> want;
  };
  // The same two members in another order keep the model's order; one different member takes the
  // platform's list whole. In the last case one id against the same id twice is not a match, so
  // repeats count and comparing as sets would be wrong.
  const std::vector<Case> cases = {
      {{"subnet-b", "subnet-a"}, {"subnet-a", "subnet-b"}, {"subnet-b", "subnet-a"}},
      {{"subnet-b", "subnet-a"}, {"subnet-a", "subnet-c"}, {"subnet-a", "subnet-c"}},
      {{"subnet-a"}, {"subnet-a", "subnet-a"}, {"subnet-a", "subnet-a"}},
  };
  for (const Case& c : cases) {
    DbSubnetGroupModel m = Planned();
    m.SubnetIds = StringsSubnetGroup(c.model);
    gen::DBSubnetGroup group;
    group.Name = "db-subnets";
    group.ProjectId = "p-1";
    group.SubnetIds = gen::List<std::string>(c.platform);
    tf::diag::Diagnostics diags;
    // Sync changes the model in place, so the checks below read `m` itself.
    resource_db_subnet_group::Sync(m, group, diags);
    std::vector<std::string> got;
    EXPECT_FALSE(m.SubnetIds.ElementsAs(got).HasError());
    EXPECT_EQ(got, c.want);
    // No zones reported is an empty list, never null; no tags while the
    // model's were open is null.
    EXPECT_FALSE(m.AvailabilityZones.IsNull());
    EXPECT_TRUE(m.AvailabilityZones.Elements().empty());
    EXPECT_TRUE(m.Tags.IsNull());
    // Planned left the description unknown and the record sets none, so Sync has to settle it as
    // null.
    EXPECT_TRUE(m.Description.IsNull());
  }
}

TEST(SubnetGroupIdempotency, NamesProjectAndGroupAndFingerprintsTheName) {
  DbSubnetGroupModel m = Planned();
  // The scope joins resource type, project and group name with slashes. The fingerprint is the
  // name alone: the planned subnet ids do not appear in it.
  common::IdempotencyInputs in = resource_db_subnet_group::CreateKey(m);
  EXPECT_EQ(in.scope, "velmora_db_subnet_group/p-1/db-subnets");
  EXPECT_EQ(in.fingerprint, "db-subnets");
}

}  // namespace
}  // namespace db
