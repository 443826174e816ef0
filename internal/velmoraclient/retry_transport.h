// RetryTransport: the HTTP transport of the platform client that resends a
// request on network failures and on the statuses of an overloaded or
// briefly unavailable server (429, 500, 502, 503, 504).
//
// Between attempts it waits with exponential back-off plus jitter, or for
// as long as the response's Retry-After asks (clamped to the back-off
// bounds). Every wait races the request's Context: a cancellation or the
// whole-call deadline set by base::http::Client ends it at once, and the
// call then fails with that context error; no attempt follows. Every
// attempt sends the same headers and the same body bytes, so one call
// carries one Idempotency-Key however often it is sent.
//
// Thread-safe: the configuration is read-only and each call's state lives
// in the call.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_RETRY_TRANSPORT_H_
#define VELMORA_INTERNAL_VELMORACLIENT_RETRY_TRANSPORT_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/error.h"
#include "base/http/http.h"
#include "base/timefmt.h"
#include "internal/velmoraclient/wait_clock.h"

namespace velmoraclient {

struct RetryConfig {
  std::int64_t MaxAttempts = 4;  // attempts per call, the first included
  std::chrono::nanoseconds BaseBackoff = std::chrono::milliseconds(200);
  std::chrono::nanoseconds MaxBackoff = std::chrono::seconds(5);
  bool RespectRetryAfter = true;
};

class RetryTransport final : public base::http::Transport {
 public:
  // `clock` must outlive the transport; tests pass their own.
  RetryTransport(std::shared_ptr<base::http::Transport> inner, RetryConfig config,
                 const WaitClock& clock = SystemWaitClock())
      : Inner(std::move(inner)), Config(config), clock_(&clock) {}

  // The response, when there is one, is the last attempt's, untouched.
  base::Result<base::http::Response> RoundTrip(const base::http::Request& request) override;

  const std::shared_ptr<base::http::Transport> Inner;
  const RetryConfig Config;

 private:
  const WaitClock* clock_;
};

// A RetryTransport over `inner`; a MaxAttempts below 1 becomes 1.
std::shared_ptr<RetryTransport> NewRetryTransport(std::shared_ptr<base::http::Transport> inner, RetryConfig config,
                                                  const WaitClock& clock = SystemWaitClock());

// The steps of RoundTrip, exposed for their tests.

// Makes sure every attempt sends identical body bytes: a body that is not
// already held in memory by this transport is read once into memory. A read
// error is returned and nothing is sent.
base::Status ensureRewindableBody(base::http::Request& request);
// A failed network operation (resolve, connect, read, write), here or in any
// wrapped cause. Cancellation, expired deadlines and TLS failures are not.
bool isNetworkError(const base::Error& error);
// Whether the outcome of one attempt is worth another.
bool shouldRetry(const base::http::Response* response, const base::Error* error);
std::chrono::nanoseconds clamp(std::chrono::nanoseconds value, std::chrono::nanoseconds low,
                               std::chrono::nanoseconds high);
// Seconds or an HTTP date, as a delay from `now`; 0 when unusable.
std::chrono::nanoseconds parseRetryAfter(std::string_view value, base::SysTime now);
// A random delay in [0, bound) from the cryptographic source; 0 for a bound
// of 0 or less or when the source fails.
std::chrono::nanoseconds randJitter(std::chrono::nanoseconds bound);
// The wait after attempt `attempt` (1-based). `jitter` gives the random part
// for a bound; production passes randJitter.
std::chrono::nanoseconds computeBackoff(const RetryConfig& config, std::int64_t attempt,
                                        const base::http::Response* response, base::SysTime now,
                                        std::chrono::nanoseconds (*jitter)(std::chrono::nanoseconds) = randJitter);

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_RETRY_TRANSPORT_H_
