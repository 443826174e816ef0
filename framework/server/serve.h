// The entry point of a provider executable: serves a provider over the
// plugin protocol until the client (or, in debug mode, the user) stops it.
#ifndef VELMORA_FRAMEWORK_SERVER_SERVE_H_
#define VELMORA_FRAMEWORK_SERVER_SERVE_H_

#include <string>
#include <string_view>

#include "base/error.h"
#include "framework/provider/provider.h"

namespace tf::server {

struct ServeOpts {
  // The provider's full source address, host/namespace/type.
  std::string address;
  // Serve for a debugger: no handshake; print the TF_REATTACH_PROVIDERS
  // settings and run until interrupted.
  bool debug = false;
  int protocol_version = 6;
  // GetProviderSchema's answer for this same provider, serialized ahead of
  // time (see ProviderServer); empty: built when first asked for.
  std::string_view schema_answer;
};

// Serves the provider `factory` makes. Returns the process's exit status
// (0 after a normal stop; 1 when the process was not started by a CLI, in
// which case the explanation has been printed), or an error for the caller
// to print.
base::Result<int> Serve(const provider::Factory& factory, const ServeOpts& opts);

}  // namespace tf::server

#endif  // VELMORA_FRAMEWORK_SERVER_SERVE_H_
