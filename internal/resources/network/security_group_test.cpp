/*
 * Checks the security group's generated conversions without any HTTP: the idempotency keys made
 * from a model, and the model filled from an API answer. The key test changes one model step by
 * step, so each expected fingerprint depends on the assignments before it.
 */
#include <gtest/gtest.h>

#include "codegen/generated/resource_security_group_api.h"

namespace network {
namespace {

using resource_security_group::SecurityGroupModel;

namespace types = tf::types;
using types::BoolValue;
using types::StringValue;

TEST(SecurityGroupIdempotency, FingerprintsHoldTheInputsInTheirOrder) {
  SecurityGroupModel m;
  m.ProjectId = StringValue::Known("p-1");
  m.Name = StringValue::Known("web");
  m.Id = StringValue::Known("sg-1");
  m.Region = StringValue::Unknown();
  m.DefaultEgressAllow = BoolValue::Known(true);
  m.Tags = types::MapValue::Unknown(types::StringType());
  auto create = resource_security_group::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_security_group/p-1/web");
  // The unknown region gives an empty part, but its separator stays, so later parts cannot shift
  // into its place.
  EXPECT_EQ(create.fingerprint, "web|");
  m.Region = StringValue::Known("region-2");
  EXPECT_EQ(resource_security_group::CreateKey(m).fingerprint, "web|region-2");
  auto update = resource_security_group::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_security_group/update/p-1/sg-1");
  // Description is the second part and the egress flag the third; the unknown tags leave the last
  // one empty.
  EXPECT_EQ(update.fingerprint, "||true|");
  m.Description = StringValue::Known("d");
  m.DefaultEgressAllow = BoolValue::Known(false);
  EXPECT_EQ(resource_security_group::UpdateKey(m).fingerprint, "|d|false|");
}

TEST(SecurityGroupSync, RulesAreNotThisResourcesAndAbsentMembersAreNull) {
  SecurityGroupModel m;
  m.Description = StringValue::Known("");
  m.Tags = types::MapValue::Unknown(types::StringType());
  gen::SecurityGroup g;
  g.Id = "sg-1";
  g.Name = "web";
  g.DefaultEgressAllow = false;
  g.IngressRules = gen::List<gen::SecurityGroupRule>();
  // The answer carries a rule to show that Sync accepts it, although the rules belong to another
  // resource.
  g.IngressRules->emplace_back();
  tf::diag::Diagnostics diags;
  resource_security_group::Sync(m, g, diags);
  EXPECT_EQ(m.Description, StringValue::Known(""));  // a planned "" the platform left out
  // The tags were unknown before and are missing from the answer, so they must end as null: an
  // applied state cannot hold unknown values.
  EXPECT_TRUE(m.Tags.IsNull());
  EXPECT_TRUE(m.OwnedBy.IsNull());
  EXPECT_EQ(m.DefaultEgressAllow, BoolValue::Known(false));
  EXPECT_EQ(m.Id, StringValue::Known("sg-1"));
}

}  // namespace
}  // namespace network
