#include "internal/resources/network/vpc.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_vpc_api.h"
#include "framework/log/logger.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/values.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

void syncVPCState(VpcModel& m, const gen::VPC& vpc, tf::diag::Diagnostics& diags) {
  resource_vpc::Sync(m, vpc, diags);
  m.OwnedBy = ownedByValue<resource_vpc::OwnedByValue>(vpc.OwnedBy, resource_vpc::NewOwnedByValueMust);
}

common::IdempotencyInputs vpcCreateIdempotency(const VpcModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_vpc/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, StringOrEmpty(m.CidrBlock), StringOrEmpty(m.Region)}),
  };
}

common::IdempotencyInputs vpcUpdateIdempotency(const VpcModel& m) {
  using velmoraclient::BoolToStr;
  using velmoraclient::StringOrEmpty;
  return {
      .scope = "velmora_vpc/update/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint(
          {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), BoolToStr(m.InternetGateway),
           BoolToStr(m.DnsHostnames), BoolToStr(m.DnsResolution), common::TagsFingerprint(m.Tags)}),
  };
}

namespace {

struct vpcShape : resource_vpc::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_vpc::VpcResourceSchema(ctx);
    s.attributes.at("cidr_block").options.validators.push_back(validators::CIDR(true));
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  static constexpr auto Sync = syncVPCState;

  static constexpr const char* kDelete = "Delete VPC";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const std::string project = m.ProjectId.ValueString();
    const std::string id = m.Id.ValueString();
    if (types::Known(m.InternetGateway) && m.InternetGateway.ValueBool()) {
      // Without the gateway the platform can take the VPC down; whatever this
      // answers, the delete below decides.
      gen::UpdateVPCRequest off;
      off.InternetGateway = false;
      auto switched = t.client.network->UpdateVPCWithResponse(ctx, project, id, nullptr, off);
      if (!switched && t.logger != nullptr) {
        t.logger->Warn("disabling the VPC internet gateway before delete failed; attempting the delete anyway",
                       {{"vpcId", id}, {"err", switched.error().Text()}});
      }
    }
    return common::DeletedAndGone(ctx, t, "VPC", id, common::kAcceptedTyped,
                                  t.client.network->DeleteVPCWithResponse(ctx, project, id, nullptr),
                                  [&](const base::Context& c) { return Get(t, c, m); });
  }
};

using vpcResource = common::resourceFrame<vpcShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewVPCResource() { return std::make_unique<vpcResource>(); }

std::unique_ptr<resource::Resource> NewVPCResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                          const velmoraclient::WaitClock& clock) {
  return std::make_unique<vpcResource>(std::move(client), clock);
}

}  // namespace network
