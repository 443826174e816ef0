/*
 * Checks the generated VPC conversions without a server: the idempotency keys, the request bodies
 * and the copying of an answer into the model. The tests start from PlannedVpc, and the copying
 * ones also from Answer, then change single members to show how null, unknown, empty and set
 * values differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_vpc_api.h"

namespace network {
namespace {

using resource_vpc::VpcModel;

namespace types = tf::types;
using types::BoolValue;
using types::MapValue;
using types::StringValue;

// A plan as it looks when the optional texts and tags were left to the platform: those are
// unknown, the three switches known. Id is already set so that the update key can be built from
// the same model.
VpcModel PlannedVpc() {
  VpcModel m;
  m.ProjectId = StringValue::Known("p-1");
  m.Name = StringValue::Known("core");
  m.CidrBlock = StringValue::Unknown();
  m.Region = StringValue::Unknown();
  m.DisplayName = StringValue::Unknown();
  m.Description = StringValue::Unknown();
  m.InternetGateway = BoolValue::Known(true);
  m.DnsHostnames = BoolValue::Known(true);
  m.DnsResolution = BoolValue::Known(false);
  m.Tags = MapValue::Unknown(types::StringType());
  m.Id = StringValue::Known("vpc-1");
  return m;
}

TEST(VPCIdempotency, FingerprintsHoldTheInputsInTheirOrder) {
  VpcModel m = PlannedVpc();
  // The scope names the object by project and name, as there is no identifier before the create.
  // The update's scope uses the identifier.
  auto create = resource_vpc::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_vpc/p-1/core");
  EXPECT_EQ(create.fingerprint, "core||");  // no block, no region: both empty
  m.CidrBlock = StringValue::Known("10.1.0.0/16");
  m.Region = StringValue::Known("region-2");
  EXPECT_EQ(resource_vpc::CreateKey(m).fingerprint, "core|10.1.0.0/16|region-2");

  auto update = resource_vpc::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_vpc/update/p-1/vpc-1");
  // The parts are display name, description, internet gateway, DNS host names, DNS resolution and
  // tags. The unknown texts and tags leave their places empty, and the separators stay so that
  // later parts don't shift.
  EXPECT_EQ(update.fingerprint, "||true|true|false|");
  m.DisplayName = StringValue::Known("Core");
  m.Description = StringValue::Known("");
  m.InternetGateway = BoolValue();
  m.Tags = MapValue::Must(types::StringType(), {{"env", StringValue::Known("prod")}});
  // The known empty description gives the same empty part as an unknown one, while the switch
  // without a value is written as `?`, apart from true and false.
  EXPECT_EQ(resource_vpc::UpdateKey(m).fingerprint, R"(Core||?|true|false|{"env":"prod"})");
}

TEST(VPCBodies, SendOnlyKnownInputsAndAKnownEmptyText) {
  VpcModel m = PlannedVpc();
  m.Description = StringValue::Known("");
  tf::diag::Diagnostics diags;
  gen::CreateVPCRequest create = resource_vpc::CreateBody(m, diags);
  EXPECT_EQ(create.Name, "core");
  EXPECT_FALSE(create.CidrBlock.has_value());
  EXPECT_FALSE(create.Region.has_value());
  // A known empty text is sent, so it can be told apart from one that was left out.
  EXPECT_EQ(create.Description, std::optional<std::string>(""));
  // A known false has to be sent as well; leaving it out would hand the choice to the platform.
  EXPECT_EQ(create.DnsResolution, std::optional<bool>(false));
  EXPECT_FALSE(create.Tags.has_value());
  m.Tags = MapValue::Must(types::StringType(), {});
  gen::UpdateVPCRequest update = resource_vpc::UpdateBody(m, diags);
  ASSERT_TRUE(update.Tags.has_value());  // an empty map clears the platform's tags
  EXPECT_TRUE(update.Tags->empty());
  EXPECT_EQ(update.InternetGateway, std::optional<bool>(true));
  EXPECT_FALSE(diags.HasError());
}

// The smallest answer used here: the optional members stay unset, and each case adds those it is
// about.
gen::VPC Answer() {
  gen::VPC v;
  v.Id = "vpc-1";
  v.ProjectId = "p-1";
  v.Name = "core";
  v.DisplayName = "";
  v.CidrBlock = "10.0.0.0/16";
  v.Region = "region-1";
  v.InternetGateway = true;
  return v;
}

TEST(VPCSync, OptionalMembersFollowTheirOwnRules) {
  // `before` sets what the model held, `answer` what the platform says, and `check` looks at the
  // model after both were brought together.
  struct Case {
    const char* name;
    std::function<void(gen::VPC&)> answer;
    std::function<void(VpcModel&)> before;  // the model as planned or stored
    std::function<void(const VpcModel&)> check;
  };
  const std::vector<Case> cases = {
      {"absent members are null", [](gen::VPC&) {}, [](VpcModel&) {},
       [](const VpcModel& m) {
         // Description and Tags were unknown in the plan, so null here shows that an absent member
         // also settles an unknown value.
         EXPECT_TRUE(m.Description.IsNull());
         EXPECT_TRUE(m.Arn.IsNull());
         EXPECT_TRUE(m.TransitIp.IsNull());
         EXPECT_TRUE(m.DhcpOptionsId.IsNull());
         EXPECT_TRUE(m.Tags.IsNull());
         EXPECT_TRUE(m.SecondaryCidrBlocks.IsNull());
         EXPECT_TRUE(m.OwnedBy.IsNull());
         EXPECT_EQ(m.DisplayName, StringValue::Known(""));  // always known
       }},
      {"empty texts: arn and description known, transit and DHCP null",
       [](gen::VPC& v) {
         v.Arn = "";
         v.Description = "";
         v.TransitIp = "";
         v.DhcpOptionsId = "";
       },
       [](VpcModel&) {},
       [](const VpcModel& m) {
         EXPECT_EQ(m.Arn, StringValue::Known(""));
         EXPECT_EQ(m.Description, StringValue::Known(""));
         EXPECT_TRUE(m.TransitIp.IsNull());
         EXPECT_TRUE(m.DhcpOptionsId.IsNull());
       }},
      {"a planned empty description and empty tags the answer leaves out stay", [](gen::VPC&) {},
       [](VpcModel& m) {
         // The answer doesn't tell empty from absent. If these became null, Terraform would reject
         // the apply, because the result would differ from the planned known value.
         m.Description = StringValue::Known("");
         m.Tags = MapValue::Must(types::StringType(), {});
       },
       [](const VpcModel& m) {
         EXPECT_EQ(m.Description, StringValue::Known(""));
         ASSERT_TRUE(types::Known(m.Tags));
         EXPECT_TRUE(m.Tags.Elements().empty());
       }},
      {"a planned text the answer leaves out is null", [](gen::VPC&) {},
       [](VpcModel& m) { m.Description = StringValue::Known("gone"); },
       [](const VpcModel& m) { EXPECT_TRUE(m.Description.IsNull()); }},
      {"present members are copied in the platform's order",
       [](gen::VPC& v) {
         v.TransitIp = "100.64.0.9";
         gen::List<std::string> blocks;
         blocks.push_back("10.9.0.0/16");
         blocks.push_back("10.2.0.0/16");
         v.SecondaryCidrBlocks = blocks;
         gen::Tags tags;
         tags.emplace(std::string("b"), std::string("2"));
         // A tag with an empty value still counts, hence the two elements expected below.
         tags.emplace(std::string("a"), std::string());
         v.Tags = tags;
         v.OwnedBy = gen::ResourceOwner{.Id = "asg-1", .Kind = gen::ResourceOwnerKind("auto-scaling-group")};
       },
       [](VpcModel&) {},
       [](const VpcModel& m) {
         EXPECT_EQ(m.TransitIp, StringValue::Known("100.64.0.9"));
         ASSERT_TRUE(types::Known(m.SecondaryCidrBlocks));
         ASSERT_EQ(m.SecondaryCidrBlocks.Elements().size(), 2u);
         EXPECT_TRUE(m.SecondaryCidrBlocks.Elements()[0].Equal(types::AnyValue(StringValue::Known("10.9.0.0/16"))));
         ASSERT_TRUE(types::Known(m.Tags));
         EXPECT_EQ(m.Tags.Elements().size(), 2u);
         ASSERT_FALSE(m.OwnedBy.IsNull());
         EXPECT_EQ(m.OwnedBy.Id, StringValue::Known("asg-1"));
         EXPECT_EQ(m.OwnedBy.Kind, StringValue::Known("auto-scaling-group"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are made anew for each case, so no case sees another's changes.
    VpcModel m = PlannedVpc();
    c.before(m);
    gen::VPC v = Answer();
    c.answer(v);
    tf::diag::Diagnostics diags;
    resource_vpc::Sync(m, v, diags);
    EXPECT_FALSE(diags.HasError());
    c.check(m);
  }
}

}  // namespace
}  // namespace network
