// What the client view offers beside the platform's operations: helpers
// that need no operation take a clientBase. The view itself,
// common::clientAPI (client_api.h), derives from it.
//
// A data source area still declares a view of its own, derived from
// clientBase, with the operations it calls; one unit of the area adapts the
// provider's Client to it (client_adapter.h, ConfigureClient below).
// Nothing here includes the generated client.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_BASE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_BASE_H_

#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

class clientBase {
 public:
  virtual ~clientBase() = default;
  // The provider's default project; empty when none is configured.
  virtual std::string DefaultProject() const = 0;
  // The error of an unexpected answer: `status` (0 without an HTTP
  // response) and the raw body, as velmoraclient::HTTPErrorFromBody makes it.
  virtual base::Error HTTPError(int status, std::string_view body) const = 0;
  // What a create whose inputs hold a secret puts in its fingerprint's
  // place: the fingerprint sealed under the provider's key
  // (velmoraclient::SealingKey::Seal), so that its idempotency key lets
  // nobody test a guess of the secret.
  virtual std::string SealedFingerprint(std::string_view fingerprint) const = 0;
};

// Makes an area's view over the provider's Client.
template <class View>
using AdapterFn = std::shared_ptr<const View> (*)(std::shared_ptr<const velmoraclient::Client>);

// Configure of a resource or data source (`Request` carries provider_data,
// `Response` diagnostics): without provider data nothing happens; with the
// provider's Client, `client` becomes `adapt` over it; other data adds
// "Internal" / "unexpected provider data type <T>" and leaves `client` as
// it was.
template <class View, class Request, class Response>
void ConfigureClient(const Request& req, Response& resp, std::shared_ptr<const View>& client,
                     AdapterFn<View> adapt) {
  if (auto inner = velmoraclient::ClientFromProviderData(req.provider_data, resp.diagnostics)) {
    client = adapt(std::move(inner));
  }
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_BASE_H_
