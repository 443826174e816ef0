/*
 * Defines the velmora_backup_vault resource: a shape takes its steps from
 * resource_backup_vault::Frame, replaces the import one, and common::resourceFrame turns it into
 * the resource that the factory returns.
 */
#include "internal/resources/backup/vault.h"

#include <memory>
#include <string_view>

#include "codegen/generated/resource_backup_vault_api.h"
#include "internal/resources/backup/backup.h"
#include "internal/resources/backup/values.h"
#include "internal/resources/common/resource_frame.h"

namespace backup {

namespace resource = tf::resource;

namespace {

// The vault's import identifier names its prefix; every other step is the
// description's.
struct backupVaultShape : resource_backup_vault::Frame {
  // The last argument is ignored, since the type name and prefix are fixed in the call.
  static void Import(const base::Context& ctx, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importProjectScoped(ctx, req, resp, "velmora_backup_vault", "bv");
  }
};

using backupVaultResource = common::resourceFrame<backupVaultShape>;

}  // namespace

// The caller owns the result and sees it just through the Resource interface.
std::unique_ptr<resource::Resource> NewBackupVaultResource() { return std::make_unique<backupVaultResource>(); }

}  // namespace backup
