// The one unit of the backup resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/backup/client_api.h"

#include <utility>

#include "api/gen/backup.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace backup {
namespace {

// Every override passes its arguments on unchanged and hands back the client's result as it is, so
// any error or status is left for the calling resource to judge. The generated client is the API
// member of inner_, which comes from the base class. An operation added to clientAPI needs an
// override here too, or this class stays abstract and the make_shared below no longer compiles.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The overrides repeat no default for editors. Default arguments follow the static type, so a
  // caller holding a clientAPI still gets the empty set declared there.
  base::Result<gen::CreateBackupVaultResponse> CreateBackupVaultWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateBackupVaultRequest& body, const Editors& editors) const override {
    return inner_->API.CreateBackupVaultWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetBackupVaultResponse> GetBackupVaultWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vault_id, const Editors& editors) const override {
    return inner_->API.GetBackupVaultWithResponse(ctx, project_id, vault_id, editors);
  }
  base::Result<gen::DeleteBackupVaultResponse> DeleteBackupVaultWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vault_id, const Editors& editors) const override {
    return inner_->API.DeleteBackupVaultWithResponse(ctx, project_id, vault_id, editors);
  }
  base::Result<gen::CreateBackupPlanResponse> CreateBackupPlanWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateBackupPlanRequest& body, const Editors& editors) const override {
    return inner_->API.CreateBackupPlanWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetBackupPlanResponse> GetBackupPlanWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view plan_id, const Editors& editors) const override {
    return inner_->API.GetBackupPlanWithResponse(ctx, project_id, plan_id, editors);
  }
  // The project comes before the plan. Both are string views, so swapping them would still
  // compile.
  base::Result<gen::UpdateBackupPlanResponse> UpdateBackupPlanWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view plan_id, const gen::UpdateBackupPlanRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateBackupPlanWithResponse(ctx, project_id, plan_id, body, editors);
  }
  base::Result<gen::DeleteBackupPlanResponse> DeleteBackupPlanWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view plan_id, const Editors& editors) const override {
    return inner_->API.DeleteBackupPlanWithResponse(ctx, project_id, plan_id, editors);
  }
};

}  // namespace

// The adapter goes out as a pointer to const clientAPI, which is why the operations have to be
// const.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // NewClientAdapter is passed as the factory, so the shared code can build this area's adapter
  // without naming its type.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace backup
