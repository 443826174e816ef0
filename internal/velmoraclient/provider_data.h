// What a resource's or data source's Configure makes of the provider data
// the framework hands it: the provider's configured Client, nothing yet, or
// a fault of the provider.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_PROVIDER_DATA_H_
#define VELMORA_INTERNAL_VELMORACLIENT_PROVIDER_DATA_H_

#include <any>
#include <memory>

#include "framework/diag/diagnostics.h"

namespace velmoraclient {

struct Client;

// The Client in `data`. nullptr, with nothing reported, when `data` is
// empty (the framework configures resources before the provider itself);
// nullptr and the error "Internal" / "unexpected provider data type <T>"
// (the type's readable name) when it holds anything else.
std::shared_ptr<Client> ClientFromProviderData(const std::any& data, tf::diag::Diagnostics& diags);

// The guard of every operation that calls the platform: true when Configure
// gave the operation its client (any pointer-like `client`); otherwise adds
// "Internal" / "the provider is not configured". The framework configures
// before any such call, so this is a fault of the provider, never of the
// configuration.
template <typename P>
bool RequireClient(const P& client, tf::diag::Diagnostics& diags) {
  if (client) return true;
  diags.AddError("Internal", "the provider is not configured");
  return false;
}

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_PROVIDER_DATA_H_
