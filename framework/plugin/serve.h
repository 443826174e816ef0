// Serving gRPC services as a plugin process: the whole life of the process
// from the client's handshake to its request to stop.
#ifndef VELMORA_FRAMEWORK_PLUGIN_SERVE_H_
#define VELMORA_FRAMEWORK_PLUGIN_SERVE_H_

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <grpcpp/impl/service_type.h>

#include "base/error.h"
#include "framework/log/logger.h"
#include "framework/plugin/environment.h"

namespace tf::plugin {

struct ServeOptions {
  // The provider's full source address (host/namespace/type); debug mode
  // names it in the reattach instructions.
  std::string provider_address;
  // Started by a human to be reattached to (-debug): no cookie check, no TLS,
  // no handshake line, serve until SIGINT or SIGTERM.
  bool debug = false;
  // The application protocol this server speaks.
  int protocol_version = 6;
  // Listen on TCP on 127.0.0.1, as on Windows, even where the platform's own
  // listener is a unix socket. The client accepts either.
  bool tcp = false;
  // The environment; null means the process's own.
  EnvLookup env;
  // Where the handshake line (or the debug instructions) and the refusal go;
  // null means std::cout and std::cerr.
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  // Receives the server's own debug records; may be null.
  const tf::log::Logger* logger = nullptr;
};

enum class ServeOutcome {
  kStopped,           // served, then stopped on request; exit status 0
  kNotLaunchedByClient,  // the cookie was wrong and the refusal was written; exit status 1
};

// Serves `services` (not owned; they must outlive the call), plus the gRPC
// health service ("plugin" SERVING) and plugin.GRPCController, on a fresh
// unix socket (TCP on 127.0.0.1 on Windows, or with `tcp`), and blocks until told to stop: by GRPCController/Shutdown,
// by SIGTERM, or in debug mode by SIGINT. In normal mode it first checks the
// client's magic cookie, negotiates the protocol version, sets up AutoMTLS
// when PLUGIN_CLIENT_CERT is present, and writes the handshake line once
// listening; nothing else is ever written to `out`.
//
// When stopping begins `on_stopping` (may be null) is called so in-flight
// work can be cancelled; then the server gets 500 ms to finish its calls,
// and the socket and its directory are removed before the call returns.
//
// Must be called before the process starts any other thread, since it sets
// the process's signal handling (see SignalWatcher). Errors (no socket, bad
// PLUGIN_CLIENT_CERT, the server failing to start) are returned for the
// caller to print; the refusal to run is an outcome, not an error.
base::Result<ServeOutcome> ServeGRPC(const ServeOptions& options, const std::vector<grpc::Service*>& services,
                                     std::function<void()> on_stopping);

// The process exit status for a ServeGRPC result: 0 when stopped normally,
// 1 otherwise.
int ExitStatus(const base::Result<ServeOutcome>& result);

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_SERVE_H_
