// velmora_backup_vault: a project's backup vault. No call changes a vault:
// every input replaces it. The constructor is in backup.h.
#ifndef VELMORA_INTERNAL_RESOURCES_BACKUP_VAULT_H_
#define VELMORA_INTERNAL_RESOURCES_BACKUP_VAULT_H_

#include "api/gen/backup.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_backup_vault.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"

namespace backup {

using backupVaultModel = resource_backup_vault::BackupVaultModel;

tf::schema::Schema backupVaultSchema();

// The create body: the name; the display name when known; the tags when
// they hold an entry.
gen::CreateBackupVaultRequest buildBackupVaultCreateBody(const base::Context& ctx, const backupVaultModel& model,
                                                         tf::diag::Diagnostics& diags);

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_VAULT_H_
