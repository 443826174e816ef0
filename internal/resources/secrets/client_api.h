// The secrets resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every resource of the area holds a
// clientAPI as its `client`, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/secrets.gen.h for the records. The
// adapter over the generated ClientWithResponses (client_api.cpp) is the one
// unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace secrets {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Secrets.
  virtual base::Result<gen::CreateSecretResponse> CreateSecretWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           const gen::SecretCreateRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSecretResponse> GetSecretWithResponse(const base::Context& ctx,
                                                                     std::string_view project_id,
                                                                     std::string_view secret_id,
                                                                     const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateSecretResponse> UpdateSecretWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view secret_id,
                                                                           const gen::SecretUpdateRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteSecretResponse> DeleteSecretWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view secret_id,
                                                                           const gen::DeleteSecretParams* params,
                                                                           const Editors& editors = {}) const = 0;

  // Versions.
  virtual base::Result<gen::PutSecretValueResponse> PutSecretValueWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view secret_id,
      const gen::SecretValuePutRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSecretVersionResponse> GetSecretVersionWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view secret_id,
      std::string_view version_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteSecretVersionResponse> DeleteSecretVersionWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view secret_id,
      std::string_view version_id, const Editors& editors = {}) const = 0;

  // The rotation schedule.
  virtual base::Result<gen::PutSecretRotationResponse> PutSecretRotationWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view secret_id,
      const gen::SecretRotationPutRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSecretRotationResponse> GetSecretRotationWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view secret_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteSecretRotationResponse> DeleteSecretRotationWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view secret_id,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every secrets resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_CLIENT_API_H_
