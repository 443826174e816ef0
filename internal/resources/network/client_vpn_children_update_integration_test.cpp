// The in-place change of a client VPN child's identifier alias against the
// fake platform: nothing is sent, and the state keeps what the plan left
// open.
#include <gtest/gtest.h>

#include "codegen/generated/resource_client_vpn_authorization_rule_resource.h"
#include "internal/resources/network/client_vpn_children.h"
#include "internal/resources/network/client_vpn_test_fixture.h"

namespace network {
namespace {

using testing::ClientVpnOverHTTP;
using tf::types::StringValue;

// An update of a child sends nothing: the state takes the plan, and what
// the plan left open from the prior state. (The plan step refuses an alias
// other than the identifier; Update is shown here on its own.)
TEST_F(ClientVpnOverHTTP, AnAliasChangeKeepsThePriorIdentifierAndCreator) {
  Subject rules = Make(resource_client_vpn_authorization_rule::NewResourceForTest(client_, clock_));
  ClientVpnAuthorizationRuleModel prior = rules.NewPlan<ClientVpnAuthorizationRuleModel>();
  prior.Id = StringValue::Known("cvpnau-1");
  prior.AuthorizationRuleId = StringValue::Known("cvpnau-1");
  prior.ClientVpnEndpointId = StringValue::Known("cvpn-1");
  prior.CreatedBy = StringValue::Known("user:fake");
  prior.Description = StringValue::Known("");
  prior.PrincipalId = StringValue();
  prior.PrincipalType = StringValue::Known("all");
  prior.ProjectId = StringValue::Known("p-one");
  prior.TargetCidr = StringValue::Known("10.0.0.0/16");
  ClientVpnAuthorizationRuleModel planned = prior;
  planned.AuthorizationRuleId = StringValue::Known("cvpnau-2");
  planned.Id = StringValue::Unknown();
  planned.CreatedBy = StringValue::Unknown();
  auto updated = rules.Update(prior, planned);
  ASSERT_FALSE(updated.diagnostics.HasError());
  EXPECT_TRUE(updated.state.Raw().IsWhollyKnown());
  ClientVpnAuthorizationRuleModel got;
  ASSERT_FALSE(updated.state.Get(got).HasError());
  EXPECT_EQ(got.Id, prior.Id);
  EXPECT_EQ(got.CreatedBy, prior.CreatedBy);
  EXPECT_EQ(got.AuthorizationRuleId, StringValue::Known("cvpnau-2"));
  EXPECT_TRUE(fake_.Requests().empty());
}

}  // namespace
}  // namespace network
