#include "internal/resources/network/client_vpn_target_network.h"

#include <string>
#include <utility>
#include <vector>

#include "api/gen/netadmin.api.gen.h"
#include "api/gen/netadmin.gen.h"
#include "framework/planmodifier/standard.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/resource_base.h"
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
constexpr const char* kImport = "Import client VPN target network";
constexpr const char* kDisassociate = "Disassociate client VPN target network";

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

class clientVpnTargetNetworkResource final : public resourceBase {
 public:
  using resourceBase::resourceBase;

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_client_vpn_target_network";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = TargetNetworkSchema();
  }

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

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    clientVpnTargetNetworkModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectID.ValueString();
    const std::string endpoint = model.ClientVpnEndpointID.ValueString();
    const std::string id = model.ID.ValueString();
    auto answer = client->netadmin->DisassociateClientVpnTargetNetworkWithResponse(ctx, project, endpoint, id);
    if (!answer) {
      resp.diagnostics.AddError(kDisassociate, answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    const bool accepted = status == 200 || status == 202 || status == 204;
    auto done = awaitDeleted(ctx, *client, *clock_, "client VPN target network association", id,
                             {status, accepted, answer->Body}, [&](const base::Context& c) {
                               return client->netadmin->GetClientVpnTargetNetworkAssociationWithResponse(c, project, endpoint, id);
                             });
    if (!done) resp.diagnostics.AddError(kDisassociate, done.error().Text());
  }

  // Taken as given: no white space trimmed, empty parts kept, no default
  // project.
  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    const std::vector<std::string> parts = SplitAll(req.id);
    if (parts.size() != 3) {
      resp.diagnostics.AddError(kImport, "import id must be <projectId>/<clientVpnEndpointId>/<associationId>");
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

}  // namespace

std::unique_ptr<resource::Resource> NewClientVpnTargetNetworkResource() {
  return std::make_unique<clientVpnTargetNetworkResource>();
}

std::unique_ptr<resource::Resource> NewClientVpnTargetNetworkResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<clientVpnTargetNetworkResource>(std::move(client), clock);
}

}  // namespace network
