#include "internal/resources/network/client_vpn_target_network.h"

#include <string>
#include <utility>
#include <vector>

#include "api/gen/netadmin.api.gen.h"
#include "api/gen/netadmin.gen.h"
#include "framework/planmodifier/standard.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace planmodifier = tf::planmodifier;
namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kClientVpnTargetNetworkDescription =
    "Associates a subnet with a Client VPN endpoint (SPEC-036). At least one association is the precondition for "
    "the endpoint to reach `available`, and the API automatically adds an `associated`-origin route for the "
    "subnet's CIDR. The subnet must belong to the endpoint's VPC.";

schema::Attribute Text(schema::Options o, const char* markdown) {
  o.markdown_description = markdown;
  return schema::StringAttribute(std::move(o));
}

schema::Schema TargetNetworkSchema() {
  schema::Schema s;
  s.markdown_description = kClientVpnTargetNetworkDescription;
  schema::Options id{.computed = true};
  id.plan_modifiers = {planmodifier::UseStateForUnknown()};
  s.attributes.emplace("id", Text(id, "Association ID (`cvpnas-...`)."));
  schema::Options project{.optional = true, .computed = true};
  project.plan_modifiers = {planmodifier::UseStateForUnknown(), planmodifier::RequiresReplace()};
  project.validators = {validators::ProjectID()};
  s.attributes.emplace("project_id", Text(project, "Parent project ID."));
  schema::Options endpoint{.required = true};
  endpoint.plan_modifiers = {planmodifier::RequiresReplace()};
  endpoint.validators = {validators::ID("cvpn")};
  s.attributes.emplace("client_vpn_endpoint_id", Text(endpoint, "Client VPN endpoint to associate the subnet with."));
  schema::Options subnet{.required = true};
  subnet.plan_modifiers = {planmodifier::RequiresReplace()};
  subnet.validators = {validators::ID("subnet")};
  s.attributes.emplace("subnet_id", Text(subnet, "Subnet to associate. Must be in the endpoint's VPC."));
  s.attributes.emplace("state", Text({.computed = true},
                                     "`associating`, `associated`, `disassociating` or `disassociated`."));
  return s;
}

// The parts of `id` between the slashes, empty ones included.
std::vector<std::string> SplitAll(const std::string& id) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t slash = id.find('/', at);
    parts.push_back(id.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) return parts;
    at = slash + 1;
  }
}

struct clientVpnTargetNetworkShape {
  using Model = clientVpnTargetNetworkModel;
  static constexpr const char* kTypeSuffix = "_client_vpn_target_network";
  static schema::Schema Schema(const base::Context&) { return TargetNetworkSchema(); }

  static constexpr const char* kDelete = "Disassociate client VPN target network";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const std::string project = m.ProjectID.ValueString();
    const std::string endpoint = m.ClientVpnEndpointID.ValueString();
    const std::string id = m.ID.ValueString();
    return deletedAndGone(
        ctx, t, "client VPN target network association", id,
        [](const auto& a) { return a.StatusCode() == 200 || a.StatusCode() == 202 || a.StatusCode() == 204; },
        t.client.netadmin->DisassociateClientVpnTargetNetworkWithResponse(ctx, project, endpoint, id),
        [&](const base::Context& c) {
          return t.client.netadmin->GetClientVpnTargetNetworkAssociationWithResponse(c, project, endpoint, id);
        });
  }

  // Taken as given: no white space trimmed, empty parts kept, no default
  // project.
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    const std::vector<std::string> parts = SplitAll(req.id);
    if (parts.size() != 3) {
      resp.diagnostics.AddError("Import client VPN target network",
                                "import id must be <projectId>/<clientVpnEndpointId>/<associationId>");
      return;
    }
    const char* names[] = {"project_id", "client_vpn_endpoint_id", "id"};
    for (int i = 0; i < 3; ++i) {
      resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(names[i]),
                                                      types::StringValue::Known(parts[i])));
      if (resp.diagnostics.HasError()) return;
    }
  }
};

class clientVpnTargetNetworkResource final : public common::resourceFrame<clientVpnTargetNetworkShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    clientVpnTargetNetworkModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::AssociateClientVpnTargetNetworkRequest body;
    body.SubnetId = model.SubnetID.ValueString();
    auto answer = client->netadmin->AssociateClientVpnTargetNetworkWithResponse(ctx, model.ProjectID.ValueString(),
                                                                                model.ClientVpnEndpointID.ValueString(),
                                                                                body);
    constexpr const char* kAssociate = "Associate client VPN target network";
    const auto* got = common::Record(*client, answer, &gen::AssociateClientVpnTargetNetworkResponse::JSON202,
                                     kAssociate, resp.diagnostics);
    if (!got) return;
    model.ID = types::StringValue::Known(got->Id);
    model.State = types::StringValue::Known(std::string(got->State.Value()));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    clientVpnTargetNetworkModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->netadmin->GetClientVpnTargetNetworkAssociationWithResponse(
        ctx, model.ProjectID.ValueString(), model.ClientVpnEndpointID.ValueString(), model.ID.ValueString());
    constexpr const char* kRead = "Read client VPN target network";
    const auto* got = common::ReadOrRemove(*client, answer, kRead, resp);
    if (!got) return;
    const std::string state = got->State.Value();
    if (state == "disassociated") {
      resp.state.RemoveResource();
      return;
    }
    model.SubnetID = types::StringValue::Known(got->SubnetId);
    model.State = types::StringValue::Known(state);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError(
        "Internal", "velmora_client_vpn_target_network has no in-place updates; all changes force replacement");
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewClientVpnTargetNetworkResource() {
  return std::make_unique<clientVpnTargetNetworkResource>();
}

std::unique_ptr<resource::Resource> NewClientVpnTargetNetworkResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<clientVpnTargetNetworkResource>(std::move(client), clock);
}

}  // namespace network
