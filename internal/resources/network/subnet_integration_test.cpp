// velmora_subnet and velmora_security_group against the fake platform over
// loopback HTTP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_security_group.h"
#include "codegen/generated/resource_security_group_resource.h"
#include "codegen/generated/resource_subnet_resource.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "internal/resources/network/subnet.h"
#include "internal/resources/network/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {
namespace {

using resource_security_group::SecurityGroupModel;

namespace types = tf::types;
using testing::Json;
using types::BoolValue;
using types::Int64Value;
using types::StringValue;

// Gives each test the fake platform of the base fixture with one VPC already in it. Plans refer to
// that VPC by the id kept here.
class SubnetOverHTTP : public testing::NetworkOverHTTP {
 protected:
  void SetUp() override {
    // The base has to be set up first, since making the VPC uses it.
    NetworkOverHTTP::SetUp();
    vpc_id_ = MadeVPC("core", "10.8.0.0/16");
    // Forgets the requests that made the VPC, so that tests count and index only their own.
    fake_.ClearRequests();
  }
  Subject subnet() { return Make(resource_subnet::NewResourceForTest(client_, clock_)); }
  // Sets only the name, the VPC and the type. Block, length, region and zone stay open, so a test
  // can see what the platform chooses.
  SubnetModel Plan(const Subject& s, const std::string& name) {
    SubnetModel m = s.NewPlan<SubnetModel>();
    m.Name = StringValue::Known(name);
    m.VpcId = StringValue::Known(vpc_id_);
    m.Type = StringValue::Known("private");
    return m;
  }
  std::string vpc_id_;
};

TEST_F(SubnetOverHTTP, BlocksAreCarvedInOrderAndThePrefixLengthIsTheBlocks) {
  Subject s = subnet();
  SubnetModel first = Stored<SubnetModel>(s.Create(Plan(s, "a")));
  EXPECT_EQ(first.CidrBlock, StringValue::Known("10.8.0.0/24"));
  EXPECT_EQ(first.PrefixLength, Int64Value::Known(24));
  EXPECT_EQ(first.ResolverAddress, StringValue::Known("10.8.0.3"));
  EXPECT_EQ(first.Region, StringValue::Known("region-1"));
  EXPECT_EQ(first.AvailabilityZone, StringValue::Known("region-1a"));
  SubnetModel second = Stored<SubnetModel>(s.Create(Plan(s, "b")));
  EXPECT_EQ(second.CidrBlock, StringValue::Known("10.8.1.0/24"));
  SubnetModel wide = Plan(s, "c");
  wide.PrefixLength = Int64Value::Known(20);
  SubnetModel third = Stored<SubnetModel>(s.Create(wide));
  EXPECT_EQ(third.CidrBlock, StringValue::Known("10.8.16.0/20"));  // past the two /24s
  EXPECT_EQ(third.PrefixLength, Int64Value::Known(20));

  auto posts = Sent("POST", "/network/subnets");
  ASSERT_EQ(posts.size(), 3u);
  // Comparing the whole body shows that inputs left open are not sent at all, neither as null nor
  // as empty text.
  EXPECT_EQ(*posts[0].JsonBody(), Json({{"name", "a"}, {"vpcId", vpc_id_}, {"type", "private"}}));
  EXPECT_EQ((*posts[2].JsonBody())["prefixLength"], 20);
  // The scope names project, VPC and subnet. In the fingerprint, the 0 is the unset prefix length
  // from subnetKeyPrefixLength, and inputs that are not known leave empty parts.
  EXPECT_EQ(posts[0].Header("Idempotency-Key"),
            velmoraclient::DeterministicKey("velmora_subnet/p-one/" + vpc_id_ + "/a", "a|" + vpc_id_ + "||0||private"));
}

TEST_F(SubnetOverHTTP, UpdatePatchesNamesAndTagsAndDeleteWaits) {
  Subject s = subnet();
  SubnetModel prior = Stored<SubnetModel>(s.Create(Plan(s, "a")));
  // Starting from the stored state keeps every other field as the platform answered it, so only
  // the three set below differ.
  SubnetModel next = prior;
  next.DisplayName = StringValue::Known("A");
  next.Description = StringValue::Known("");
  next.Tags = types::MapValue::Must(types::StringType(), {});
  // In "A||{}" the middle part is the empty description, and the known empty tags are written as
  // {}, not as an empty part.
  const std::string key = UpdateKey("/v1/projects/p-one/network/subnets/" + prior.Id.ValueString(),
                                    "velmora_subnet/update/p-one/" + prior.Id.ValueString(), "A||{}");
  auto resp = s.Update(prior, next);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  SubnetModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.DisplayName, StringValue::Known("A"));
  EXPECT_EQ(got.Description, StringValue::Known(""));
  ASSERT_TRUE(types::Known(got.Tags));
  EXPECT_TRUE(got.Tags.Elements().empty());
  auto patches = Sent("PATCH", "/subnets/" + prior.Id.ValueString());
  ASSERT_EQ(patches.size(), 1u);
  // Empty text and an empty object are sent explicitly; leaving them out would not tell the
  // platform to clear the values.
  EXPECT_EQ(*patches[0].JsonBody(), Json({{"displayName", "A"}, {"description", ""}, {"tags", Json::object()}}));
  EXPECT_EQ(patches[0].Header("Idempotency-Key"), key);

  const std::string path = "/v1/projects/p-one/network/subnets/" + prior.Id.ValueString();
  // The fault meets the first delete only: that one must report the status and body, and the
  // repeated delete below must succeed.
  fake_.AddFault({.method = "DELETE", .path_prefix = path, .status = 409, .body = R"({"code":"IN_USE"})"});
  auto refused = s.Delete(got);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Delete subnet");
  EXPECT_EQ(refused.diagnostics[0].detail, R"(http 409: {"code":"IN_USE"})");
  EXPECT_FALSE(s.Delete(got).diagnostics.HasError());
  // Looks into the fake directly, so the delete is proven by the platform's state and not just by
  // a response without errors.
  EXPECT_FALSE(fake_.Get(path).has_value());
  EXPECT_FALSE(s.Delete(got).diagnostics.HasError());  // 404: already gone
}

TEST_F(SubnetOverHTTP, AFailedWaitKeepsTheSubnetTracked) {
  // Must be set before the create, since it decides how the fake's work on the new subnet ends.
  Control("network/outcomes", {{"kind", "subnet"}, {"outcome", "error"}});
  Subject s = subnet();
  auto resp = s.Create(Plan(s, "a"));
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create subnet");
  SubnetModel stored;
  // The state is written although the create failed: the subnet exists on the platform, and
  // without its id in the state a later destroy could not find it.
  ASSERT_FALSE(resp.state.Get(stored).HasError());
  // Terraform does not accept unknown values after an apply, so the fields the plan left open must
  // be settled on this error path too.
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_EQ(resp.diagnostics[0].detail,
            "subnet " + stored.Id.ValueString() + " entered `error` state during reconciliation");
}

TEST_F(SubnetOverHTTP, SecurityGroupCreatesWaitsPatchesAndDeletes) {
  // Uses the same fixture, but the plan names no VPC.
  Subject s = Make(resource_security_group::NewResourceForTest(client_, clock_));
  SecurityGroupModel plan = s.NewPlan<SecurityGroupModel>();
  plan.Name = StringValue::Known("web");
  plan.DefaultEgressAllow = BoolValue::Known(true);
  SecurityGroupModel prior = Stored<SecurityGroupModel>(s.Create(plan));
  EXPECT_EQ(prior.Region, StringValue::Known("region-1"));
  // Counted before the update, so these reads belong to the create, which polls the group until it
  // is ready.
  EXPECT_EQ(Sent("GET", "/security-groups/" + prior.Id.ValueString()).size(), 3u);
  SecurityGroupModel next = prior;
  next.DefaultEgressAllow = BoolValue::Known(false);
  next.Description = StringValue::Known("web tier");
  auto updated = s.Update(prior, next);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  SecurityGroupModel got;
  ASSERT_FALSE(updated.state.Get(got).HasError());
  EXPECT_EQ(got.DefaultEgressAllow, BoolValue::Known(false));
  EXPECT_EQ(got.Description, StringValue::Known("web tier"));
  auto patches = Sent("PATCH", "/security-groups/" + prior.Id.ValueString());
  ASSERT_EQ(patches.size(), 1u);
  // The display name was never planned: it came back from the platform as "web" and was copied
  // from the prior state. It is sent although unchanged, so the patch holds more than the
  // differences.
  EXPECT_EQ(*patches[0].JsonBody(), Json({{"displayName", "web"}, {"description", "web tier"},
                                          {"defaultEgressAllow", false}}));
  auto deleted = s.Delete(got);
  EXPECT_FALSE(deleted.diagnostics.HasError());
  // The group must be gone from the fake itself once the delete has returned.
  EXPECT_FALSE(fake_.Get("/v1/projects/p-one/network/security-groups/" + prior.Id.ValueString()).has_value());
}

}  // namespace
}  // namespace network
