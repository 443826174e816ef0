// The one unit of the certificate data sources that sees the whole
// generated client: it forwards each operation of their view to it.
#include "internal/datasources/acm/data_source_client.h"

#include <utility>

#include "api/gen/loadbalancing.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace acm {
namespace {

class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  base::Result<gen::GetAcmCertificateResponse> GetAcmCertificateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view certificate_id, const Editors& editors) const override {
    return inner_->API.GetAcmCertificateWithResponse(ctx, project_id, certificate_id, editors);
  }
  base::Result<gen::ListAcmCertificatesResponse> ListAcmCertificatesWithResponse(const base::Context& ctx, std::string_view project_id, const gen::ListAcmCertificatesParams* params, const Editors& editors) const override {
    return inner_->API.ListAcmCertificatesWithResponse(ctx, project_id, params, editors);
  }
};

}  // namespace

std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

}  // namespace acm
