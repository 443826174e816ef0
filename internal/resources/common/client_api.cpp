// The one unit of the areas that sees the whole generated client: the typed
// client implements every interface, so each of the view's pointers is the
// provider's one ClientWithResponses.
#include "internal/resources/common/client_api.h"

#include <utility>

#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {
namespace {

// The shared body of both ConfigureClient overloads, a template because the two request and
// response types differ but name their members alike. When no Client comes back, `client` keeps
// the view it had, and any fault is left in resp.diagnostics.
template <class Request, class Response>
void configureFromProviderData(const Request& req, Response& resp, std::shared_ptr<const clientAPI>& client) {
  if (auto inner = velmoraclient::ClientFromProviderData(req.provider_data, resp.diagnostics)) {
    client = NewClientAPI(std::move(inner));
  }
}

}  // namespace

// The interface pointers point into the Client, so inner_ shares its ownership for as long as the
// view lives. `inner` must not be null. Members are initialised in the order the class declares
// them, so inner_ has to be declared after the pointers: moved from earlier, `inner` would be null
// when they read it.
clientAPI::clientAPI(std::shared_ptr<const velmoraclient::Client> inner)
    : autoscaling(&inner->API),
      backup(&inner->API),
      cluster(&inner->API),
      compute(&inner->API),
      database(&inner->API),
      dns(&inner->API),
      foundation(&inner->API),
      hosts(&inner->API),
      identity(&inner->API),
      images(&inner->API),
      loadbalancing(&inner->API),
      netadmin(&inner->API),
      network(&inner->API),
      objectstorage(&inner->API),
      observability(&inner->API),
      secrets(&inner->API),
      storage(&inner->API),
      tenancy(&inner->API),
      upgrade(&inner->API),
      inner_(std::move(inner)) {}

std::string clientAPI::DefaultProject() const { return inner_->DefaultProject; }

base::Error clientAPI::HTTPError(int status, std::string_view body) const {
  return velmoraclient::HTTPErrorFromBody(status, body);
}

std::string clientAPI::SealedFingerprint(std::string_view fingerprint) const {
  return inner_->Sealing.Seal(fingerprint);
}

// The Client keeps ownership: the caller must not delete the result or use it after the Client is
// gone.
velmoraclient::SentKeys* clientAPI::Keys() const { return inner_->Keys.get(); }

std::shared_ptr<const clientAPI> NewClientAPI(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<const clientAPI>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  configureFromProviderData(req, resp, client);
}

void ConfigureClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  configureFromProviderData(req, resp, client);
}

}  // namespace common
