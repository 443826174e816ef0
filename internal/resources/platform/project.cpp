#include <string>

#include "codegen/generated/resource_project_api.h"
#include "internal/resources/platform/default_vpc.h"
#include "internal/resources/platform/platform.h"
#include "internal/velmoraclient/idempotency.h"

namespace platform {

namespace types = tf::types;
using resource_project::ProjectModel;
using velmoraclient::StringOrEmpty;

void syncCreatedProject(const base::Context&, ProjectModel& m, const gen::Project& project,
                        tf::diag::Diagnostics& diags) {
  // Left out of the configuration, the platform builds the default VPC.
  if (m.DefaultVpc.IsUnknown()) m.DefaultVpc = types::BoolValue::Known(true);
  resource_project::Sync(m, project, diags);
}

void readProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx, ProjectModel& m,
                           tf::diag::Diagnostics& diags) {
  ReadDefaultVPC(ctx, t.client, StringOrEmpty(m.Id), m.DefaultVpc, "Read project", diags);
}

void askProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx, const ProjectModel& plan,
                          const ProjectModel& prior, tf::diag::Diagnostics& diags) {
  // The project update carries no default VPC; the network API asks for
  // one. Asked first, a failed update leaves the state as it was, and the
  // next read finds the VPC the platform builds.
  const bool asks_default_vpc = types::Known(plan.DefaultVpc) && plan.DefaultVpc.ValueBool() &&
                                !(types::Known(prior.DefaultVpc) && prior.DefaultVpc.ValueBool());
  if (asks_default_vpc) RequestDefaultVPC(ctx, t.client, StringOrEmpty(plan.Id), "Update project", diags);
}

void syncUpdatedProject(ProjectModel& m, const gen::Project& project, tf::diag::Diagnostics& diags) {
  // Left unknown by the plan only while the state held none.
  if (m.DefaultVpc.IsUnknown()) m.DefaultVpc = types::BoolValue::Null();
  resource_project::Sync(m, project, diags);
}

}  // namespace platform
