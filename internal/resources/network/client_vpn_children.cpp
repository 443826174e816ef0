#include "internal/resources/network/client_vpn_children.h"

#include <array>
#include <optional>
#include <string>

#include "api/gen/netadmin.api.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/network.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// A non-empty text; none for an absent or empty one.
std::optional<std::string> NonEmpty(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::optional<std::string> SentIfNotEmpty(const types::StringValue& v) {
  if (!types::Known(v) || v.ValueString().empty()) return std::nullopt;
  return v.ValueString();
}

// What sets the two children apart: the frame's shape, the identifier
// alias and the create's call (`Post`, under the editor it is given).
struct authzRuleKind {
  using Model = ClientVpnAuthorizationRuleModel;
  static constexpr const char* kTypeSuffix = "_client_vpn_authorization_rule";
  static constexpr const char* kAlias = "authorization_rule_id";
  static constexpr const char* kNoun = "authorization rule";
  static constexpr const char* kCreate = "Authorize Client VPN ingress";
  static constexpr const char* kRead = "Read Client VPN authorization rule";
  static constexpr const char* kDelete = "Revoke Client VPN ingress";
  static constexpr const char* kMarkdownDescription =
      "Authorizes Client VPN clients to reach a destination CIDR (SPEC-036). Enforced server-side since VLM-939, so "
      "without at least one rule a connected client is denied everything. Immutable — changing the target or "
      "principal replaces the rule.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleResourceSchema(ctx);
  }
  static auto Post(const common::frameTools& t, const base::Context& ctx, const Model& m,
                   const gen::RequestEditorFn& editor) {
    return t.client.netadmin->AuthorizeClientVpnIngressWithResponse(ctx, m.ProjectId.ValueString(),
                                                                    m.ClientVpnEndpointId.ValueString(),
                                                                    authzRuleBody(m), {editor});
  }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.netadmin->GetClientVpnAuthorizationRuleWithResponse(ctx, m.ProjectId.ValueString(),
                                                              m.ClientVpnEndpointId.ValueString(), m.Id.ValueString());
  }
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.netadmin->RevokeClientVpnIngressWithResponse(ctx, m.ProjectId.ValueString(),
                                                       m.ClientVpnEndpointId.ValueString(), m.Id.ValueString());
  }
  static constexpr auto Sync = syncAuthzRule;
};

struct routeKind {
  using Model = ClientVpnRouteModel;
  static constexpr const char* kTypeSuffix = "_client_vpn_route";
  static constexpr const char* kAlias = "route_id";
  static constexpr const char* kNoun = "route";
  static constexpr const char* kCreate = "Create Client VPN route";
  static constexpr const char* kRead = "Read Client VPN route";
  static constexpr const char* kDelete = "Delete Client VPN route";
  static constexpr const char* kMarkdownDescription =
      "A route pushed to Client VPN clients (SPEC-036), sending a destination CIDR through a target subnet. "
      "Associating a target network creates its own route automatically; declare this only for destinations beyond "
      "the associated subnet. Immutable — changing either CIDR replaces the route.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_client_vpn_route::ClientVpnRouteResourceSchema(ctx);
  }
  static auto Post(const common::frameTools& t, const base::Context& ctx, const Model& m,
                   const gen::RequestEditorFn& editor) {
    gen::CreateClientVpnRouteRequest body;
    body.DestinationCidr = m.DestinationCidr.ValueString();
    body.TargetSubnetId = m.TargetSubnetId.ValueString();
    return t.client.netadmin->CreateClientVpnRouteWithResponse(ctx, m.ProjectId.ValueString(),
                                                               m.ClientVpnEndpointId.ValueString(), body, {editor});
  }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.netadmin->GetClientVpnRouteWithResponse(ctx, m.ProjectId.ValueString(),
                                                  m.ClientVpnEndpointId.ValueString(), m.Id.ValueString());
  }
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.netadmin->DeleteClientVpnRouteWithResponse(ctx, m.ProjectId.ValueString(),
                                                     m.ClientVpnEndpointId.ValueString(), m.Id.ValueString());
  }
  static constexpr auto Sync = syncRoute;
};

// What both children share beside the frame: the parent and the identifier
// in the import, the identifier alias refused when planned, the create's
// answer stored as it comes (202) and no change in place.
template <class Kind>
struct childShape : Kind {
  using Model = typename Kind::Model;
  static constexpr std::array kImportParts = {"client_vpn_endpoint_id", "id"};
  static void PlanRules(const base::Context&, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
    refuseForeignAlias(req, resp, Kind::kAlias, Kind::kNoun);
  }

  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {
    using Answer = typename decltype(Kind::Post(t, ctx, m, {}))::value_type;
    return createAsAnswered(
        t, Kind::kNoun, [&](const gen::RequestEditorFn& editor) { return Kind::Post(t, ctx, m, editor); },
        &Answer::JSON202);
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
  gen::AuthorizeClientVpnIngressRequest body;
  body.TargetCidr = m.TargetCidr.ValueString();
  if (auto type = SentIfNotEmpty(m.PrincipalType)) {
    body.PrincipalType = gen::AuthorizeClientVpnIngressRequestPrincipalType(*type);
  }
  body.PrincipalId = SentIfNotEmpty(m.PrincipalId);
  body.Description = SentIfNotEmpty(m.Description);
  return body;
}

void syncAuthzRule(ClientVpnAuthorizationRuleModel& m, const gen::ClientVpnAuthorizationRule& r) {
  m.Id = types::StringValue::Known(r.Id);
  m.AuthorizationRuleId = types::StringValue::Known(r.Id);
  m.ProjectId = types::StringValue::Known(r.ProjectId);
  m.ClientVpnEndpointId = types::StringValue::Known(r.ClientVpnEndpointId);
  m.TargetCidr = types::StringValue::Known(r.TargetCidr);
  m.PrincipalType = types::StringValue::Known(std::string(r.PrincipalType.Value()));
  // An empty text is not sent and comes back as none: a configured "" stays.
  m.PrincipalId = common::StringKeepingEmpty(m.PrincipalId, NonEmpty(r.PrincipalId));
  m.Description = common::StringKeepingEmpty(m.Description, NonEmpty(r.Description));
  m.CreatedBy = common::NullIfEmpty(r.CreatedBy);
}

void syncRoute(ClientVpnRouteModel& m, const gen::ClientVpnRoute& r) {
  m.Id = types::StringValue::Known(r.Id);
  m.RouteId = types::StringValue::Known(r.Id);
  m.ProjectId = types::StringValue::Known(r.ProjectId);
  m.ClientVpnEndpointId = types::StringValue::Known(r.ClientVpnEndpointId);
  m.DestinationCidr = types::StringValue::Known(r.DestinationCidr);
  m.TargetSubnetId = types::StringValue::Known(r.TargetSubnetId);
  m.CreatedBy = common::NullIfEmpty(r.CreatedBy);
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
