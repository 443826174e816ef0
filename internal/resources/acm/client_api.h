// The certificate area's view of the provider's configured client: the
// operations its resources call, the default project and the error text of
// an unexpected response. Every resource of the area holds a clientAPI,
// filled by Configure.
//
// Only the operations' names are seen here; a unit that calls one includes
// api/gen/loadbalancing.gen.h for the records. client_api.cpp is the one
// unit of the area that sees the whole generated client.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_CLIENT_API_H_

#include <memory>
#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace acm {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Certificates.
  virtual base::Result<gen::RequestAcmCertificateResponse> RequestAcmCertificateWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::AcmRequestCertificateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ImportAcmCertificateResponse> ImportAcmCertificateWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::AcmImportCertificateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetAcmCertificateResponse> GetAcmCertificateWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view certificate_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteAcmCertificateResponse> DeleteAcmCertificateWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view certificate_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListAcmCertificateAttachmentsResponse> ListAcmCertificateAttachmentsWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view certificate_id,
      const Editors& editors = {}) const = 0;

  // The install-wide ACME settings and front-door aliases, DNS credentials
  // and domain bindings.
  virtual base::Result<gen::GetAcmSettingsResponse> GetAcmSettingsWithResponse(
      const base::Context& ctx,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateAcmSettingsResponse> UpdateAcmSettingsWithResponse(
      const base::Context& ctx, const gen::UpdateAcmSettingsRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetFrontDoorAliasesResponse> GetFrontDoorAliasesWithResponse(
      const base::Context& ctx,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateFrontDoorAliasesResponse> UpdateFrontDoorAliasesWithResponse(
      const base::Context& ctx, const gen::UpdateFrontDoorAliasesRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateAcmDnsCredentialResponse> CreateAcmDnsCredentialWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::AcmCreateDnsCredentialRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetAcmDnsCredentialResponse> GetAcmDnsCredentialWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view credential_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::RotateAcmDnsCredentialTokenResponse> RotateAcmDnsCredentialTokenWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view credential_id, const gen::AcmRotateDnsCredentialTokenRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteAcmDnsCredentialResponse> DeleteAcmDnsCredentialWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view credential_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateAcmDomainResponse> CreateAcmDomainWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::AcmCreateDomainBindingRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetAcmDomainResponse> GetAcmDomainWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view domain_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::VerifyAcmDomainResponse> VerifyAcmDomainWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view domain_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteAcmDomainResponse> DeleteAcmDomainWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view domain_id,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// A view over a new Client of `endpoint` (a test platform), with `token`,
// `default_project`, the client's default options and at most
// `retry_max` attempts per call. Lets the area's tests reach a platform
// without parsing the whole generated client.
base::Result<std::shared_ptr<const clientAPI>> NewClientAdapterFor(const std::string& endpoint,
                                                                   const std::string& token,
                                                                   const std::string& default_project,
                                                                   int retry_max);

// Configure of every resource of the area: without provider
// data nothing happens; with the provider's Client, `client` becomes an
// adapter over it; other data adds "Internal" / "unexpected provider data
// type <T>" and leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

// The unexpected-response text: what the client's HTTPError gives for the
// status (0 without an HTTP response) and the raw body.
std::string problem(const clientAPI& client, int status, std::string_view body);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_CLIENT_API_H_
