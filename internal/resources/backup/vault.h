// velmora_backup_vault: a project's backup vault. No call changes a vault:
// every input replaces it. The constructor is in backup.h.
#ifndef VELMORA_INTERNAL_RESOURCES_BACKUP_VAULT_H_
#define VELMORA_INTERNAL_RESOURCES_BACKUP_VAULT_H_

#include <tuple>

#include "api/gen/backup.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace backup {

struct backupVaultModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::MapValue Tags = tf::types::MapValue::Null(tf::types::StringType());

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &backupVaultModel::ID},
      tf::types::Field{"project_id", &backupVaultModel::ProjectID},
      tf::types::Field{"name", &backupVaultModel::Name},
      tf::types::Field{"display_name", &backupVaultModel::DisplayName},
      tf::types::Field{"tags", &backupVaultModel::Tags},
  };
};

tf::schema::Schema backupVaultSchema();

// The create body: the name; the display name when known; the tags when
// they hold an entry.
gen::CreateBackupVaultRequest buildBackupVaultCreateBody(const base::Context& ctx, const backupVaultModel& model,
                                                         tf::diag::Diagnostics& diags);

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_VAULT_H_
