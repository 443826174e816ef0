#include "internal/resources/network/client_vpn_children.h"

#include <optional>
#include <string>

#include "api/gen/netadmin.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/values.h"
#include "internal/velmoraclient/provider_data.h"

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

// What sets the two children apart.
struct authzRuleKind {
  using Model = ClientVpnAuthorizationRuleModel;
  static constexpr const char* kSuffix = "_client_vpn_authorization_rule";
  static constexpr const char* kAlias = "authorization_rule_id";
  static constexpr const char* kNoun = "authorization rule";
  static constexpr const char* kCreate = "Authorize Client VPN ingress";
  static constexpr const char* kRead = "Read Client VPN authorization rule";
  static constexpr const char* kDelete = "Revoke Client VPN ingress";
  static constexpr const char* kDescription =
      "Authorizes Client VPN clients to reach a destination CIDR (SPEC-036). Enforced server-side since VLM-939, so "
      "without at least one rule a connected client is denied everything. Immutable — changing the target or "
      "principal replaces the rule.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleResourceSchema(ctx);
  }
  static auto Create(const common::clientAPI& c, const base::Context& ctx, const Model& m) {
    return c.netadmin->AuthorizeClientVpnIngressWithResponse(ctx, m.ProjectId.ValueString(),
                                                             m.ClientVpnEndpointId.ValueString(),
                                                             authzRuleBody(m));
  }
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& m) {
    return c.netadmin->GetClientVpnAuthorizationRuleWithResponse(ctx, m.ProjectId.ValueString(),
                                                                 m.ClientVpnEndpointId.ValueString(),
                                                                 m.Id.ValueString());
  }
  static auto Delete(const common::clientAPI& c, const base::Context& ctx, const Model& m) {
    return c.netadmin->RevokeClientVpnIngressWithResponse(ctx, m.ProjectId.ValueString(),
                                                          m.ClientVpnEndpointId.ValueString(),
                                                          m.Id.ValueString());
  }
  static void Sync(Model& m, const gen::ClientVpnAuthorizationRule& r) { syncAuthzRule(m, r); }
};

struct routeKind {
  using Model = ClientVpnRouteModel;
  static constexpr const char* kSuffix = "_client_vpn_route";
  static constexpr const char* kAlias = "route_id";
  static constexpr const char* kNoun = "route";
  static constexpr const char* kCreate = "Create Client VPN route";
  static constexpr const char* kRead = "Read Client VPN route";
  static constexpr const char* kDelete = "Delete Client VPN route";
  static constexpr const char* kDescription =
      "A route pushed to Client VPN clients (SPEC-036), sending a destination CIDR through a target subnet. "
      "Associating a target network creates its own route automatically; declare this only for destinations beyond "
      "the associated subnet. Immutable — changing either CIDR replaces the route.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_client_vpn_route::ClientVpnRouteResourceSchema(ctx);
  }
  static auto Create(const common::clientAPI& c, const base::Context& ctx, const Model& m) {
    gen::CreateClientVpnRouteRequest body;
    body.DestinationCidr = m.DestinationCidr.ValueString();
    body.TargetSubnetId = m.TargetSubnetId.ValueString();
    return c.netadmin->CreateClientVpnRouteWithResponse(ctx, m.ProjectId.ValueString(),
                                                        m.ClientVpnEndpointId.ValueString(),
                                                        body);
  }
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& m) {
    return c.netadmin->GetClientVpnRouteWithResponse(ctx, m.ProjectId.ValueString(),
                                                     m.ClientVpnEndpointId.ValueString(),
                                                     m.Id.ValueString());
  }
  static auto Delete(const common::clientAPI& c, const base::Context& ctx, const Model& m) {
    return c.netadmin->DeleteClientVpnRouteWithResponse(ctx, m.ProjectId.ValueString(),
                                                        m.ClientVpnEndpointId.ValueString(),
                                                        m.Id.ValueString());
  }
  static void Sync(Model& m, const gen::ClientVpnRoute& r) { syncRoute(m, r); }
};

template <class Kind>
class childResource final : public resource::Resource,
                            public resource::ResourceWithImportState,
                            public resource::ResourceWithModifyPlan {
 public:
  using Model = typename Kind::Model;
  childResource() = default;
  explicit childResource(std::shared_ptr<const common::clientAPI> c) : client(std::move(c)) {}

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    auto [configured, ok] = configureFromProvider(req, resp);
    if (ok) client = std::move(configured);
  }

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + Kind::kSuffix;
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = Kind::Schema(ctx);
    resp.schema.markdown_description = Kind::kDescription;
  }

  void ModifyPlan(const base::Context&, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    refuseForeignAlias(req, resp, Kind::kAlias, Kind::kNoun);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = Kind::Create(*client, ctx, model);
    const auto* got = common::Record(*client, answer, &decltype(answer)::value_type::JSON202, Kind::kCreate,
                                     resp.diagnostics);
    if (!got) return;
    Kind::Sync(model, *got);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = Kind::Get(*client, ctx, model);
    const auto* got = common::ReadOrRemove(*client, answer, Kind::kRead, resp);
    if (!got) return;
    Kind::Sync(model, *got);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  // Every input replaces the child and the identifier alias can only repeat
  // the identifier, so nothing changes in place: the plan is the new state,
  // with what it left open (the identifier, the creator) as the state held
  // it.
  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    Model model;
    Model prior;
    resp.diagnostics.Append(req.plan.Get(model));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError()) return;
    common::UnknownsFromPrior(model, prior);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<Model>(
        req, resp, client, Kind::kDelete, [&](const Model& m) {
          return Kind::Delete(*client, ctx, m);
        });
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(),
                                  {"client_vpn_endpoint_id", "id"});
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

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
