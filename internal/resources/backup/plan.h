// velmora_backup_plan: a project's scheduled backup plan. The name, the vault
// and the project replace it; everything else changes in place. The
// constructor is in backup.h.
#ifndef VELMORA_INTERNAL_RESOURCES_BACKUP_PLAN_H_
#define VELMORA_INTERNAL_RESOURCES_BACKUP_PLAN_H_

#include <tuple>

#include "api/gen/backup.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace backup {

struct backupPlanModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue VaultID;
  tf::types::StringValue ScheduleCron;
  tf::types::Int64Value RetentionCount;
  tf::types::BoolValue Enabled;
  tf::types::ListValue VolumeIDs = tf::types::ListValue::Null(tf::types::StringType());
  tf::types::MapValue TagSelector = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::MapValue Tags = tf::types::MapValue::Null(tf::types::StringType());

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &backupPlanModel::ID},
      tf::types::Field{"project_id", &backupPlanModel::ProjectID},
      tf::types::Field{"name", &backupPlanModel::Name},
      tf::types::Field{"display_name", &backupPlanModel::DisplayName},
      tf::types::Field{"vault_id", &backupPlanModel::VaultID},
      tf::types::Field{"schedule_cron", &backupPlanModel::ScheduleCron},
      tf::types::Field{"retention_count", &backupPlanModel::RetentionCount},
      tf::types::Field{"enabled", &backupPlanModel::Enabled},
      tf::types::Field{"volume_ids", &backupPlanModel::VolumeIDs},
      tf::types::Field{"tag_selector", &backupPlanModel::TagSelector},
      tf::types::Field{"tags", &backupPlanModel::Tags},
  };
};

tf::schema::Schema backupPlanSchema();

// The create body: name, schedule and retention always; display name, vault
// and enabled when known; volumes, selector and tags when they hold an entry.
gen::CreateBackupPlanRequest buildBackupPlanCreateBody(const base::Context& ctx, const backupPlanModel& model,
                                                       tf::diag::Diagnostics& diags);
// The update body: the display name when known; schedule, retention and
// enabled always; volumes, selector and tags always, an unset one as [] or
// {} so that removing it from the configuration clears it.
gen::UpdateBackupPlanRequest buildBackupPlanUpdateBody(const base::Context& ctx, const backupPlanModel& model,
                                                       tf::diag::Diagnostics& diags);

// Copies the platform's record into `model`, whose current values (the plan
// or the prior state) decide between null and empty collections.
void planAPIToModel(const base::Context& ctx, const gen::BackupPlan& plan, backupPlanModel& model,
                    tf::diag::Diagnostics& diags);

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_PLAN_H_
