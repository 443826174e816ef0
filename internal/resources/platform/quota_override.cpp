// velmora_quota_override: the operator's limit on one dimension for one
// project. The steps are the description's; these are its hooks.
#include <string>

#include "codegen/generated/resource_quota_override_api.h"
#include "internal/resources/platform/quota_settings.h"

namespace platform {

namespace types = tf::types;

void syncQuotaOverride(quotaOverrideModel& m, const gen::QuotaOverride& got, tf::diag::Diagnostics& diags) {
  resource_quota_override::Sync(m, got, diags);
  m.Id = types::StringValue::Known(m.ProjectId.ValueString() + "/" + got.Dimension);
}

}  // namespace platform
