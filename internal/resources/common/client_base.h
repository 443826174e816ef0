// What the client view offers beside the platform's operations: helpers
// that need no operation take a clientBase. The view itself,
// common::clientAPI (client_api.h), derives from it.
// Nothing here includes the generated client.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_BASE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_BASE_H_

#include <string>
#include <string_view>

#include "base/error.h"

namespace velmoraclient {
class SentKeys;
}  // namespace velmoraclient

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
  // The deterministic keys the client's creates hold and what each took
  // (velmoraclient::SentKeys); null for a view without them.
  virtual velmoraclient::SentKeys* Keys() const { return nullptr; }
};

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CLIENT_BASE_H_
