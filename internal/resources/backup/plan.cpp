#include "internal/resources/backup/plan.h"

#include <utility>

#include "codegen/generated/resource_backup_plan_api.h"
#include "internal/resources/backup/values.h"
#include "internal/resources/common/model_values.h"

namespace backup {

gen::CreateBackupPlanRequest buildBackupPlanCreateBody(const backupPlanModel& m, tf::diag::Diagnostics& diags) {
  gen::CreateBackupPlanRequest body = resource_backup_plan::CreateBody(m, diags);
  if (auto volumes = stringListValue(m.VolumeIds); volumes && !volumes->empty()) body.VolumeIds = std::move(*volumes);
  return body;
}

gen::UpdateBackupPlanRequest buildBackupPlanUpdateBody(const backupPlanModel& m, tf::diag::Diagnostics& diags) {
  gen::UpdateBackupPlanRequest body = resource_backup_plan::UpdateBody(m, diags);
  // A map's conversion looks at no context.
  const base::Context ctx = base::Context::Background();
  // The platform reads a null volumeIds as "unchanged": a removed list is
  // sent empty, as a removed selector or tag map is.
  body.VolumeIds = stringListValue(m.VolumeIds).value_or(gen::List<std::string>::Empty());
  body.TagSelector = mapValue(ctx, m.TagSelector, diags).value_or(gen::Map<std::string>::Empty());
  body.Tags = mapValue(ctx, m.Tags, diags).value_or(gen::Tags::Empty());
  return body;
}

void planAPIToModel(const base::Context& ctx, const gen::BackupPlan& p, backupPlanModel& m,
                    tf::diag::Diagnostics& diags) {
  resource_backup_plan::Sync(m, p, diags);
  m.VolumeIds = listToState(ctx, p.VolumeIds, diags, m.VolumeIds);
}

void syncPlan(const base::Context& ctx, backupPlanModel& m, const gen::BackupPlan& r, tf::diag::Diagnostics& diags) {
  planAPIToModel(ctx, r, m, diags);
}

}  // namespace backup
