// The one unit of the platform resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/platform/client_api.h"

#include <utility>

#include "api/gen/network.gen.h"
#include "api/gen/tenancy.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace platform {
namespace {

// Each override hands its arguments on unchanged and returns the generated client's result as it
// came. Nothing is retried and no status is judged here, so callers must look at both the error
// and the HTTP status. The default for `editors` is declared on clientAPI alone; default arguments
// follow the static type, so calls that leave it out have to go through that type.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  base::Result<gen::CreateOrganizationResponse> CreateOrganizationWithResponse(const base::Context& ctx, const gen::CreateOrganizationRequest& body, const Editors& editors) const override {
    return inner_->API.CreateOrganizationWithResponse(ctx, body, editors);
  }
  // The id is a view, here as in the other operations, so the caller's string must stay alive
  // until the call returns.
  base::Result<gen::GetOrganizationResponse> GetOrganizationWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors) const override {
    return inner_->API.GetOrganizationWithResponse(ctx, organization_id, editors);
  }
  base::Result<gen::UpdateOrganizationResponse> UpdateOrganizationWithResponse(const base::Context& ctx, std::string_view organization_id, const gen::UpdateOrganizationRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateOrganizationWithResponse(ctx, organization_id, body, editors);
  }
  base::Result<gen::DeleteOrganizationResponse> DeleteOrganizationWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors) const override {
    return inner_->API.DeleteOrganizationWithResponse(ctx, organization_id, editors);
  }
  // Only the create is addressed by organization; reading, updating and deleting a project take
  // the project's id alone.
  base::Result<gen::CreateProjectResponse> CreateProjectWithResponse(const base::Context& ctx, std::string_view organization_id, const gen::CreateProjectRequest& body, const Editors& editors) const override {
    return inner_->API.CreateProjectWithResponse(ctx, organization_id, body, editors);
  }
  base::Result<gen::GetProjectResponse> GetProjectWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors) const override {
    return inner_->API.GetProjectWithResponse(ctx, project_id, editors);
  }
  base::Result<gen::UpdateProjectResponse> UpdateProjectWithResponse(const base::Context& ctx, std::string_view project_id, const gen::UpdateProjectRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateProjectWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::DeleteProjectResponse> DeleteProjectWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors) const override {
    return inner_->API.DeleteProjectWithResponse(ctx, project_id, editors);
  }
  // This operation and the next belong to the network API. Their responses are returned by value
  // and need complete types, which is why network.gen.h is included beside tenancy.gen.h.
  base::Result<gen::CreateDefaultVPCResponse> CreateDefaultVPCWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors) const override {
    return inner_->API.CreateDefaultVPCWithResponse(ctx, project_id, editors);
  }
  base::Result<gen::GetProjectDefaultVPCResponse> GetProjectDefaultVPCWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors) const override {
    return inner_->API.GetProjectDefaultVPCWithResponse(ctx, project_id, editors);
  }
  // Takes no organization or project: the defaults hold for the whole install.
  base::Result<gen::ListQuotaDefaultsResponse> ListQuotaDefaultsWithResponse(const base::Context& ctx, const Editors& editors) const override {
    return inner_->API.ListQuotaDefaultsWithResponse(ctx, editors);
  }
  // `dimension` says which default is written; the value itself travels in the body.
  base::Result<gen::PutQuotaDefaultResponse> PutQuotaDefaultWithResponse(const base::Context& ctx, std::string_view dimension, const gen::PutQuotaDefaultRequest& body, const Editors& editors) const override {
    return inner_->API.PutQuotaDefaultWithResponse(ctx, dimension, body, editors);
  }
  base::Result<gen::GetQuotaEnforcementResponse> GetQuotaEnforcementWithResponse(const base::Context& ctx, const Editors& editors) const override {
    return inner_->API.GetQuotaEnforcementWithResponse(ctx, editors);
  }
  // The install-wide setting can be read and written but has no delete on this view, unlike the
  // per-service one below.
  base::Result<gen::PutQuotaEnforcementResponse> PutQuotaEnforcementWithResponse(const base::Context& ctx, const gen::PutQuotaEnforcementRequest& body, const Editors& editors) const override {
    return inner_->API.PutQuotaEnforcementWithResponse(ctx, body, editors);
  }
  // Uses the same request type as the install-wide write, so the `service` argument is all that
  // narrows it to one service.
  base::Result<gen::PutQuotaServiceEnforcementResponse> PutQuotaServiceEnforcementWithResponse(const base::Context& ctx, std::string_view service, const gen::PutQuotaEnforcementRequest& body, const Editors& editors) const override {
    return inner_->API.PutQuotaServiceEnforcementWithResponse(ctx, service, body, editors);
  }
  base::Result<gen::DeleteQuotaServiceEnforcementResponse> DeleteQuotaServiceEnforcementWithResponse(const base::Context& ctx, std::string_view service, const Editors& editors) const override {
    return inner_->API.DeleteQuotaServiceEnforcementWithResponse(ctx, service, editors);
  }
  // Lists the ceilings of a single organization; the writes and deletes below work on one
  // dimension at a time.
  base::Result<gen::ListOrganizationQuotaCeilingsResponse> ListOrganizationQuotaCeilingsWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors) const override {
    return inner_->API.ListOrganizationQuotaCeilingsWithResponse(ctx, organization_id, editors);
  }
  // Organization and dimension are both string views, so the compiler does not notice when they
  // are swapped; the order has to match the generated client's. PutQuotaOverrideRequest is also
  // the body of the project default, project allocation and project override writes, so the type
  // of the body does not tell which level is being set.
  base::Result<gen::PutOrganizationQuotaCeilingResponse> PutOrganizationQuotaCeilingWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors) const override {
    return inner_->API.PutOrganizationQuotaCeilingWithResponse(ctx, organization_id, dimension, body, editors);
  }
  base::Result<gen::DeleteOrganizationQuotaCeilingResponse> DeleteOrganizationQuotaCeilingWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const Editors& editors) const override {
    return inner_->API.DeleteOrganizationQuotaCeilingWithResponse(ctx, organization_id, dimension, editors);
  }
  // The view has no separate read for an organization's project defaults or for its allocations to
  // single projects.
  base::Result<gen::GetOrganizationQuotasResponse> GetOrganizationQuotasWithResponse(const base::Context& ctx, std::string_view organization_id, const Editors& editors) const override {
    return inner_->API.GetOrganizationQuotasWithResponse(ctx, organization_id, editors);
  }
  base::Result<gen::PutOrganizationProjectDefaultQuotaResponse> PutOrganizationProjectDefaultQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors) const override {
    return inner_->API.PutOrganizationProjectDefaultQuotaWithResponse(ctx, organization_id, dimension, body, editors);
  }
  // Takes the same arguments as the delete of a ceiling, so only the name and the response type
  // tell the two apart.
  base::Result<gen::DeleteOrganizationProjectDefaultQuotaResponse> DeleteOrganizationProjectDefaultQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view dimension, const Editors& editors) const override {
    return inner_->API.DeleteOrganizationProjectDefaultQuotaWithResponse(ctx, organization_id, dimension, editors);
  }
  // Three string views in a row, from the widest to the narrowest: organization, project,
  // dimension. Keep this order in the declaration, the override and the forwarded call, as a
  // mix-up would still compile.
  base::Result<gen::PutOrganizationProjectQuotaResponse> PutOrganizationProjectQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view project_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors) const override {
    return inner_->API.PutOrganizationProjectQuotaWithResponse(ctx, organization_id, project_id, dimension, body, editors);
  }
  base::Result<gen::DeleteOrganizationProjectQuotaResponse> DeleteOrganizationProjectQuotaWithResponse(const base::Context& ctx, std::string_view organization_id, std::string_view project_id, std::string_view dimension, const Editors& editors) const override {
    return inner_->API.DeleteOrganizationProjectQuotaWithResponse(ctx, organization_id, project_id, dimension, editors);
  }
  // Overrides are addressed by project alone, whereas the allocations above need the organization
  // as well.
  base::Result<gen::ListQuotaOverridesResponse> ListQuotaOverridesWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors) const override {
    return inner_->API.ListQuotaOverridesWithResponse(ctx, project_id, editors);
  }
  // The project id takes the place the organization id has in the ceiling write, with the same
  // body type, so passing the wrong kind of id is not caught at compile time.
  base::Result<gen::PutQuotaOverrideResponse> PutQuotaOverrideWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dimension, const gen::PutQuotaOverrideRequest& body, const Editors& editors) const override {
    return inner_->API.PutQuotaOverrideWithResponse(ctx, project_id, dimension, body, editors);
  }
  base::Result<gen::DeleteQuotaOverrideResponse> DeleteQuotaOverrideWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dimension, const Editors& editors) const override {
    return inner_->API.DeleteQuotaOverrideWithResponse(ctx, project_id, dimension, editors);
  }
  // A service is identified by a key record instead of plain strings, and the update below takes
  // the same key.
  base::Result<gen::GetServiceResponse> GetServiceWithResponse(const base::Context& ctx, const gen::ServiceKey& key, const Editors& editors) const override {
    return inner_->API.GetServiceWithResponse(ctx, key, editors);
  }
  // Services can be read and updated through this view, but neither created nor deleted.
  base::Result<gen::UpdateServiceResponse> UpdateServiceWithResponse(const base::Context& ctx, const gen::ServiceKey& key, const gen::UpdateServiceRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateServiceWithResponse(ctx, key, body, editors);
  }

};

}  // namespace

// The adapter class is local to this unit, so callers outside can get one only here, as a pointer
// to the interface. The shared pointer is taken by value and moved along, which hands the caller's
// share to the adapter without another reference count change.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // The common:: qualifier selects the shared step and not this function of the same name.
  // NewClientAdapter is passed as the factory, so the shared step can build this area's view
  // without knowing the adapter class.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace platform
