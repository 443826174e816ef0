/*
 * Carries a NAT gateway through validation, creation and state writing while its floating IP may
 * be given under either of two attribute names. Validation and creation share one resolver, so
 * both judge the two names by the same rule. Creation then puts the resolved ID in both the
 * request body and the idempotency fingerprint, and waits for the gateway to become available.
 * Writing state looks at which names the model holds before it copies the platform's answer back.
 */
#include "internal/resources/network/nat_gateway.h"

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_nat_gateway_api.h"
#include "internal/deprecated/deprecated.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace types = tf::types;

types::StringValue resolveNATFloatingIP(const NatGatewayModel& m, tf::diag::Diagnostics& diags) {
  return deprecated::Resolve(m.FloatingIpId, m.FloatingIpid, "floating_ip_id", true, "floating_ipid", diags);
}

void validateNATFloatingIP(const NatGatewayModel& config, tf::diag::Diagnostics& diags) {
  // A null name still goes on to the resolver; only an unknown one, which may yet turn out to
  // match or conflict, ends the check early.
  if (config.FloatingIpId.IsUnknown() || config.FloatingIpid.IsUnknown()) return;
  // Resolving into a separate list lets the loop pass on errors and drop warnings, which the
  // caller's list would otherwise receive too.
  tf::diag::Diagnostics resolved;
  (void)resolveNATFloatingIP(config, resolved);
  for (const tf::diag::Diagnostic& d : resolved) {
    if (d.severity == tf::diag::Severity::kError) diags.Add(d);
  }
}

void syncNATGWState(NatGatewayModel& m, const gen::NATGateway& g, tf::diag::Diagnostics& diags) {
  resource_nat_gateway::Sync(m, g, diags);
  // A configuration that names the floating IP only under the old name
  // plans floating_ip_id null; writing it would fail the apply.
  const bool old_name_only = m.FloatingIpId.IsNull() && !m.FloatingIpid.IsNull();
  if (!old_name_only) m.FloatingIpId = types::StringValue::Known(g.FloatingIPId);
  // An unknown name must end as null, because state after an apply may hold no unknown values. A
  // null one stays null, and only a known one takes the answer.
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

common::CreatedObject<gen::NATGateway> createNATGateway(const common::frameTools& t, const base::Context& ctx,
                                                        NatGatewayModel& m, tf::diag::Diagnostics& diags) {
  const types::StringValue fip = resolveNATFloatingIP(m, diags);
  if (diags.HasError()) return {};
  gen::CreateNATGatewayRequest body = resource_nat_gateway::CreateBody(m, diags);
  // Set from the resolver so that the request names the floating IP even when the model holds it
  // under floating_ipid alone.
  body.FloatingIPId = fip.ValueString();
  if (diags.HasError()) return {};
  const std::string project = m.ProjectId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger,
      common::AwaitedCreateCall("velmora_nat_gateway create", natCreateIdempotency(m, fip.ValueString()),
                                velmoraclient::waits::kNATGateway.Kind),
      [&](const gen::RequestEditorFn& editor) {
        return t.client.network->CreateNATGatewayWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateNATGatewayResponse::JSON202, [&](const gen::NATGateway& made) {
        return resource_nat_gateway::AwaitAvailable(t, ctx, project, made.Id, velmoraclient::waits::kNATGateway);
      });
}

}  // namespace network
