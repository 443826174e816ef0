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

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_VAULT_H_
