// The guard of every compute resource operation that calls the platform.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_REQUIRE_CLIENT_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_REQUIRE_CLIENT_H_

#include <memory>

#include "framework/diag/diagnostics.h"
#include "internal/resources/compute/client_api.h"

namespace compute {

// True when Configure gave `client`; otherwise adds "Internal" / "the
// provider is not configured" (the framework configures before any call,
// so this is a fault of the provider, never of the configuration).
inline bool RequireClient(const std::shared_ptr<const clientAPI>& client, tf::diag::Diagnostics& diags) {
  if (client) return true;
  diags.AddError("Internal", "the provider is not configured");
  return false;
}

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_REQUIRE_CLIENT_H_
