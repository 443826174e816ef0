#include "internal/resources/backup/plan.h"

#include <string>
#include <utility>

#include "codegen/generated/resource_backup_plan_api.h"
#include "internal/resources/backup/values.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"

namespace backup {

gen::CreateBackupPlanRequest buildBackupPlanCreateBody(const base::Context&, const backupPlanModel& m,
                                                       tf::diag::Diagnostics& diags) {
  gen::CreateBackupPlanRequest body = resource_backup_plan::CreateBody(m, diags);
  if (auto volumes = stringListValue(m.VolumeIds); volumes && !volumes->empty()) body.VolumeIds = std::move(*volumes);
  return body;
}

gen::UpdateBackupPlanRequest buildBackupPlanUpdateBody(const base::Context& ctx, const backupPlanModel& m,
                                                       tf::diag::Diagnostics& diags) {
  gen::UpdateBackupPlanRequest body = resource_backup_plan::UpdateBody(m, diags);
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

common::CreatedObject<gen::BackupPlan> createPlan(const common::frameTools& t, const base::Context& ctx,
                                                  backupPlanModel& m, tf::diag::Diagnostics& diags) {
  const gen::CreateBackupPlanRequest body = buildBackupPlanCreateBody(ctx, m, diags);
  if (diags.HasError()) return common::CreatedObject<gen::BackupPlan>{};
  const std::string project = m.ProjectId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger, {.noun = "backup plan", .keyed = common::KeyChoice::kOwnRandom, .status = 201},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.backup->CreateBackupPlanWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateBackupPlanResponse::JSON201, common::kAsAnswered);
}

base::Result<gen::UpdateBackupPlanResponse> updatePlan(const common::frameTools& t, const base::Context& ctx,
                                                       const backupPlanModel& plan, const backupPlanModel& prior,
                                                       tf::diag::Diagnostics& diags) {
  const gen::UpdateBackupPlanRequest body = buildBackupPlanUpdateBody(ctx, plan, diags);
  if (diags.HasError()) return base::Fail("the plan's maps do not convert: nothing is sent");
  return t.client.backup->UpdateBackupPlanWithResponse(ctx, plan.ProjectId.ValueString(), prior.Id.ValueString(),
                                                       body);
}

}  // namespace backup
