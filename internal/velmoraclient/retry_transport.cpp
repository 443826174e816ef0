/*
 * Sends an HTTP request through an inner transport and repeats it after passing failures.
 * RoundTrip first makes the body repeatable, then loops: shouldRetry judges the result,
 * computeBackoff picks the delay from the attempt number or the server's Retry-After, and the
 * clock waits under the request's context. The loop ends with the first result not worth retrying,
 * the last allowed attempt or a failed wait.
 */
#include "internal/velmoraclient/retry_transport.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/text.h"

namespace velmoraclient {
namespace {

using std::chrono::nanoseconds;

constexpr nanoseconds kMaxDuration = nanoseconds(std::numeric_limits<std::int64_t>::max());

// A body this transport has already read into memory; reopening it always
// gives the same bytes.
class BufferedBody final : public base::http::Body {
 public:
  explicit BufferedBody(std::string bytes)
      : bytes_(std::make_shared<const std::string>(std::move(bytes))), inner_(base::http::BytesBody(bytes_)) {}
  base::Result<std::unique_ptr<Reader>> Open() const override { return inner_->Open(); }
  std::optional<std::int64_t> Size() const override { return static_cast<std::int64_t>(bytes_->size()); }

 private:
  std::shared_ptr<const std::string> bytes_;
  std::shared_ptr<const base::http::Body> inner_;
};

// The same shape as the errors of the platform transport: `Post "url": cause`.
base::Error WrapCallError(const base::http::Request& request, base::Error cause) {
  // An empty method means GET. Only the first letter keeps its case, so "POST" becomes `Post`.
  const std::string method = request.method.empty() ? "GET" : request.method;
  std::string op = method.substr(0, 1) + base::ToLower(std::string_view(method).substr(1));
  return base::Error::Wrap(fmt::format("{} {}", op, base::Quote(request.url)), std::move(cause));
}

}  // namespace

std::shared_ptr<RetryTransport> NewRetryTransport(std::shared_ptr<base::http::Transport> inner, RetryConfig config,
                                                  const WaitClock& clock) {
  if (config.MaxAttempts < 1) config.MaxAttempts = 1;
  return std::make_shared<RetryTransport>(std::move(inner), config, clock);
}

// Swaps the body in place. A missing or already buffered body is left alone, so nothing is copied
// twice.
base::Status ensureRewindableBody(base::http::Request& request) {
  if (!request.body || dynamic_cast<const BufferedBody*>(request.body.get()) != nullptr) return {};
  // Any other body (a file, a stream) might give other bytes, or fail, when
  // it is opened again, so it is read once and every attempt sends the copy.
  auto bytes = base::http::ReadAll(*request.body);
  if (!bytes) return std::unexpected(bytes.error());
  request.body = std::make_shared<BufferedBody>(std::move(*bytes));
  return {};
}

bool isNetworkError(const base::Error& error) { return error.Is(base::ErrorKind::kNetwork); }

bool shouldRetry(const base::http::Response* response, const base::Error* error) {
  if (error != nullptr) {
    // A cancellation or an expired deadline that the transport reports as a
    // network failure is still the caller's own decision to stop.
    if (error->Is(base::ErrorKind::kCanceled) || error->Is(base::ErrorKind::kDeadlineExceeded)) return false;
    return isNetworkError(*error);
  }
  if (response == nullptr) return false;
  switch (response->status_code) {
    case 429:
    case 500:
    case 502:
    case 503:
    case 504:
      return true;
    default:
      return false;
  }
}

nanoseconds clamp(nanoseconds value, nanoseconds low, nanoseconds high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

nanoseconds parseRetryAfter(std::string_view value, base::SysTime now) {
  if (value.empty()) return nanoseconds(0);
  std::string_view digits = value;
  bool negative = false;
  // The sign is taken off by hand because from_chars does not accept a leading '+'. "+5" gives
  // five seconds and "-5" gives zero, which the caller treats as no usable header.
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (!digits.empty()) {
    std::int64_t seconds = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    // The whole value must be a number; something like "5x" goes on to the date parser instead.
    if (ec == std::errc() && end == digits.data() + digits.size()) {
      if (negative || seconds <= 0) return nanoseconds(0);
      // Nanoseconds in 64 bits hold at most 9223372036 whole seconds; a larger count would
      // overflow in the conversion, so it is capped.
      if (seconds > kMaxDuration.count() / 1'000'000'000) return kMaxDuration;
      return std::chrono::seconds(seconds);
    }
  }
  auto when = base::ParseHTTPDate(value);
  if (!when) return nanoseconds(0);
  const nanoseconds delay = *when - now;
  return delay > nanoseconds(0) ? delay : nanoseconds(0);
}

// Gives a value from 0 up to but not including `bound`. When the random source fails the delay
// just goes without jitter, since that is no reason to fail the call.
nanoseconds randJitter(nanoseconds bound) {
  if (bound.count() <= 0) return nanoseconds(0);
  auto r = base::RandomBelow(static_cast<std::uint64_t>(bound.count()));
  if (!r) return nanoseconds(0);
  return nanoseconds(static_cast<std::int64_t>(*r));
}

// Doubles BaseBackoff per attempt. With a base of 100 ms and a maximum of 1 s, attempt 3 shifts by
// 2 to 400 ms and passes 100 ms to `jitter`; attempt 5 would give 1.6 s and is cut to 1 s. Jitter
// is added after the cap, so the sum can exceed MaxBackoff.
nanoseconds computeBackoff(const RetryConfig& config, std::int64_t attempt, const base::http::Response* response,
                           base::SysTime now, nanoseconds (*jitter)(nanoseconds)) {
  if (config.RespectRetryAfter && response != nullptr) {
    const nanoseconds ra = parseRetryAfter(response->header.Get("Retry-After"), now);
    if (ra > nanoseconds(0)) return clamp(ra, config.BaseBackoff, config.MaxBackoff);
  }
  const std::int64_t base = config.BaseBackoff.count();
  const std::int64_t shift = attempt - 1;
  nanoseconds d = config.MaxBackoff;
  // Comparing with the maximum shifted right proves that `base << shift` cannot overflow; a delay
  // too large for that stays at MaxBackoff.
  if (base > 0 && shift >= 0 && shift < 63 && base <= (std::numeric_limits<std::int64_t>::max() >> shift)) {
    d = nanoseconds(base << shift);
    if (d > config.MaxBackoff) d = config.MaxBackoff;
  }
  return d + jitter(d / 4);
}

base::Result<base::http::Response> RetryTransport::RoundTrip(const base::http::Request& original) {
  base::http::Request request = original;
  if (auto ok = ensureRewindableBody(request); !ok) return std::unexpected(ok.error());
  const std::int64_t max_attempts = Config.MaxAttempts < 1 ? 1 : Config.MaxAttempts;
  for (std::int64_t attempt = 1;; ++attempt) {
    base::Result<base::http::Response> result = Inner->RoundTrip(request);
    const bool retry = result ? shouldRetry(&*result, nullptr) : shouldRetry(nullptr, &result.error());
    // The last attempt's result goes back as it came, even a 503, and no wait follows it: three
    // attempts mean at most two waits.
    if (!retry || attempt >= max_attempts) return result;
    // The platform transport has already read the whole body, so nothing is
    // left to drain; only the headers matter from here on.
    const nanoseconds delay =
        computeBackoff(Config, attempt, result ? &*result : nullptr, clock_->WallNow());
    // When the wait is cut short, the caller gets that error and the result of the last attempt is
    // dropped.
    if (auto waited = clock_->SleepFor(request.context, delay); !waited) {
      return std::unexpected(WrapCallError(request, waited.error()));
    }
  }
}

}  // namespace velmoraclient
