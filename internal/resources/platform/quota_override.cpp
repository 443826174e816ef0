// velmora_quota_override: the operator's limit on one dimension for one
// project. The steps are the description's; these are its hooks.
#include <string>
#include <utility>

#include "base/text.h"
#include "codegen/generated/resource_quota_override_api.h"
#include "internal/resources/platform/quota_settings.h"

namespace platform {

namespace types = tf::types;

base::Result<std::pair<std::string, std::string>> parseQuotaOverrideImportID(std::string_view id) {
  const auto slash = id.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == id.size()) {
    return base::Fail("import ID must be <project-id>/<dimension>, got " + base::Quote(id));
  }
  return std::pair{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))};
}

void syncQuotaOverride(quotaOverrideModel& m, const gen::QuotaOverride& got, tf::diag::Diagnostics& diags) {
  resource_quota_override::Sync(m, got, diags);
  m.Id = types::StringValue::Known(m.ProjectId.ValueString() + "/" + got.Dimension);
}

}  // namespace platform
