// velmora_dns_resolver_inbound_endpoint against the fake platform: what its
// creates send and store, the configured order of its lists, refused
// answers, and reads that fail or find the object gone.
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_dns_resolver_inbound_endpoint_resource.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/network/resolver_inbound_endpoint_test_model.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using common::testing::Strings;
using testing::Json;
using tf::types::StringValue;

using ResolverOverHTTP = testing::NetworkWithSubnet;

// The steps share one subject and build on each other. The model stored by the first create is
// re-read here and later serves the failing read and the read after deletion, so the first create
// has to succeed for the rest to mean anything.
TEST_F(ResolverOverHTTP, ListsAreSentWhenKnownAndStoredAsPlanned) {
  Subject s = Make(resource_dns_resolver_inbound_endpoint::NewResourceForTest(client_, clock_));
  resolverInboundEndpointModel bare = s.NewPlan<resolverInboundEndpointModel>();
  bare.VpcId = StringValue::Known(vpc_id_);
  bare.FloatingIpId = StringValue::Known(fip_id_);
  resolverInboundEndpointModel plain = bare;
  plain.AllowedCidrs = Strings({});
  auto created = s.Create(plain);
  resolverInboundEndpointModel got = Stored<resolverInboundEndpointModel>(created);
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  // The whole body is compared, so an input left unset must be absent from it. Only the planned
  // empty allow list goes out as an array, which keeps "none allowed" apart from "not configured".
  EXPECT_EQ(*Sent("POST", "/dns/resolver-inbound-endpoints")[0].JsonBody(),
            Json({{"vpcId", vpc_id_}, {"floatingIPId", fip_id_}, {"allowedCidrs", Json::array()}}));
  EXPECT_EQ(got.AllowedCidrs, Strings({})) << "the platform leaves an empty list out";
  EXPECT_TRUE(got.SubnetIds.IsNull());
  EXPECT_EQ(got.NicIds, Strings({}));
  EXPECT_EQ(got.Address, StringValue::Known("203.0.113.10"));
  resolverInboundEndpointModel reread;
  // The platform's answer carries no list here either, so the empty list has to come from the held
  // state passed to the read.
  ASSERT_FALSE(s.Read(got).state.Get(reread).HasError());
  EXPECT_EQ(reread.AllowedCidrs, Strings({}));

  // The platform sorts what it is given; the configured order stays.
  resolverInboundEndpointModel listed = bare;
  listed.AllowedCidrs = Strings({"172.24.0.0/16", "10.8.0.0/16"});
  listed.SubnetIds = Strings({subnet_id_});
  // Without this, index 0 below would be the first create's request.
  fake_.ClearRequests();
  resolverInboundEndpointModel ordered = Stored<resolverInboundEndpointModel>(s.Create(listed));
  EXPECT_EQ(ordered.AllowedCidrs, Strings({"172.24.0.0/16", "10.8.0.0/16"}));
  EXPECT_EQ(ordered.SubnetIds, Strings({subnet_id_}));
  EXPECT_EQ(ordered.NicIds.Elements().size(), 1u);
  // The request keeps the configured order too, so the order in state is restored after the
  // platform has sorted the list.
  EXPECT_EQ((*Sent("POST", "/dns/resolver-inbound-endpoints")[0].JsonBody())["allowedCidrs"],
            Json({"172.24.0.0/16", "10.8.0.0/16"}));

  // The platform's own rules come back as the create's answer.
  resolverInboundEndpointModel groups_only = bare;
  // Security groups are set with no subnets beside them, which the platform refuses.
  groups_only.SecurityGroupIds = Strings({"sg-a1"});
  auto refused = s.Create(groups_only);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Create resolver inbound endpoint");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 400: ")) << refused.diagnostics[0].detail;

  const std::string path = "/v1/projects/p-one/dns/resolver-inbound-endpoints/" + got.Id.ValueString();
  // A failing server has to surface as an error with status and body, whereas the deleted object
  // below yields a null state. Mixing the two up would drop a live endpoint from the state during
  // an outage.
  fake_.AddFault({.method = "GET", .path_prefix = path, .status = 500, .body = "down"});
  auto failed = s.Read(got);
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].detail, "http 500: down");
  fake_.Delete(path);
  EXPECT_TRUE(s.Read(got).state.Raw().IsNull());
}

}  // namespace
}  // namespace network
