/*
 * Manages a secondary CIDR block that exists only as an entry in its VPC's list. The shape struct
 * supplies the calls, texts and state rules, and common::resourceFrame turns it into the resource
 * that both factories return. Create and Delete send the block to the VPC's associate and
 * disassociate actions, while a read fetches the whole VPC and looks for the block. Creating and
 * reading both set the id through SyncCreated, so they agree on it.
 */
#include "internal/resources/network/vpc_cidr_block_association.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/route_table_association.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kVpcCidrBlockAssociationDescription =
    "Associates a secondary IPv4 CIDR block with a VPC (VLM-742). Subnets may carve from the primary or any "
    "associated secondary block; the implicit egress SNAT extends to the block while the VPC's IGW is enabled.";

// The frame takes this struct as a template argument and its static members are the hooks. They
// hold no state between calls: what they need arrives through the arguments.
struct vpcCidrBlockAssociationShape {
  using Model = vpcCidrBlockAssociationModel;
  static constexpr const char* kTypeSuffix = "_network_vpc_cidr_block_association";
  static schema::Schema Schema(const base::Context& ctx) {
    schema::Schema s = resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationResourceSchema(ctx);
    s.description = kVpcCidrBlockAssociationDescription;
    s.markdown_description = kVpcCidrBlockAssociationDescription;
    return s;
  }

  static constexpr const char* kDelete = "Disassociate VPC CIDR block";
  // The path names the VPC and the body names the block, both from the model; the association's
  // own id is not sent.
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    gen::AssociateVpcCidrBlockRequest body{.CidrBlock = m.CidrBlock.ValueString()};
    return t.client.network->DisassociateVpcCidrBlockWithResponse(ctx, m.ProjectId.ValueString(), m.VpcId.ValueString(), body);
  }
  // A 409 (subnets still carved from the block) keeps the association.
  static bool Gone(int status) { return status == 200 || status == 404; }

  static constexpr const char* kCreate = "Associate VPC CIDR block";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::VPC> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                tf::diag::Diagnostics&) {
    gen::AssociateVpcCidrBlockRequest body{.CidrBlock = m.CidrBlock.ValueString()};
    // The editor has to go out with the request, since createAsAnswered hands it in for the call.
    // JSON200 is the answer field that holds the VPC.
    return createAsAnswered(
        t, "VPC CIDR block association", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->AssociateVpcCidrBlockWithResponse(ctx, m.ProjectId.ValueString(),
                                                                     m.VpcId.ValueString(), body, {editor});
        },
        &gen::AssociateVpcCidrBlockResponse::JSON200);
  }
  static void SyncCreated(Model& m, const gen::VPC&) {
    m.Id = types::StringValue::Known(associationID(m.VpcId.ValueString(), m.CidrBlock.ValueString()));
  }

  static constexpr const char* kRead = "Read VPC CIDR block association";
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetVPCWithResponse(ctx, m.ProjectId.ValueString(), m.VpcId.ValueString());
  }
  // False means the VPC was read but does not list the block, so the association counts as gone
  // although the GET succeeded.
  static bool Found(Model& m, const gen::VPC& vpc) {
    if (!listHolds(vpc.SecondaryCidrBlocks, m.CidrBlock.ValueString())) return false;
    SyncCreated(m, vpc);
    return true;
  }

  static constexpr bool kImmutable = true;
  static constexpr const char* kImmutableText = common::kNoInPlaceUpdates;
};

using vpcCidrBlockAssociationResource = common::resourceFrame<vpcCidrBlockAssociationShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewVpcCidrBlockAssociationResource() {
  return std::make_unique<vpcCidrBlockAssociationResource>();
}

std::unique_ptr<resource::Resource> NewVpcCidrBlockAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<vpcCidrBlockAssociationResource>(std::move(client));
}

}  // namespace network
