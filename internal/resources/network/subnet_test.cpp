/*
 * Checks the subnet resource's rules without any HTTP: the idempotency scope and fingerprint, the
 * create body, the copy of an answer into the model, and config validation. One rule runs through
 * them: a known CIDR block decides, and the prefix length is left out of the request, read from
 * the block, or refused if it differs. Three of the tests start from Planned() and change the
 * fields they study. prefixLengthOf, which reads the length from the text, is tested last on its
 * own.
 */
#include "internal/resources/network/subnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_subnet_api.h"
#include "codegen/generated/resource_subnet_resource.h"
#include "internal/resources/network/values.h"

namespace network {
namespace {

namespace types = tf::types;
using types::Int64Value;
using types::StringValue;
using tf::tftypes::Value;

// Leaves the block, length, zone and tags unknown, so a test can set just the ones it studies. The
// id is known because UpdateKey puts it in its scope.
SubnetModel Planned() {
  SubnetModel m;
  m.ProjectId = StringValue::Known("p-1");
  m.VpcId = StringValue::Known("vpc-1");
  m.Name = StringValue::Known("web");
  m.Id = StringValue::Known("subnet-1");
  m.CidrBlock = StringValue::Unknown();
  m.PrefixLength = Int64Value::Unknown();
  m.AvailabilityZone = StringValue::Unknown();
  m.Type = StringValue::Known("private");
  m.Tags = types::MapValue::Unknown(types::StringType());
  return m;
}

TEST(SubnetIdempotency, FingerprintsHoldTheInputsInTheirOrder) {
  SubnetModel m = Planned();
  auto create = resource_subnet::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_subnet/p-1/vpc-1/web");
  // The order is name, VPC, block, length, zone, type. An unknown string adds an empty field and
  // an unknown length adds 0, so the positions do not shift.
  EXPECT_EQ(create.fingerprint, "web|vpc-1||0||private");
  m.PrefixLength = Int64Value::Known(26);
  EXPECT_EQ(resource_subnet::CreateKey(m).fingerprint, "web|vpc-1||26||private");
  m.CidrBlock = StringValue::Known("10.0.1.0/24");  // the block decides; the length is not sent
  m.AvailabilityZone = StringValue::Known("region-1b");
  EXPECT_EQ(resource_subnet::CreateKey(m).fingerprint, "web|vpc-1|10.0.1.0/24|0|region-1b|private");

  auto update = resource_subnet::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_subnet/update/p-1/subnet-1");
  // The display name comes first and the tags last, as JSON; unset or unknown values leave their
  // fields empty.
  EXPECT_EQ(update.fingerprint, "||");
  m.DisplayName = StringValue::Known("Web");
  m.Tags = types::MapValue::Must(types::StringType(), {{"a", StringValue::Known("1")}});
  EXPECT_EQ(resource_subnet::UpdateKey(m).fingerprint, R"(Web||{"a":"1"})");
}

TEST(SubnetBodies, ABlockWinsOverAPrefixLength) {
  SubnetModel m = Planned();
  m.PrefixLength = Int64Value::Known(26);
  tf::diag::Diagnostics diags;
  auto by_length = buildSubnetCreateBody(m, diags);
  EXPECT_EQ(by_length.PrefixLength, std::optional<std::int64_t>(26));
  EXPECT_FALSE(by_length.CidrBlock.has_value());
  ASSERT_TRUE(by_length.Type.has_value());
  EXPECT_EQ(by_length.Type->Value(), "private");
  // The length of 26 stays in the model, so this body shows it being dropped rather than merely
  // absent.
  m.CidrBlock = StringValue::Known("10.0.1.0/24");
  auto by_block = buildSubnetCreateBody(m, diags);
  EXPECT_EQ(by_block.CidrBlock, std::optional<std::string>("10.0.1.0/24"));
  EXPECT_FALSE(by_block.PrefixLength.has_value());
}

TEST(SubnetSync, ThePrefixLengthIsTheBlocks) {
  struct Case {
    std::string block;
    Int64Value before;
    Int64Value want;
  };
  // A readable block overrides the earlier length, so /26 turns 24 into 26. With an unreadable one
  // a known 20 stays, while an unknown becomes a default Int64Value: 10.0.1/24 has just three
  // address parts.
  const std::vector<Case> cases = {
      {"10.0.1.0/24", Int64Value::Unknown(), Int64Value::Known(24)},
      {"10.0.1.0/26", Int64Value::Known(24), Int64Value::Known(26)},
      {"fd00::/64", Int64Value::Unknown(), Int64Value::Known(64)},
      {"not-a-block", Int64Value::Known(20), Int64Value::Known(20)},
      {"10.0.1/24", Int64Value::Unknown(), Int64Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    SubnetModel m = Planned();
    m.PrefixLength = c.before;
    gen::Subnet s;
    s.Id = "subnet-1";
    s.CidrBlock = c.block;
    s.Type = gen::SubnetType("public");
    s.ResolverAddress = "";
    tf::diag::Diagnostics diags;
    syncSubnetState(m, s, diags);
    EXPECT_EQ(m.PrefixLength, c.want);
    EXPECT_TRUE(m.ResolverAddress.IsNull());
    EXPECT_TRUE(m.Description.IsNull());
    EXPECT_EQ(m.Type, StringValue::Known("public"));
  }
}

TEST(SubnetConfig, APrefixLengthOtherThanTheBlocksIsRefused) {
  auto r = resource_subnet::NewResource();
  tf::resource::SchemaResponse schema;
  r->Schema(base::Context::Background(), {}, schema);
  struct Case {
    Value block;
    Value length;
    bool refused;
  };
  const auto n = [](std::int64_t v) { return Value::Number(tf::tftypes::Number::FromInt64(v)); };
  // A conflict needs both a known block and a known length; a null or unknown block passes even
  // with 26 set.
  const std::vector<Case> cases = {
      {Value::String("10.0.1.0/24"), n(24), false},
      {Value::String("10.0.1.0/24"), n(26), true},
      {Value::String("10.0.1.0/24"), Value::Null(tf::tftypes::Type::Number()), false},
      {Value::Null(tf::tftypes::Type::String()), n(26), false},
      {Value::Unknown(tf::tftypes::Type::String()), n(26), false},
  };
  for (const Case& c : cases) {
    std::map<std::string, Value> attrs;
    // The config object needs a value for each schema attribute, so typed nulls fill it first and
    // the two under test then replace theirs.
    for (const auto& [name, a] : schema.schema.attributes) attrs.emplace(name, Value::Null(a.GetType()));
    attrs["cidr_block"] = c.block;
    attrs["prefix_length"] = c.length;
    tf::resource::ValidateConfigResponse resp;
    dynamic_cast<tf::resource::ResourceWithValidateConfig&>(*r).ValidateConfig(
        base::Context::Background(),
        {tf::tfsdk::Config(&schema.schema, Value::Object(schema.schema.GetType(), attrs))}, resp);
    EXPECT_EQ(resp.diagnostics.HasError(), c.refused) << c.block.ToDebugString();
    if (c.refused) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Prefix length differs from the CIDR block");
      EXPECT_EQ(resp.diagnostics[0].path, std::optional(tf::tftypes::AttributePath().WithAttributeName("prefix_length")));
    }
  }
}

TEST(PrefixLengthOf, ReadsOnlyBlocks) {
  // 33 is past the IPv4 limit of 32 and 256 past the octet limit of 255; a missing slash and an
  // empty length also give nullopt.
  EXPECT_EQ(prefixLengthOf("192.168.0.0/16"), std::optional<std::int64_t>(16));
  EXPECT_EQ(prefixLengthOf("10.0.0.0/33"), std::nullopt);
  EXPECT_EQ(prefixLengthOf("10.0.0.256/24"), std::nullopt);
  EXPECT_EQ(prefixLengthOf("10.0.0.0"), std::nullopt);
  EXPECT_EQ(prefixLengthOf("10.0.0.0/"), std::nullopt);
}

}  // namespace
}  // namespace network
