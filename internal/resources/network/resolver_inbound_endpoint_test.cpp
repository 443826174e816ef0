// How the resolver inbound endpoint and the client VPN endpoint store the
// platform's lists: never-null interfaces, inputs kept null when unset, a
// configured empty allow list kept, and the configured order kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_client_vpn_endpoint_api.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint_api.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/network/resolver_inbound_endpoint_test_model.h"

namespace network {
namespace {

using resource_client_vpn_endpoint::ClientVpnEndpointModel;

// The generated state copies (their lists by the descriptions' read rules),
// in the forms these cases call them.
void resolverInboundAPIToModel(const base::Context&, const gen::ResolverInboundEndpoint& e,
                               resolverInboundEndpointModel& m) {
  // The generated copy takes the model first and reports through diagnostics. Checking them here
  // makes a case fail on a reported error even when the lists happen to match.
  tf::diag::Diagnostics diags;
  resource_dns_resolver_inbound_endpoint::Sync(m, e, diags);
  EXPECT_FALSE(diags.HasError());
}
// The client VPN counterpart, with the model ahead of the answer in its parameters.
void syncCVPNState(const base::Context&, ClientVpnEndpointModel& m, const gen::ClientVpnEndpoint& e) {
  tf::diag::Diagnostics diags;
  resource_client_vpn_endpoint::Sync(m, e, diags);
  EXPECT_FALSE(diags.HasError());
}

namespace types = tf::types;

using common::testing::Strings;
// List values carry their element type, so the null and unknown lists are built as string lists to
// compare equal with what the copy stores.
const types::ListValue kResolverInboundEndpointNull = types::ListValue::Null(types::StringType());
const types::ListValue kResolverInboundEndpointUnknown = types::ListValue::Unknown(types::StringType());
using ListAnswer = std::optional<gen::List<std::string>>;

// An answer with its ids filled in and its lists and address left absent. Each case adds just the
// lists it is about, and the later checks for an empty NicIds and a null Address rest on the rest
// staying absent.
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
  // `held` is the model's list before the copy and `want` the list after it. `answered` is nullopt
  // when the platform leaves the field out, which is distinct from sending an empty list.
  struct Case {
    const char* name;
    types::ListValue held;
    ListAnswer answered;
    types::ListValue want;
  };
  // "reordered" has the same two members on both sides, so the held order wins. "drifted" has
  // different members, so the answer replaces the held list.
  const std::vector<Case> cases = {
      {"configured empty, answered none", Strings({}), std::nullopt, Strings({})},
      {"configured empty, answered empty", Strings({}), gen::List<std::string>::Empty(), Strings({})},
      {"unset, answered none", kResolverInboundEndpointNull, std::nullopt, kResolverInboundEndpointNull},
      {"unknown, answered none", kResolverInboundEndpointUnknown, std::nullopt, kResolverInboundEndpointNull},
      {"unset, answered (import)", kResolverInboundEndpointNull, gen::List<std::string>{"10.0.0.0/8"}, Strings({"10.0.0.0/8"})},
      {"reordered", Strings({"172.24.0.0/16", "10.0.0.0/8"}), gen::List<std::string>{"10.0.0.0/8", "172.24.0.0/16"},
       Strings({"172.24.0.0/16", "10.0.0.0/8"})},
      {"drifted", Strings({"10.0.0.0/8"}), gen::List<std::string>{"10.1.0.0/16"}, Strings({"10.1.0.0/16"})},
      {"gone", Strings({"10.0.0.0/8"}), std::nullopt, kResolverInboundEndpointNull},
  };
  for (const Case& c : cases) {
    resolverInboundEndpointModel m;
    // The held list has to be in place before the copy runs, because the copy reads it to choose
    // between keeping and replacing. A new model for each case stops one result from becoming the
    // next case's held list.
    m.AllowedCidrs = c.held;
    gen::ResolverInboundEndpoint e = Endpoint();
    e.AllowedCidrs = c.answered;
    resolverInboundAPIToModel(ctx, e, m);
    EXPECT_EQ(m.AllowedCidrs, c.want) << c.name;
  }
}

// subnet_ids and security_group_ids of both endpoints: the answer, in the
// held order for the same members (a null held list, as after an import,
// takes the platform's members too), empty when absent, and null while
// neither holds any.
TEST(ResolverInboundEndpoint, TheInputListsOfBothEndpoints) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* name;
    types::ListValue held;
    ListAnswer answered;
    types::ListValue want;
  };
  // These lists differ from the allow list when the answer is absent: held {"subnet-a"} becomes
  // empty, not null, and only a null held list stays null. The imported and unknown cases answer
  // "subnet-b" before "subnet-a", so a copy that sorted its input would fail them.
  const std::vector<Case> cases = {
      {"unset", kResolverInboundEndpointNull, std::nullopt, kResolverInboundEndpointNull},
      {"imported", kResolverInboundEndpointNull, gen::List<std::string>{"subnet-b", "subnet-a"},
       Strings({"subnet-b", "subnet-a"})},
      {"configured empty", Strings({}), std::nullopt, Strings({})},
      {"unknown until the answer", kResolverInboundEndpointUnknown, gen::List<std::string>{"subnet-b", "subnet-a"},
       Strings({"subnet-b", "subnet-a"})},
      {"reordered", Strings({"subnet-b", "subnet-a"}), gen::List<std::string>{"subnet-a", "subnet-b"},
       Strings({"subnet-b", "subnet-a"})},
      {"answered none", Strings({"subnet-a"}), std::nullopt, Strings({})},
  };
  for (const Case& c : cases) {
    // The trace names the case in every failure of this round, including one raised inside the
    // copy helpers above.
    SCOPED_TRACE(c.name);
    resolverInboundEndpointModel r;
    // Both input lists get the same held value and the same answer, so one table of cases covers
    // both fields and both resources.
    r.SubnetIds = c.held;
    r.SecurityGroupIds = c.held;
    gen::ResolverInboundEndpoint e = Endpoint();
    e.SubnetIds = c.answered;
    e.SecurityGroupIds = c.answered;
    resolverInboundAPIToModel(ctx, e, r);
    EXPECT_EQ(r.SubnetIds, c.want);
    EXPECT_EQ(r.SecurityGroupIds, c.want);
    // An absent interface list is stored as empty, since it is computed by the platform and is
    // never null. An absent address, by contrast, is stored as null.
    EXPECT_EQ(r.NicIds, Strings({}));
    EXPECT_TRUE(r.Address.IsNull());

    ClientVpnEndpointModel v;
    v.SubnetIds = c.held;
    v.SecurityGroupIds = c.held;
    gen::ClientVpnEndpoint cv;
    cv.Id = "cvpn-1";
    cv.SubnetIds = c.answered;
    cv.SecurityGroupIds = c.answered;
    // The interface ids are given in descending order to show that they are stored as answered,
    // without sorting.
    cv.NicIds = gen::List<std::string>{"nic-2", "nic-1"};
    syncCVPNState(ctx, v, cv);
    EXPECT_EQ(v.SubnetIds, c.want);
    EXPECT_EQ(v.SecurityGroupIds, c.want);
    EXPECT_EQ(v.NicIds, Strings({"nic-2", "nic-1"}));
    EXPECT_EQ(v.ClientVpnEndpointId, types::StringValue::Known("cvpn-1"));
  }
}

}  // namespace
}  // namespace network
