// The certificate data sources' view of the provider's configured client:
// the two certificate reads they make, the default project and the error
// text of an unexpected response. Only the operations' names are seen here;
// data_source_client.cpp adapts the generated client to it.
#ifndef VELMORA_INTERNAL_DATASOURCES_ACM_DATA_SOURCE_CLIENT_H_
#define VELMORA_INTERNAL_DATASOURCES_ACM_DATA_SOURCE_CLIENT_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/client_base.h"

namespace acm {

class dataSourceClientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  virtual base::Result<gen::GetAcmCertificateResponse> GetAcmCertificateWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view certificate_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListAcmCertificatesResponse> ListAcmCertificatesWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::ListAcmCertificatesParams* params,
      const Editors& editors = {}) const = 0;
};

// The view over the provider's Client (data_source_client.cpp).
std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner);

}  // namespace acm

#endif  // VELMORA_INTERNAL_DATASOURCES_ACM_DATA_SOURCE_CLIENT_H_
