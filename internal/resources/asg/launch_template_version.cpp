/*
 * Runs the generated sync first; if `diags` then holds an error, even one from before the call,
 * sets the id directly.
 */
#include "internal/resources/asg/launch_template_version.h"

#include "codegen/generated/resource_asg_launch_template_version_api.h"
#include "internal/resources/asg/frame.h"

namespace asg {

namespace types = tf::types;

void syncCreatedVersion(versionModel& m, const gen::LaunchTemplateVersion& got, tf::diag::Diagnostics& diags) {
  resource_asg_launch_template_version::Sync(m, got, diags);
  if (diags.HasError()) m.Id = types::StringValue::Known(got.Id);
}

}  // namespace asg
