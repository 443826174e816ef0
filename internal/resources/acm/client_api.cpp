// The one unit of the certificate area that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/acm/client_api.h"

#include <utility>

#include "api/gen/loadbalancing.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace acm {
namespace {

// Each override hands its arguments in the same order to the operation of the same name on
// inner_->API and returns the result untouched: errors and statuses are not interpreted here, that
// is the caller's part. The base's constructors are inherited, which is what lets NewClientAdapter
// build one straight from a shared client. An operation added to clientAPI needs its forward here
// too, or this class stays abstract and make_shared below stops compiling.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The default for editors stands only in clientAPI's declarations. Default arguments follow the
  // static type of the call, so callers that hold a clientAPI may leave editors out, while a call
  // on clientAdapter itself would have to pass them.
  base::Result<gen::RequestAcmCertificateResponse> RequestAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AcmRequestCertificateRequest& body, const Editors& editors) const override {
    return inner_->API.RequestAcmCertificateWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::ImportAcmCertificateResponse> ImportAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AcmImportCertificateRequest& body, const Editors& editors) const override {
    return inner_->API.ImportAcmCertificateWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetAcmCertificateResponse> GetAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view certificate_id, const Editors& editors) const override {
    return inner_->API.GetAcmCertificateWithResponse(ctx, project_id, certificate_id, editors);
  }
  // The project and the certificate id are both string_views, so swapping them still compiles; the
  // order here has to follow the interface, project first.
  base::Result<gen::DeleteAcmCertificateResponse> DeleteAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view certificate_id, const Editors& editors) const override {
    return inner_->API.DeleteAcmCertificateWithResponse(ctx, project_id, certificate_id, editors);
  }
  base::Result<gen::ListAcmCertificateAttachmentsResponse> ListAcmCertificateAttachmentsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view certificate_id, const Editors& editors) const override {
    return inner_->API.ListAcmCertificateAttachmentsWithResponse(ctx, project_id, certificate_id, editors);
  }
  // No project id is passed, here or in the three operations that follow: the settings and the
  // front-door aliases belong to the whole install, so an update reaches beyond one project.
  base::Result<gen::GetAcmSettingsResponse> GetAcmSettingsWithResponse(const base::Context& ctx, const Editors& editors) const override {
    return inner_->API.GetAcmSettingsWithResponse(ctx, editors);
  }
  base::Result<gen::UpdateAcmSettingsResponse> UpdateAcmSettingsWithResponse(const base::Context& ctx, const gen::UpdateAcmSettingsRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateAcmSettingsWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetFrontDoorAliasesResponse> GetFrontDoorAliasesWithResponse(const base::Context& ctx, const Editors& editors) const override {
    return inner_->API.GetFrontDoorAliasesWithResponse(ctx, editors);
  }
  base::Result<gen::UpdateFrontDoorAliasesResponse> UpdateFrontDoorAliasesWithResponse(const base::Context& ctx, const gen::UpdateFrontDoorAliasesRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateFrontDoorAliasesWithResponse(ctx, body, editors);
  }
  base::Result<gen::CreateAcmDnsCredentialResponse> CreateAcmDnsCredentialWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AcmCreateDnsCredentialRequest& body, const Editors& editors) const override {
    return inner_->API.CreateAcmDnsCredentialWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetAcmDnsCredentialResponse> GetAcmDnsCredentialWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view credential_id, const Editors& editors) const override {
    return inner_->API.GetAcmDnsCredentialWithResponse(ctx, project_id, credential_id, editors);
  }
  // The credential is named by its id and the body travels separately, so a rotation addresses the
  // existing credential instead of creating another as CreateAcmDnsCredentialWithResponse does.
  base::Result<gen::RotateAcmDnsCredentialTokenResponse> RotateAcmDnsCredentialTokenWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view credential_id, const gen::AcmRotateDnsCredentialTokenRequest& body, const Editors& editors) const override {
    return inner_->API.RotateAcmDnsCredentialTokenWithResponse(ctx, project_id, credential_id, body, editors);
  }
  base::Result<gen::DeleteAcmDnsCredentialResponse> DeleteAcmDnsCredentialWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view credential_id, const Editors& editors) const override {
    return inner_->API.DeleteAcmDnsCredentialWithResponse(ctx, project_id, credential_id, editors);
  }
  base::Result<gen::CreateAcmDomainResponse> CreateAcmDomainWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AcmCreateDomainBindingRequest& body, const Editors& editors) const override {
    return inner_->API.CreateAcmDomainWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetAcmDomainResponse> GetAcmDomainWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view domain_id, const Editors& editors) const override {
    return inner_->API.GetAcmDomainWithResponse(ctx, project_id, domain_id, editors);
  }
  // Verification sends no body: the project and the domain id are all the caller supplies.
  base::Result<gen::VerifyAcmDomainResponse> VerifyAcmDomainWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view domain_id, const Editors& editors) const override {
    return inner_->API.VerifyAcmDomainWithResponse(ctx, project_id, domain_id, editors);
  }
  base::Result<gen::DeleteAcmDomainResponse> DeleteAcmDomainWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view domain_id, const Editors& editors) const override {
    return inner_->API.DeleteAcmDomainWithResponse(ctx, project_id, domain_id, editors);
  }

};

}  // namespace

// The adapter takes over the caller's share of the client. It is returned as a pointer to const
// clientAPI, which hides the concrete class and suffices for callers because every operation is
// const.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

base::Result<std::shared_ptr<const clientAPI>> NewClientAdapterFor(const std::string& endpoint,
                                                                   const std::string& token,
                                                                   const std::string& default_project,
                                                                   int retry_max) {
  auto opts = velmoraclient::DefaultClientOptions();
  // Only the retry limit departs from the default options, so a test can set how persistent the
  // client is without restating the rest.
  opts.RetryMax = retry_max;
  auto built = velmoraclient::NewWithOptions(endpoint, token, "test", opts);
  // A client that could not be built goes back as the error it gave; this must come before *built
  // is read below, since dereferencing a result that holds an error is undefined.
  if (!built) return std::unexpected(built.error());
  // Held as a non-const Client for now, because the default project is set after construction.
  // Once NewClientAdapter has it, it is reachable only as const, so such changes belong between
  // these two steps.
  auto inner = std::make_shared<velmoraclient::Client>(std::move(*built));
  inner->DefaultProject = default_project;
  return NewClientAdapter(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // The shared routine does the checks on the provider data and gets NewClientAdapter as the
  // factory for this area's view, so the same steps can serve other areas with their own adapters.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

// The client words the error, and only its text is kept, so callers can put it straight into a
// diagnostic.
std::string problem(const clientAPI& client, int status, std::string_view body) {
  return client.HTTPError(status, body).Text();
}

}  // namespace acm
