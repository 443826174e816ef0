#include "internal/resources/network/dhcp_options_association.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/values.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

bool holdsDhcpOptions(const std::optional<std::string>& held, std::string_view wanted) {
  return held.value_or("") == wanted;
}

namespace {

constexpr const char* kDhcpOptionsAssociationDescription =
    "Associates a DHCP option set with a VPC (VLM-741); every subnet's advertised options rewrite immediately "
    "(instances follow on lease renewal). Destroying the association resets the VPC to the built-in defaults.";

struct dhcpOptionsAssociationShape {
  using Model = dhcpOptionsAssociationModel;
  static constexpr const char* kTypeSuffix = "_network_dhcp_options_association";
  static schema::Schema Schema(const base::Context& ctx) {
    schema::Schema s = resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationResourceSchema(ctx);
    s.description = kDhcpOptionsAssociationDescription;
    s.markdown_description = kDhcpOptionsAssociationDescription;
    return s;
  }

  static constexpr const char* kCreate = "Associate DHCP options";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::VPC> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                tf::diag::Diagnostics&) {
    gen::AssociateVpcDhcpOptionsRequest body{.DhcpOptionsId = m.DhcpOptionsId.ValueString()};
    return createAsAnswered(
        t, "DHCP options association", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->AssociateVpcDhcpOptionsWithResponse(ctx, m.ProjectId.ValueString(),
                                                                       m.VpcId.ValueString(), body, {editor});
        },
        &gen::AssociateVpcDhcpOptionsResponse::JSON200);
  }
  static void SyncCreated(Model& m, const gen::VPC&) {
    m.Id = types::StringValue::Known(associationID(m.VpcId.ValueString(), m.DhcpOptionsId.ValueString()));
  }

  static constexpr const char* kRead = "Read DHCP options association";
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetVPCWithResponse(ctx, m.ProjectId.ValueString(), m.VpcId.ValueString());
  }
  static bool Found(Model& m, const gen::VPC& vpc) {
    if (!holdsDhcpOptions(vpc.DhcpOptionsId, m.DhcpOptionsId.ValueString())) return false;
    SyncCreated(m, vpc);
    return true;
  }

  static constexpr bool kImmutable = true;
  static constexpr const char* kImmutableText = common::kNoInPlaceUpdates;
};

class dhcpOptionsAssociationResource final : public common::resourceFrame<dhcpOptionsAssociationShape> {
 public:
  using resourceFrame::resourceFrame;

  // The VPC is reset only while it still holds this association's set: a
  // newer association (a replacement created first, or a second resource
  // over the VPC) keeps its own.
  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    dhcpOptionsAssociationModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string vpc = model.VpcId.ValueString();
    auto current = client->network->GetVPCWithResponse(ctx, project, vpc);
    if (!current) {
      resp.diagnostics.AddError("Reset DHCP options", current.error().Text());
      return;
    }
    if (current->StatusCode() == 404) return;
    if (!current->JSON200) {
      resp.diagnostics.AddError("Reset DHCP options", client->HTTPError(current->StatusCode(), current->Body).Text());
      return;
    }
    if (!holdsDhcpOptions(current->JSON200->DhcpOptionsId, model.DhcpOptionsId.ValueString())) return;
    gen::AssociateVpcDhcpOptionsRequest body{.DhcpOptionsId = std::string()};
    auto answer = client->network->AssociateVpcDhcpOptionsWithResponse(ctx, project, vpc, body);
    if (!answer) {
      resp.diagnostics.AddError("Reset DHCP options", answer.error().Text());
      return;
    }
    if (answer->JSON200 || answer->StatusCode() == 404) return;
    resp.diagnostics.AddError("Reset DHCP options", client->HTTPError(answer->StatusCode(), answer->Body).Text());
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewDhcpOptionsAssociationResource() {
  return std::make_unique<dhcpOptionsAssociationResource>();
}

std::unique_ptr<resource::Resource> NewDhcpOptionsAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<dhcpOptionsAssociationResource>(std::move(client));
}

}  // namespace network
