// velmora_db_instance: its copy, the update comparison and the test of pending
// modifications (the planned values they keep are the update's).
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "codegen/generated/resource_db_instance_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/version_values.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"

namespace db {

void syncInstance(instanceModel& m, const gen::DBInstance& record, tf::diag::Diagnostics& diags) {
  const tf::types::StringValue held = m.EngineVersion;
  resource_db_instance::Sync(m, record, diags);
  m.EngineVersion = common::HeldMetByAnswer(held, record.EngineVersion);
}

instanceUpdate buildInstanceUpdate(const base::Context& ctx, const instanceModel& plan, const instanceModel& prior,
                                   tf::diag::Diagnostics& diags) {
  // The scalars a plan changes are the description's (an unknown planned
  // value is the platform's to decide); the engine version, the lists,
  // compared in order, and the tags are compared here.
  instanceUpdate u{.body = resource_db_instance::UpdateBody(plan, prior, diags)};
  gen::DBInstanceUpdateRequest& b = u.body;
  u.changed = !(b == gen::DBInstanceUpdateRequest{});

  // The engine version: a minor of the running major is sent; another major
  // is a blue/green deployment's job.
  const std::string p = velmoraclient::StringOrEmpty(plan.EngineVersion);
  const std::string s = velmoraclient::StringOrEmpty(prior.EngineVersion);
  const std::string a = velmoraclient::StringOrEmpty(prior.EngineVersionActual);
  if (!plan.EngineVersion.IsUnknown() && p != s) {
    if (majorOf(p) == majorOf(a)) {
      if (p.find('.') != std::string::npos && p != a) {
        b.EngineVersion = p;
        u.changed = true;
      }
    } else {
      u.major_change = true;
      diags.AddAttributeWarning(
          tf::tftypes::AttributePath().WithAttributeName("engine_version"),
          "A major version change needs a blue/green deployment",
          "the instance runs " + a + "; " + p +
              " is not applied by this resource — add a velmora_db_blue_green_deployment with "
              "target.engine_version = " +
              base::Quote(majorOf(p)) + " and switchover = true (engine_version_actual shows what runs)");
    }
  }

  if (!plan.VpcSecurityGroupIds.IsUnknown() && !(plan.VpcSecurityGroupIds == prior.VpcSecurityGroupIds)) {
    u.changed = true;
    b.VpcSecurityGroupIds = listStrings(ctx, plan.VpcSecurityGroupIds, diags).value_or(gen::List<std::string>::Empty());
  }
  if (knownList(plan.Extensions) && !(plan.Extensions == prior.Extensions)) {
    u.changed = true;
    b.Extensions = listStrings(ctx, plan.Extensions, diags).value_or(gen::List<std::string>::Empty());
  }
  if (!plan.Tags.IsUnknown() && !(plan.Tags == prior.Tags)) {
    u.changed = true;
    b.Tags = mapStrings(ctx, plan.Tags, diags).value_or(gen::Tags::Empty());
  }
  return u;
}

bool hasPending(const gen::DBInstance& r) {
  return r.PendingModifiedValues.IsObject() && !r.PendingModifiedValues.AsObject().empty();
}

}  // namespace db
