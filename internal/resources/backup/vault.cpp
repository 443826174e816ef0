#include "internal/resources/backup/vault.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/backup.api.gen.h"
#include "codegen/generated/resource_backup_vault_api.h"
#include "internal/resources/backup/backup.h"
#include "internal/resources/backup/values.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"

namespace backup {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

struct backupVaultShape {
  using Model = backupVaultModel;
  static constexpr const char* kTypeSuffix = "_backup_vault";
  static constexpr auto Schema = resource_backup_vault::BackupVaultResourceSchema;

  static constexpr const char* kRead = "Read backup vault";
  static constexpr auto Sync = resource_backup_vault::Sync;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.backup->GetBackupVaultWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete backup vault";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.backup->DeleteBackupVaultWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }
  static constexpr auto Gone = common::GoneOrNoContent;

  static void Import(const base::Context& ctx, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importProjectScoped(ctx, req, resp, "velmora_backup_vault", "bv");
  }

  static constexpr const char* kCreate = "Create backup vault";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateBackupVaultRequest body = resource_backup_vault::CreateBody(m, diags);
    if (diags.HasError()) return common::CreatedObject<gen::BackupVault>{};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger, {.noun = "backup vault", .keyed = common::KeyChoice::kOwnRandom, .status = 201},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.backup->CreateBackupVaultWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateBackupVaultResponse::JSON201, common::kAsAnswered);
  }

  // No call changes a vault: every input replaces it.
  static constexpr bool kImmutable = true;
};

using backupVaultResource = common::resourceFrame<backupVaultShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewBackupVaultResource() { return std::make_unique<backupVaultResource>(); }

}  // namespace backup
