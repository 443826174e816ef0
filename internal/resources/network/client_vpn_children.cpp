#include "internal/resources/network/client_vpn_children.h"

#include <optional>
#include <string>

#include "api/gen/netadmin.api.gen.h"
#include "codegen/generated/resource_client_vpn_authorization_rule_api.h"
#include "codegen/generated/resource_client_vpn_route_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/network.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

std::optional<std::string> SentIfNotEmpty(const types::StringValue& v) {
  if (!types::Known(v) || v.ValueString().empty()) return std::nullopt;
  return v.ValueString();
}

// What sets the two children apart: the identifier alias and its noun, and
// the authorization rule's create, whose body sends the principal and the
// description only when not empty. Every other step is the description's.
struct authzRuleKind : resource_client_vpn_authorization_rule::Frame {
  static constexpr const char* kAlias = "authorization_rule_id";
  static constexpr const char* kNoun = "authorization rule";
  static constexpr const char* kCreate = "Authorize Client VPN ingress";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {
    return createAsAnswered(
        t, kNoun, [&](const gen::RequestEditorFn& editor) {
          return t.client.netadmin->AuthorizeClientVpnIngressWithResponse(
              ctx, m.ProjectId.ValueString(), m.ClientVpnEndpointId.ValueString(), authzRuleBody(m), {editor});
        },
        &gen::AuthorizeClientVpnIngressResponse::JSON202);
  }
};

struct routeKind : resource_client_vpn_route::Frame {
  static constexpr const char* kAlias = "route_id";
  static constexpr const char* kNoun = "route";
};

// What both children share beside the frame: the identifier alias refused
// when planned and no change in place.
template <class Kind>
struct childShape : Kind {
  static void PlanRules(const base::Context&, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
    refuseForeignAlias(req, resp, Kind::kAlias, Kind::kNoun);
  }

  // Every input replaces the child and the identifier alias can only repeat
  // the identifier, so nothing changes in place.
  static constexpr bool kUpdateWritesPlan = true;
};

template <class Kind>
using childResource = common::resourceFrame<childShape<Kind>>;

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

std::unique_ptr<resource::Resource> NewClientVpnAuthorizationRuleResource() {
  return std::make_unique<childResource<authzRuleKind>>();
}
std::unique_ptr<resource::Resource> NewClientVpnRouteResource() {
  return std::make_unique<childResource<routeKind>>();
}

std::unique_ptr<resource::Resource> NewClientVpnAuthorizationRuleResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<childResource<authzRuleKind>>(std::move(client));
}
std::unique_ptr<resource::Resource> NewClientVpnRouteResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<childResource<routeKind>>(std::move(client));
}

}  // namespace network
