// velmora_backup_plan: a project's scheduled backup plan. The name, the vault
// and the project replace it; everything else changes in place. The
// resource is the generated unit (resource_backup_plan::NewResource); these
// are its hooks and what they are made of.
#ifndef VELMORA_INTERNAL_RESOURCES_BACKUP_PLAN_H_
#define VELMORA_INTERNAL_RESOURCES_BACKUP_PLAN_H_

#include "api/gen/backup.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_backup_plan.h"
#include "framework/diag/diagnostics.h"

namespace backup {

using backupPlanModel = resource_backup_plan::BackupPlanModel;

// The create body: the generated one (name, schedule and retention always;
// display name, vault and enabled when known; selector and tags when they
// hold an entry), and the volumes when they hold an entry.
gen::CreateBackupPlanRequest buildBackupPlanCreateBody(const backupPlanModel& model, tf::diag::Diagnostics& diags);
// The update body: the generated one (the display name, schedule, retention
// and enabled when known), and volumes, selector and tags always, an unset
// one as [] or {} so that removing it from the configuration clears it.
gen::UpdateBackupPlanRequest buildBackupPlanUpdateBody(const backupPlanModel& model, tf::diag::Diagnostics& diags);

// Copies the platform's record into `model` (the generated copy, then the
// volumes), whose current values (the plan or the prior state) decide
// between null and empty collections.
void planAPIToModel(const base::Context& ctx, const gen::BackupPlan& plan, backupPlanModel& model,
                    tf::diag::Diagnostics& diags);

// The frame's hook of the copy above, in the frame's order.
void syncPlan(const base::Context& ctx, backupPlanModel& m, const gen::BackupPlan& r, tf::diag::Diagnostics& diags);

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_PLAN_H_
