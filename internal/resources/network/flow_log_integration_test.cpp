// velmora_flow_log and velmora_dns_resolver_inbound_endpoint against the
// fake platform: what their creates send and store, and reads that find the
// object gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/test_values.h"
#include "internal/resources/network/flow_log.h"
#include "internal/resources/network/resolver_inbound_endpoint.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using common::testing::Strings;
using testing::Json;
using tf::types::ListValue;
using tf::types::StringValue;

using FlowLogOverHTTP = testing::NetworkWithSubnet;

TEST_F(FlowLogOverHTTP, CreateSendsThePlannedScopeAndStoresTheAnswerAtOnce) {
  Subject s = Make(NewFlowLogResourceForTest(client_, clock_));
  flowLogModel plan = s.NewPlan<flowLogModel>();
  plan.ResourceType = StringValue::Known("subnet");
  plan.ResourceID = StringValue::Known(subnet_id_);
  plan.LogGroupID = StringValue::Known("lg-audit");
  plan.TrafficType = StringValue::Known("reject");  // the schema's default
  auto created = s.Create(plan);
  flowLogModel got = Stored<flowLogModel>(created);
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  EXPECT_EQ(got.VPCID, StringValue::Known(vpc_id_)) << "derived from the subnet";
  EXPECT_EQ(got.ProjectID, StringValue::Known("p-one"));
  auto post = Sent("POST", "/network/flow-logs");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_EQ(*post[0].JsonBody(), Json({{"logGroupId", "lg-audit"},
                                       {"resourceId", subnet_id_},
                                       {"resourceType", "subnet"},
                                       {"trafficType", "reject"}}));
  EXPECT_TRUE(Sent("GET", "/network/flow-logs/" + got.ID.ValueString()).empty()) << "no wait after the create";

  // What this version of the platform refuses comes back as the answer.
  flowLogModel all = plan;
  all.TrafficType = StringValue::Known("all");
  auto refused = s.Create(all);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Create flow log");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 400: ")) << refused.diagnostics[0].detail;
  EXPECT_TRUE(refused.state.Raw().IsNull());

  // A flow log in a 201 is no accepted create.
  const std::string body = Json({{"id", "fl-x"}, {"projectId", "p-one"}, {"resourceType", "vpc"}}).dump();
  fake_.AddFault({.method = "POST", .path_prefix = "/v1/projects/p-one/network/flow-logs", .status = 201,
                  .body = body});
  auto created201 = s.Create(plan);
  ASSERT_TRUE(created201.diagnostics.HasError());
  EXPECT_EQ(created201.diagnostics[0].detail, "http 201: " + body);

  // A VPC's flow log without a vpcId in the answer stores vpc_id null.
  fake_.Put("/v1/projects/p-one/network/flow-logs/" + got.ID.ValueString(),
            Json({{"id", got.ID.ValueString()}, {"projectId", "p-one"}, {"resourceType", "subnet"},
                  {"resourceId", subnet_id_}, {"trafficType", "reject"}, {"logGroupId", "lg-audit"},
                  {"state", "active"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"updatedAt", "2026-01-01T00:00:00Z"}}));
  flowLogModel reread;
  ASSERT_FALSE(s.Read(got).state.Get(reread).HasError());
  EXPECT_TRUE(reread.VPCID.IsNull());
  fake_.Delete("/v1/projects/p-one/network/flow-logs/" + got.ID.ValueString());
  auto gone = s.Read(got);
  EXPECT_FALSE(gone.diagnostics.HasError());
  EXPECT_TRUE(gone.state.Raw().IsNull());
}

using ResolverOverHTTP = testing::NetworkWithSubnet;

TEST_F(ResolverOverHTTP, ListsAreSentWhenKnownAndStoredAsPlanned) {
  Subject s = Make(NewResolverInboundEndpointResourceForTest(client_, clock_));
  resolverInboundEndpointModel bare = s.NewPlan<resolverInboundEndpointModel>();
  bare.VPCID = StringValue::Known(vpc_id_);
  bare.FloatingIPID = StringValue::Known(fip_id_);
  resolverInboundEndpointModel plain = bare;
  plain.AllowedCIDRs = Strings({});
  auto created = s.Create(plain);
  resolverInboundEndpointModel got = Stored<resolverInboundEndpointModel>(created);
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  EXPECT_EQ(*Sent("POST", "/dns/resolver-inbound-endpoints")[0].JsonBody(),
            Json({{"vpcId", vpc_id_}, {"floatingIPId", fip_id_}, {"allowedCidrs", Json::array()}}));
  EXPECT_EQ(got.AllowedCIDRs, Strings({})) << "the platform leaves an empty list out";
  EXPECT_TRUE(got.SubnetIDs.IsNull());
  EXPECT_EQ(got.NICIDs, Strings({}));
  EXPECT_EQ(got.Address, StringValue::Known("203.0.113.10"));
  resolverInboundEndpointModel reread;
  ASSERT_FALSE(s.Read(got).state.Get(reread).HasError());
  EXPECT_EQ(reread.AllowedCIDRs, Strings({}));

  // The platform sorts what it is given; the configured order stays.
  resolverInboundEndpointModel listed = bare;
  listed.AllowedCIDRs = Strings({"172.24.0.0/16", "10.8.0.0/16"});
  listed.SubnetIDs = Strings({subnet_id_});
  fake_.ClearRequests();
  resolverInboundEndpointModel ordered = Stored<resolverInboundEndpointModel>(s.Create(listed));
  EXPECT_EQ(ordered.AllowedCIDRs, Strings({"172.24.0.0/16", "10.8.0.0/16"}));
  EXPECT_EQ(ordered.SubnetIDs, Strings({subnet_id_}));
  EXPECT_EQ(ordered.NICIDs.Elements().size(), 1u);
  EXPECT_EQ((*Sent("POST", "/dns/resolver-inbound-endpoints")[0].JsonBody())["allowedCidrs"],
            Json({"172.24.0.0/16", "10.8.0.0/16"}));

  // The platform's own rules come back as the create's answer.
  resolverInboundEndpointModel groups_only = bare;
  groups_only.SecurityGroupIDs = Strings({"sg-a1"});
  auto refused = s.Create(groups_only);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Create resolver inbound endpoint");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 400: ")) << refused.diagnostics[0].detail;

  const std::string path = "/v1/projects/p-one/dns/resolver-inbound-endpoints/" + got.ID.ValueString();
  fake_.AddFault({.method = "GET", .path_prefix = path, .status = 500, .body = "down"});
  auto failed = s.Read(got);
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].detail, "http 500: down");
  fake_.Delete(path);
  EXPECT_TRUE(s.Read(got).state.Raw().IsNull());
}

}  // namespace
}  // namespace network
