// The one unit of the certificate area that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/acm/client_api.h"

#include <utility>

#include "api/gen/loadbalancing.gen.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/headers.h"

namespace acm {
namespace {

class clientAdapter final : public clientAPI {
 public:
  explicit clientAdapter(std::shared_ptr<const velmoraclient::Client> inner) : inner_(std::move(inner)) {}

  std::string DefaultProject() const override { return inner_->DefaultProject; }
  base::Error HTTPError(int status, std::string_view body) const override {
    return velmoraclient::HTTPErrorFromBody(status, body);
  }

  base::Result<gen::RequestAcmCertificateResponse> RequestAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AcmRequestCertificateRequest& body, const Editors& editors) const override {
    return inner_->API.RequestAcmCertificateWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::ImportAcmCertificateResponse> ImportAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AcmImportCertificateRequest& body, const Editors& editors) const override {
    return inner_->API.ImportAcmCertificateWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetAcmCertificateResponse> GetAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view certificate_id, const Editors& editors) const override {
    return inner_->API.GetAcmCertificateWithResponse(ctx, project_id, certificate_id, editors);
  }
  base::Result<gen::DeleteAcmCertificateResponse> DeleteAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view certificate_id, const Editors& editors) const override {
    return inner_->API.DeleteAcmCertificateWithResponse(ctx, project_id, certificate_id, editors);
  }
  base::Result<gen::ListAcmCertificateAttachmentsResponse> ListAcmCertificateAttachmentsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view certificate_id, const Editors& editors) const override {
    return inner_->API.ListAcmCertificateAttachmentsWithResponse(ctx, project_id, certificate_id, editors);
  }
  base::Result<gen::ListAcmCertificatesResponse> ListAcmCertificatesWithResponse(const base::Context& ctx, std::string_view project_id, const gen::ListAcmCertificatesParams* params, const Editors& editors) const override {
    return inner_->API.ListAcmCertificatesWithResponse(ctx, project_id, params, editors);
  }

 private:
  std::shared_ptr<const velmoraclient::Client> inner_;
};

}  // namespace

std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

void ConfigureClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

std::string problem(const clientAPI& client, int status, std::string_view body) {
  return client.HTTPError(status, body).Text();
}

}  // namespace acm
