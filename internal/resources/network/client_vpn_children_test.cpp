// What the client VPN children send and store of their optional texts, and
// the Configure step they share.
#include "internal/resources/network/client_vpn_children.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_client_vpn_authorization_rule_api.h"
#include "codegen/generated/resource_client_vpn_route_api.h"


namespace network {
namespace {

using tf::types::StringValue;

// A default-constructed value is null, which is distinct from both unknown and a known "".
const StringValue kNull;
const StringValue kUnknown = StringValue::Unknown();
StringValue Known(const char* s) { return StringValue::Known(s); }

// An answer with the optional principal id, description and creator left unset, so that each case
// can fill them itself.
gen::ClientVpnAuthorizationRule Rule() {
  gen::ClientVpnAuthorizationRule r;
  r.Id = "cvpnau-1";
  r.ProjectId = "p-one";
  r.ClientVpnEndpointId = "cvpn-1";
  r.TargetCidr = "10.1.0.0/16";
  r.PrincipalType = gen::ClientVpnAuthorizationRulePrincipalType("all");
  return r;
}

// Null, unknown and "" must all leave the field out of the body, while "ops" goes out unchanged.
// One value is put in all three optional texts, so they are held to the same rule.
TEST(ClientVpnChildren, OnlyNonEmptyTextsAreSent) {
  struct Case {
    StringValue value;
    std::optional<std::string> sent;
  };
  const std::vector<Case> cases = {
      {kNull, std::nullopt}, {kUnknown, std::nullopt}, {Known(""), std::nullopt}, {Known("ops"), "ops"}};
  for (const Case& c : cases) {
    ClientVpnAuthorizationRuleModel m;
    m.TargetCidr = Known("10.1.0.0/16");
    m.PrincipalType = c.value;
    m.PrincipalId = c.value;
    m.Description = c.value;
    tf::diag::Diagnostics diags;
    auto body = resource_client_vpn_authorization_rule::CreateBody(m, diags);
    EXPECT_FALSE(diags.HasError());
    SCOPED_TRACE(c.value.String());
    EXPECT_EQ(body.TargetCidr, "10.1.0.0/16");
    EXPECT_EQ(body.PrincipalId, c.sent);
    EXPECT_EQ(body.Description, c.sent);
    // Only presence is compared, because the body holds the principal type in a type of its own
    // and not as a plain string.
    EXPECT_EQ(body.PrincipalType.has_value(), c.sent.has_value());
  }
}

// principal_id and description: the answer's non-empty text; else a held
// "" (configured, not sent, answered as none) stays; else null.
TEST(ClientVpnChildren, AConfiguredEmptyTextSurvivesAnAnswerWithoutOne) {
  struct Case {
    StringValue held;
    std::optional<std::string> answered;
    StringValue want;
  };
  // Each row reads held, answered, wanted. A held "" survives both a missing and an empty answer,
  // but a held "old" with no answer becomes null, so a text removed on the platform does not
  // linger in the state. With "ops" answered, the held value no longer matters.
  const std::vector<Case> cases = {
      {Known(""), std::nullopt, Known("")},
      {Known(""), "", Known("")},
      {kUnknown, std::nullopt, kNull},
      {kUnknown, "", kNull},
      {kNull, std::nullopt, kNull},
      {Known("old"), std::nullopt, kNull},
      {kUnknown, "ops", Known("ops")},
      {Known(""), "ops", Known("ops")},
  };
  for (const Case& c : cases) {
    // The placeholder keeps a missing answer apart from an empty one in the failure trace.
    SCOPED_TRACE(c.held.String() + " / " + c.answered.value_or("<none>"));
    ClientVpnAuthorizationRuleModel m;
    m.PrincipalId = c.held;
    m.Description = c.held;
    // Held as "" in every row to contrast with the other two texts: in the first row they stay ""
    // while the creator turns null.
    m.CreatedBy = Known("");
    gen::ClientVpnAuthorizationRule r = Rule();
    r.PrincipalId = c.answered;
    r.Description = c.answered;
    r.CreatedBy = c.answered;
    tf::diag::Diagnostics diags;
    resource_client_vpn_authorization_rule::Sync(m, r, diags);
    EXPECT_EQ(m.PrincipalId, c.want);
    EXPECT_EQ(m.Description, c.want);
    // The creator is the platform's alone: nothing held survives.
    EXPECT_EQ(m.CreatedBy, c.answered && !c.answered->empty() ? Known(c.answered->c_str()) : kNull);
    EXPECT_EQ(m.Id, Known("cvpnau-1"));
    // The answer has a single id, and the copy fills both the identifier and its alias from it.
    EXPECT_EQ(m.AuthorizationRuleId, Known("cvpnau-1"));
    EXPECT_EQ(m.PrincipalType, Known("all"));
  }
}

TEST(ClientVpnChildren, TheRouteTakesTheAnswerAndItsIdentifierTwice) {
  ClientVpnRouteModel m;
  // Starts with a different alias to show that the copy overwrites it: "cvpnrt-other" must give
  // way to "cvpnrt-1".
  m.RouteId = Known("cvpnrt-other");
  gen::ClientVpnRoute r;
  r.Id = "cvpnrt-1";
  r.ProjectId = "p-one";
  r.ClientVpnEndpointId = "cvpn-1";
  r.DestinationCidr = "10.9.0.0/16";
  r.TargetSubnetId = "subnet-1";
  // An empty creator in the answer is stored as null, not as "".
  r.CreatedBy = "";
  tf::diag::Diagnostics diags;
  resource_client_vpn_route::Sync(m, r, diags);
  EXPECT_EQ(m.Id, Known("cvpnrt-1"));
  EXPECT_EQ(m.RouteId, Known("cvpnrt-1"));
  EXPECT_EQ(m.DestinationCidr, Known("10.9.0.0/16"));
  EXPECT_EQ(m.TargetSubnetId, Known("subnet-1"));
  EXPECT_TRUE(m.CreatedBy.IsNull());
}

}  // namespace
}  // namespace network
