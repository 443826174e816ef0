#include "internal/resources/network/nat_gateway.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_nat_gateway_api.h"
#include "framework/planmodifier/standard.h"
#include "internal/deprecated/deprecated.h"
#include "internal/resources/common/alias_replace.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr const char* kFloatingIPReplace =
    "If the floating IP that floating_ip_id or floating_ipid names changes, Terraform will destroy and recreate the "
    "resource; moving it from one name to the other changes nothing.";

}  // namespace

types::StringValue resolveNATFloatingIP(const NatGatewayModel& m, tf::diag::Diagnostics& diags) {
  return deprecated::Resolve(m.FloatingIpId, m.FloatingIpid, "floating_ip_id", true, "floating_ipid", diags,
                             deprecated::OldName::kMarkedDeprecated);
}

void syncNATGWState(NatGatewayModel& m, const gen::NATGateway& g, tf::diag::Diagnostics& diags) {
  resource_nat_gateway::Sync(m, g, diags);
  // A configuration that names the floating IP only under the old name
  // plans floating_ip_id null; writing it would fail the apply.
  const bool old_name_only = m.FloatingIpId.IsNull() && !m.FloatingIpid.IsNull();
  if (!old_name_only) m.FloatingIpId = types::StringValue::Known(g.FloatingIPId);
  if (m.FloatingIpid.IsUnknown()) {
    m.FloatingIpid = types::StringValue();
  } else if (!m.FloatingIpid.IsNull()) {
    m.FloatingIpid = types::StringValue::Known(g.FloatingIPId);
  }
}

common::IdempotencyInputs natCreateIdempotency(const NatGatewayModel& m, const std::string& floating_ip) {
  using velmoraclient::StringOrEmpty;
  const std::string vpc = StringOrEmpty(m.VpcId);
  const std::string subnet = StringOrEmpty(m.SubnetId);
  return {
      .scope = "velmora_nat_gateway/" + StringOrEmpty(m.ProjectId) + "/" + vpc + "/" + subnet,
      .fingerprint = velmoraclient::Fingerprint({vpc, subnet, floating_ip, StringOrEmpty(m.Region),
                                                 StringOrEmpty(m.AvailabilityZone), common::TagsFingerprint(m.Tags)}),
  };
}

namespace {

struct natGatewayShape : resource_nat_gateway::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_nat_gateway::NatGatewayResourceSchema(ctx);
    // What counts for the floating IP is the value either name resolves to.
    for (const char* name : {"floating_ip_id", "floating_ipid"}) {
      s.attributes.at(name).options.plan_modifiers = {
          common::floatingIPPoolReplace("floating_ip_id", "floating_ipid", kFloatingIPReplace)};
    }
    return s;
  }

  static constexpr auto Sync = syncNATGWState;

  static constexpr const char* kCreate = "Create NAT gateway";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::NATGateway> Create(const common::frameTools& t, const base::Context& ctx,
                                                       Model& m, tf::diag::Diagnostics& diags) {
    const types::StringValue fip = resolveNATFloatingIP(m, diags);
    if (diags.HasError()) return {};
    gen::CreateNATGatewayRequest body = resource_nat_gateway::CreateBody(m, diags);
    body.FloatingIPId = fip.ValueString();
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return createAwaited(
        t, ctx, "velmora_nat_gateway create", natCreateIdempotency(m, fip.ValueString()),
        velmoraclient::waits::kNATGateway,
        [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateNATGatewayWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateNATGatewayResponse::JSON202,
        [&](const base::Context& c, const std::string& id) {
          return t.client.network->GetNATGatewayWithResponse(c, project, id);
        });
  }
};

class natGatewayResource final : public common::resourceFrame<natGatewayShape> {
 public:
  using resourceFrame::resourceFrame;

  // What is left to change in place is the spelling of the floating IP,
  // which the platform never sees: the plan is the new state.
  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    NatGatewayModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewNATGatewayResource() { return std::make_unique<natGatewayResource>(); }

std::unique_ptr<resource::Resource> NewNATGatewayResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                 const velmoraclient::WaitClock& clock) {
  return std::make_unique<natGatewayResource>(std::move(client), clock);
}

}  // namespace network
