// The platform resources' view of the provider's configured client: the
// tenancy operations they call (organizations, projects, quota settings and
// managed services), the default project and the error text of an
// unexpected response. Every platform resource holds a clientAPI, filled by
// Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/tenancy.gen.h for its records (and
// api/gen/network.gen.h for the project's default VPC). The
// adapter over the generated ClientWithResponses (client_api.cpp) is the one
// unit of the area that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace platform {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Organizations and projects.
  virtual base::Result<gen::CreateOrganizationResponse> CreateOrganizationWithResponse(const base::Context& ctx, const gen::CreateOrganizationRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetOrganizationResponse> GetOrganizationWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateOrganizationResponse> UpdateOrganizationWithResponse(const base::Context& ctx, std::string_view organization_id, const gen::UpdateOrganizationRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteOrganizationResponse> DeleteOrganizationWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateProjectResponse> CreateProjectWithResponse(const base::Context& ctx, std::string_view organization_id, const gen::CreateProjectRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetProjectResponse> GetProjectWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateProjectResponse> UpdateProjectWithResponse(const base::Context& ctx, std::string_view project_id, const gen::UpdateProjectRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteProjectResponse> DeleteProjectWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors = {}) const = 0;

  // A project's default VPC, which the network API keeps.
  virtual base::Result<gen::CreateDefaultVPCResponse> CreateDefaultVPCWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetProjectDefaultVPCResponse> GetProjectDefaultVPCWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors = {}) const = 0;

  // Install quota defaults and enforcement.
  virtual base::Result<gen::ListQuotaDefaultsResponse> ListQuotaDefaultsWithResponse(const base::Context& ctx, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutQuotaDefaultResponse> PutQuotaDefaultWithResponse(const base::Context& ctx, std::string_view dimension, const gen::PutQuotaDefaultRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetQuotaEnforcementResponse> GetQuotaEnforcementWithResponse(const base::Context& ctx, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutQuotaEnforcementResponse> PutQuotaEnforcementWithResponse(const base::Context& ctx, const gen::PutQuotaEnforcementRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutQuotaServiceEnforcementResponse> PutQuotaServiceEnforcementWithResponse(const base::Context& ctx, std::string_view service, const gen::PutQuotaEnforcementRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteQuotaServiceEnforcementResponse> DeleteQuotaServiceEnforcementWithResponse(const base::Context& ctx, std::string_view service, const Editors& editors = {}) const = 0;

  // Organization quotas: ceilings, project defaults and allocations.
  virtual base::Result<gen::ListOrganizationQuotaCeilingsResponse> ListOrganizationQuotaCeilingsWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutOrganizationQuotaCeilingResponse> PutOrganizationQuotaCeilingWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteOrganizationQuotaCeilingResponse> DeleteOrganizationQuotaCeilingWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetOrganizationQuotasResponse> GetOrganizationQuotasWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutOrganizationProjectDefaultQuotaResponse> PutOrganizationProjectDefaultQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteOrganizationProjectDefaultQuotaResponse> DeleteOrganizationProjectDefaultQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutOrganizationProjectQuotaResponse> PutOrganizationProjectQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view project_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteOrganizationProjectQuotaResponse> DeleteOrganizationProjectQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view project_id, std::string_view dimension, const Editors& editors = {}) const = 0;

  // Project quota overrides.
  virtual base::Result<gen::ListQuotaOverridesResponse> ListQuotaOverridesWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutQuotaOverrideResponse> PutQuotaOverrideWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteQuotaOverrideResponse> DeleteQuotaOverrideWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dimension, const Editors& editors = {}) const = 0;

  // Managed services.
  virtual base::Result<gen::GetServiceResponse> GetServiceWithResponse(const base::Context& ctx, const gen::ServiceKey& key, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateServiceResponse> UpdateServiceWithResponse(const base::Context& ctx, const gen::ServiceKey& key, const gen::UpdateServiceRequest& body, const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every platform resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_CLIENT_API_H_
