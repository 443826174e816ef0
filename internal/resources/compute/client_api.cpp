#include "internal/resources/compute/client_api.h"

#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/provider_data.h"

namespace compute {

base::Error clientAdapter::HTTPError(int status, std::string_view body) const {
  return velmoraclient::HTTPErrorFromBody(status, body);
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  if (auto inner = velmoraclient::ClientFromProviderData(req.provider_data, resp.diagnostics)) {
    client = std::make_shared<clientAdapter>(std::move(inner));
  }
}

}  // namespace compute
