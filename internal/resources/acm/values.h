// The certificate area's conversions between model values and API fields.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_

#include <string>
#include <vector>

#include "framework/types/collection.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/client_base.h"
#include "internal/resources/common/model_values.h"

namespace acm {

// The DNS names' comparison is the one the plan steps keep names by.
using common::sameNames;

// Strings as a known set of strings.
inline tf::types::SetValue stringSet(const std::vector<std::string>& values) { return common::StringSet(values); }

// `key` (the key's inputs or its request) with the fingerprint sealed under
// the provider's key, whatever the secret in it holds: an imported
// certificate's private key, a DNS credential's token.
template <class Key>
Key sealedAlways(const common::clientBase& client, Key key) {
  key.fingerprint = client.SealedFingerprint(key.fingerprint);
  return key;
}

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_
