#include "internal/resources/network/client_vpn_children.h"

#include <optional>
#include <string>

#include "codegen/generated/resource_client_vpn_authorization_rule_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/identifier_alias.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

std::optional<std::string> SentIfNotEmpty(const types::StringValue& v) {
  if (!types::Known(v) || v.ValueString().empty()) return std::nullopt;
  return v.ValueString();
}

}  // namespace

std::pair<std::shared_ptr<const common::clientAPI>, bool> configureFromProvider(const resource::ConfigureRequest& req,
                                                                                resource::ConfigureResponse& resp) {
  std::shared_ptr<const common::clientAPI> client;
  common::ConfigureClient(req, resp, client);
  const bool ok = client != nullptr;
  return {std::move(client), ok};
}

gen::AuthorizeClientVpnIngressRequest authzRuleBody(const ClientVpnAuthorizationRuleModel& m) {
  // The generated body moves texts alone, which add no diagnostics.
  tf::diag::Diagnostics texts;
  gen::AuthorizeClientVpnIngressRequest body = resource_client_vpn_authorization_rule::CreateBody(m, texts);
  if (auto type = SentIfNotEmpty(m.PrincipalType)) {
    body.PrincipalType = gen::AuthorizeClientVpnIngressRequestPrincipalType(*type);
  }
  body.PrincipalId = SentIfNotEmpty(m.PrincipalId);
  body.Description = SentIfNotEmpty(m.Description);
  return body;
}

gen::AuthorizeClientVpnIngressRequest authzRuleCreateBody(const ClientVpnAuthorizationRuleModel& m,
                                                         tf::diag::Diagnostics&) {
  return authzRuleBody(m);
}

void refuseForeignRuleAlias(const base::Context&, const resource::ModifyPlanRequest& req,
                            resource::ModifyPlanResponse& resp) {
  refuseForeignAlias(req, resp, "authorization_rule_id", "authorization rule");
}

void refuseForeignRouteAlias(const base::Context&, const resource::ModifyPlanRequest& req,
                             resource::ModifyPlanResponse& resp) {
  refuseForeignAlias(req, resp, "route_id", "route");
}

}  // namespace network
