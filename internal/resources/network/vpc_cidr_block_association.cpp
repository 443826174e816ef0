#include "internal/resources/network/vpc_cidr_block_association.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/route_table_association.h"
#include "internal/resources/network/schema_parts.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kVpcCidrBlockAssociationDescription =
    "Associates a secondary IPv4 CIDR block with a VPC (VLM-742). Subnets may carve from the primary or any "
    "associated secondary block; the implicit egress SNAT extends to the block while the VPC's IGW is enabled.";

struct vpcCidrBlockAssociationShape {
  using Model = vpcCidrBlockAssociationModel;
  static constexpr const char* kTypeSuffix = "_network_vpc_cidr_block_association";
  static schema::Schema Schema(const base::Context&) {
    schema::Schema s = schema_parts::WithDescription(kVpcCidrBlockAssociationDescription);
    s.attributes.emplace("id", schema_parts::ComputedID("Synthetic `<vpc_id>/<cidr_block>` identifier."));
    s.attributes.emplace("project_id", schema_parts::ProjectID("Parent project ID."));
    s.attributes.emplace("vpc_id",
                         schema_parts::RequiredReplacing(validators::ID("vpc"), "VPC to associate the block with."));
    s.attributes.emplace("cidr_block", schema_parts::RequiredReplacing(
                                           validators::IPv4CIDRShape(),
                                           "IPv4 CIDR block; must not overlap the VPC's or any peered VPC's blocks."));
    return s;
  }

  static constexpr const char* kDelete = "Disassociate VPC CIDR block";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    gen::AssociateVpcCidrBlockRequest body{.CidrBlock = m.CIDRBlock.ValueString()};
    return t.client.network->DisassociateVpcCidrBlockWithResponse(ctx, m.ProjectID.ValueString(), m.VPCID.ValueString(), body);
  }
  // A 409 (subnets still carved from the block) keeps the association.
  static bool Gone(int status) { return status == 200 || status == 404; }
};

class vpcCidrBlockAssociationResource final : public common::resourceFrame<vpcCidrBlockAssociationShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    vpcCidrBlockAssociationModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::AssociateVpcCidrBlockRequest body{.CidrBlock = model.CIDRBlock.ValueString()};
    auto answer = client->network->AssociateVpcCidrBlockWithResponse(ctx, model.ProjectID.ValueString(),
                                                                     model.VPCID.ValueString(), body);
    const auto* got = common::Record(*client, answer, "Associate VPC CIDR block", resp.diagnostics);
    if (!got) return;
    model.ID = types::StringValue::Known(associationID(model.VPCID.ValueString(), model.CIDRBlock.ValueString()));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    vpcCidrBlockAssociationModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->network->GetVPCWithResponse(ctx, model.ProjectID.ValueString(), model.VPCID.ValueString());
    const auto* got = common::ReadOrRemove(*client, answer, "Read VPC CIDR block association", resp);
    if (!got) return;
    if (!listHolds(got->SecondaryCidrBlocks, model.CIDRBlock.ValueString())) {
      resp.state.RemoveResource();
      return;
    }
    model.ID = types::StringValue::Known(associationID(model.VPCID.ValueString(), model.CIDRBlock.ValueString()));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError(
        "Internal",
        "velmora_network_vpc_cidr_block_association has no in-place updates; all changes force replacement");
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewVpcCidrBlockAssociationResource() {
  return std::make_unique<vpcCidrBlockAssociationResource>();
}

std::unique_ptr<resource::Resource> NewVpcCidrBlockAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<vpcCidrBlockAssociationResource>(std::move(client));
}

}  // namespace network
