#include "internal/resources/asg/launch_template_version.h"

#include "codegen/generated/resource_asg_launch_template_version_api.h"
#include "internal/resources/asg/frame.h"

namespace asg {

namespace types = tf::types;

void syncCreatedVersion(versionModel& m, const gen::LaunchTemplateVersion& got, tf::diag::Diagnostics& diags) {
  resource_asg_launch_template_version::Sync(m, got, diags);
  if (diags.HasError()) m.Id = types::StringValue::Known(got.Id);
}

base::Result<gen::GetLaunchTemplateVersionResponse> refuseVersionUpdate(const common::frameTools&,
                                                                        const base::Context&, const versionModel&,
                                                                        const versionModel&,
                                                                        tf::diag::Diagnostics& diags) {
  diags.AddError("Update launch template version", "versions are immutable; this is a provider bug");
  return base::Fail("versions are immutable");
}

}  // namespace asg
