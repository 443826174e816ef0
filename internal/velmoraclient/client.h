// The configured platform client: the typed REST client over an HTTP client
// whose transport carries the TLS settings, resends failed calls
// (RetryTransport) and is bounded by one time-out per whole call, with the
// client-wide editors that put authentication, the user agent, the accepted
// media type and a random idempotency key on every request.
//
// Thread-safe: a Client is complete when NewWithOptions returns and is only
// read afterwards; its HTTP client, transports and editors hold no mutable
// state of their own, so any number of calls may share it.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_CLIENT_H_
#define VELMORA_INTERNAL_VELMORACLIENT_CLIENT_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "api/gen/client.gen.h"
#include "base/error.h"
#include "base/http/http.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/retry_transport.h"
#include "internal/velmoraclient/sent_keys.h"

namespace velmoraclient {

// What every resource and data source gets as provider data, behind a
// std::shared_ptr<Client>. Nothing in it changes after the provider's
// configuration.
struct Client {
  gen::ClientWithResponses API;
  // The provider's default project; empty when none was configured.
  std::string DefaultProject;
  // Seals the fingerprints of creates whose inputs hold a secret; derived
  // from the token NewWithOptions was given.
  SealingKey Sealing;
  // The deterministic keys this client's creates hold and what they took
  // (sent_keys.h); its transport counts their attempts. Null in a client
  // made without NewWithOptions.
  std::shared_ptr<SentKeys> Keys;
};

struct ClientOpts {
  bool Insecure = false;
  // A PEM file of extra trusted roots; empty for none.
  std::string CABundleFile;
  // Attempts per call, the first included. 0: the whole default retry
  // configuration, whatever the other retry fields say.
  std::int64_t RetryMax = 4;
  std::chrono::nanoseconds RetryBackoff = std::chrono::milliseconds(200);
  std::chrono::nanoseconds RetryMaxBackoff = std::chrono::seconds(5);
  bool HonorRetryAfter = true;
  // Bounds one whole call: connecting, every attempt, every back-off wait
  // and reading the answer. 0: 30 seconds.
  std::chrono::nanoseconds RequestTimeout = std::chrono::seconds(30);
};

// 4 attempts, 200 ms base back-off, 5 s ceiling, Retry-After honoured, 30 s
// per call, system roots, verification on.
ClientOpts DefaultClientOptions();

// The client for the API at `endpoint` (its base URL), sending `token` as a
// bearer token and "terraform-provider-velmora/<version>" as the user agent.
// DefaultProject is left empty for the caller to set; Sealing is the key
// derived from `token` (SealingKey::FromToken).
//
// Errors, with no client: "read ca_bundle_file <path>: <cause>",
// "ca_bundle_file <path>: no certificates parsed (expected PEM)", a refused
// header value (a token or version holding CR, LF or NUL; the text names the
// setting, never its value), and "build openapi client: <cause>". A wrong
// endpoint, token or certificate is not noticed here; the first call fails.
base::Result<Client> NewWithOptions(std::string_view endpoint, std::string_view token,
                                    std::string_view version, const ClientOpts& options);

// The retry configuration that `options` asks for (the default one when
// RetryMax is 0) and the whole-call time-out (30 s when RequestTimeout is 0).
RetryConfig retryConfigFor(const ClientOpts& options);
std::chrono::milliseconds requestTimeoutFor(const ClientOpts& options);

// The platform's default HTTP transport, unchanged when `insecure` is false
// and `ca_bundle_path` is empty. Otherwise with TLS settings of its own
// (minimum TLS 1.2): verification skipped when `insecure`; the bundle's
// certificates trusted beside the system roots when a path is given (read
// and checked even when `insecure`). Errors as NewWithOptions.
base::Result<std::shared_ptr<base::http::Transport>> buildTransport(
    bool insecure, const std::string& ca_bundle_path);

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_CLIENT_H_
