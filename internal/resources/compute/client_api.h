// The compute resources' view of the provider's configured client: the typed
// REST client, the default project and the error text of an unexpected
// response, and nothing else. Every compute resource holds a clientAPI,
// filled by Configure.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_CLIENT_API_H_

#include <memory>
#include <string>
#include <string_view>

#include "api/gen/client.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/velmoraclient/client.h"

namespace compute {

class clientAPI {
 public:
  virtual ~clientAPI() = default;
  // The typed REST client.
  virtual const gen::ClientWithResponses& API() const = 0;
  // The provider's default project; empty when none is configured.
  virtual std::string DefaultProject() const = 0;
  // The error of an unexpected answer: `status` (0 without an HTTP
  // response) and the raw body, as velmoraclient::HTTPErrorFromBody makes it.
  virtual base::Error HTTPError(int status, std::string_view body) const = 0;
};

// clientAPI over the provider's Client, which is shared by every resource and
// data source and never changes after the provider's Configure.
class clientAdapter final : public clientAPI {
 public:
  explicit clientAdapter(std::shared_ptr<const velmoraclient::Client> inner) : inner(std::move(inner)) {}

  const gen::ClientWithResponses& API() const override { return inner->API; }
  std::string DefaultProject() const override { return inner->DefaultProject; }
  base::Error HTTPError(int status, std::string_view body) const override;

  std::shared_ptr<const velmoraclient::Client> inner;
};

// Configure of every compute resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_CLIENT_API_H_
