// The one unit of the secrets resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/secrets/client_api.h"

#include <utility>

#include "api/gen/secrets.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace secrets {
namespace {

// Each override passes its arguments on in the same order and returns the generated client's
// result untouched, so status codes and missing bodies are for the caller to judge. The class is
// final and is built below, so a pure virtual added to clientAPI must get an override here or the
// unit stops compiling. The default for editors stands only on the base declarations; callers
// holding a clientAPI may leave it out.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  base::Result<gen::CreateSecretResponse> CreateSecretWithResponse(const base::Context& ctx, std::string_view project_id, const gen::SecretCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateSecretWithResponse(ctx, project_id, body, editors);
  }
  // Both ids are plain string views, so swapping them would still compile; keep project before
  // secret here and in the overrides below.
  base::Result<gen::GetSecretResponse> GetSecretWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, const Editors& editors) const override {
    return inner_->API.GetSecretWithResponse(ctx, project_id, secret_id, editors);
  }
  base::Result<gen::UpdateSecretResponse> UpdateSecretWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, const gen::SecretUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateSecretWithResponse(ctx, project_id, secret_id, body, editors);
  }
  // The params pointer goes through as it came, null included, with no check or copy made here.
  base::Result<gen::DeleteSecretResponse> DeleteSecretWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, const gen::DeleteSecretParams* params, const Editors& editors) const override {
    return inner_->API.DeleteSecretWithResponse(ctx, project_id, secret_id, params, editors);
  }
  base::Result<gen::PutSecretValueResponse> PutSecretValueWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, const gen::SecretValuePutRequest& body, const Editors& editors) const override {
    return inner_->API.PutSecretValueWithResponse(ctx, project_id, secret_id, body, editors);
  }
  base::Result<gen::GetSecretVersionResponse> GetSecretVersionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, std::string_view version_id, const Editors& editors) const override {
    return inner_->API.GetSecretVersionWithResponse(ctx, project_id, secret_id, version_id, editors);
  }
  // Three adjacent string views run from the outermost object inwards: project, secret, version.
  base::Result<gen::DeleteSecretVersionResponse> DeleteSecretVersionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, std::string_view version_id, const Editors& editors) const override {
    return inner_->API.DeleteSecretVersionWithResponse(ctx, project_id, secret_id, version_id, editors);
  }
  // Create and update of a rotation schedule both end up in this call, and it may run twice for
  // one change when the first answer cannot be read.
  base::Result<gen::PutSecretRotationResponse> PutSecretRotationWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, const gen::SecretRotationPutRequest& body, const Editors& editors) const override {
    return inner_->API.PutSecretRotationWithResponse(ctx, project_id, secret_id, body, editors);
  }
  base::Result<gen::GetSecretRotationResponse> GetSecretRotationWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, const Editors& editors) const override {
    return inner_->API.GetSecretRotationWithResponse(ctx, project_id, secret_id, editors);
  }
  base::Result<gen::DeleteSecretRotationResponse> DeleteSecretRotationWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view secret_id, const Editors& editors) const override {
    return inner_->API.DeleteSecretRotationWithResponse(ctx, project_id, secret_id, editors);
  }
};

}  // namespace

// The adapter class is local to this unit, so other units can obtain one only through this
// function, and they see it as a clientAPI. The caller's reference to the client is moved along
// rather than copied.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

// Supplies the area's own factory to the shared configure step, which leaves this function with no
// rules of its own.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace secrets
