// How the resolver inbound endpoint and the client VPN endpoint store the
// platform's lists: never-null interfaces, inputs kept null when unset, a
// configured empty allow list kept, and the configured order kept.
#include "internal/resources/network/resolver_inbound_endpoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "internal/resources/network/client_vpn_endpoint.h"

namespace network {
namespace {

namespace types = tf::types;

types::ListValue List(std::vector<std::string> items) {
  std::vector<types::AnyValue> values;
  for (auto& s : items) values.emplace_back(types::StringValue::Known(std::move(s)));
  return types::ListValue::Must(types::StringType(), std::move(values));
}
const types::ListValue kResolverInboundEndpointNull = types::ListValue::Null(types::StringType());
const types::ListValue kResolverInboundEndpointUnknown = types::ListValue::Unknown(types::StringType());
using Answer = std::optional<gen::List<std::string>>;

gen::ResolverInboundEndpoint Endpoint() {
  gen::ResolverInboundEndpoint e;
  e.Id = "rie-1";
  e.ProjectId = "p-one";
  e.VpcId = "vpc-1";
  e.FloatingIPId = "fip-1";
  return e;
}

TEST(ResolverInboundEndpoint, TheAllowList) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* name;
    types::ListValue held;
    Answer answered;
    types::ListValue want;
  };
  const std::vector<Case> cases = {
      {"configured empty, answered none", List({}), std::nullopt, List({})},
      {"configured empty, answered empty", List({}), gen::List<std::string>::Empty(), List({})},
      {"unset, answered none", kResolverInboundEndpointNull, std::nullopt, kResolverInboundEndpointNull},
      {"unknown, answered none", kResolverInboundEndpointUnknown, std::nullopt, kResolverInboundEndpointNull},
      {"unset, answered (import)", kResolverInboundEndpointNull, gen::List<std::string>{"10.0.0.0/8"}, List({"10.0.0.0/8"})},
      {"reordered", List({"172.24.0.0/16", "10.0.0.0/8"}), gen::List<std::string>{"10.0.0.0/8", "172.24.0.0/16"},
       List({"172.24.0.0/16", "10.0.0.0/8"})},
      {"drifted", List({"10.0.0.0/8"}), gen::List<std::string>{"10.1.0.0/16"}, List({"10.1.0.0/16"})},
      {"gone", List({"10.0.0.0/8"}), std::nullopt, kResolverInboundEndpointNull},
  };
  for (const Case& c : cases) {
    resolverInboundEndpointModel m;
    m.AllowedCIDRs = c.held;
    gen::ResolverInboundEndpoint e = Endpoint();
    e.AllowedCidrs = c.answered;
    resolverInboundAPIToModel(ctx, e, m);
    EXPECT_EQ(m.AllowedCIDRs, c.want) << c.name;
  }
}

// subnet_ids and security_group_ids of both endpoints: null stays null
// (also after an import), otherwise the answer, empty when absent, in the
// held order for the same members.
TEST(ResolverInboundEndpoint, TheInputListsOfBothEndpoints) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* name;
    types::ListValue held;
    Answer answered;
    types::ListValue want;
  };
  const std::vector<Case> cases = {
      {"unset", kResolverInboundEndpointNull, gen::List<std::string>{"subnet-a"}, kResolverInboundEndpointNull},
      {"configured empty", List({}), std::nullopt, List({})},
      {"unknown until the answer", kResolverInboundEndpointUnknown, gen::List<std::string>{"subnet-b", "subnet-a"},
       List({"subnet-b", "subnet-a"})},
      {"reordered", List({"subnet-b", "subnet-a"}), gen::List<std::string>{"subnet-a", "subnet-b"},
       List({"subnet-b", "subnet-a"})},
      {"answered none", List({"subnet-a"}), std::nullopt, List({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resolverInboundEndpointModel r;
    r.SubnetIDs = c.held;
    r.SecurityGroupIDs = c.held;
    gen::ResolverInboundEndpoint e = Endpoint();
    e.SubnetIds = c.answered;
    e.SecurityGroupIds = c.answered;
    resolverInboundAPIToModel(ctx, e, r);
    EXPECT_EQ(r.SubnetIDs, c.want);
    EXPECT_EQ(r.SecurityGroupIDs, c.want);
    EXPECT_EQ(r.NICIDs, List({}));
    EXPECT_TRUE(r.Address.IsNull());

    ClientVpnEndpointModel v;
    v.SubnetIds = c.held;
    v.SecurityGroupIds = c.held;
    gen::ClientVpnEndpoint cv;
    cv.Id = "cvpn-1";
    cv.SubnetIds = c.answered;
    cv.SecurityGroupIds = c.answered;
    cv.NicIds = gen::List<std::string>{"nic-2", "nic-1"};
    syncCVPNState(ctx, v, cv);
    EXPECT_EQ(v.SubnetIds, c.want);
    EXPECT_EQ(v.SecurityGroupIds, c.want);
    EXPECT_EQ(v.NicIds, List({"nic-2", "nic-1"}));
    EXPECT_EQ(v.ClientVpnEndpointId, types::StringValue::Known("cvpn-1"));
  }
}

}  // namespace
}  // namespace network
