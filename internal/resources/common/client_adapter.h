// What every area's adapter over the provider's Client has beside its
// forwarding of operations: the Client it holds, the default project and the
// error text of an unexpected answer. Included only by each area's one unit
// that sees the whole generated client.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_ADAPTER_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_ADAPTER_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/headers.h"

namespace common {

// `View` is an area's client view (derived from clientBase); the adapter
// derives from this and forwards each of the view's operations to inner_->API.
template <class View>
class clientAdapterBase : public View {
 public:
  explicit clientAdapterBase(std::shared_ptr<const velmoraclient::Client> inner) : inner_(std::move(inner)) {}

  std::string DefaultProject() const override { return inner_->DefaultProject; }
  base::Error HTTPError(int status, std::string_view body) const override {
    return velmoraclient::HTTPErrorFromBody(status, body);
  }
  std::string SealedFingerprint(std::string_view fingerprint) const override {
    return inner_->Sealing.Seal(fingerprint);
  }

 protected:
  std::shared_ptr<const velmoraclient::Client> inner_;
};

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_ADAPTER_H_
