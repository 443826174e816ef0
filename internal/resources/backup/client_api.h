// The backup resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every backup resource holds a
// clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/backup.gen.h, which defines their
// records. client_api.cpp is the one unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_BACKUP_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_BACKUP_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace backup {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Vaults.
  virtual base::Result<gen::CreateBackupVaultResponse> CreateBackupVaultWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateBackupVaultRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetBackupVaultResponse> GetBackupVaultWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view vault_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteBackupVaultResponse> DeleteBackupVaultWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view vault_id,
      const Editors& editors = {}) const = 0;
  // Plans.
  virtual base::Result<gen::CreateBackupPlanResponse> CreateBackupPlanWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateBackupPlanRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetBackupPlanResponse> GetBackupPlanWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view plan_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateBackupPlanResponse> UpdateBackupPlanWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view plan_id,
      const gen::UpdateBackupPlanRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteBackupPlanResponse> DeleteBackupPlanWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view plan_id,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every backup resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_CLIENT_API_H_
