/*
 * Holds the parts of waiting that need no template: the defaults for unset times, the error texts
 * that Poll and WalkPages return, and the whole deletion wait. PollUntilGone fixes one deadline on
 * the clock it is given, then alternates probe and pause until an outcome, an error or the
 * deadline ends it.
 */
#include "internal/velmoraclient/poll.h"

#include <fmt/format.h>

#include "base/text.h"

namespace velmoraclient {
namespace poll_internal {

std::chrono::nanoseconds IntervalOf(const PollOptions& options) {
  return options.Interval.count() > 0 ? options.Interval : kDefaultPollInterval;
}

std::chrono::nanoseconds TimeoutOf(const PollOptions& options) {
  return options.Timeout.count() > 0 ? options.Timeout : kDefaultPollTimeout;
}

base::Error FailedError(const PollOptions& options, const std::string& reason) {
  return base::Error(fmt::format("{} {} {} during reconciliation", options.Kind, options.ID,
                                 reason.empty() ? "entered terminal failure state" : reason));
}

// Applies TimeoutOf again; on options that Poll has already filled in, this changes nothing.
base::Error NeverReachedError(const PollOptions& options, const std::string& last_seen) {
  return base::Error(fmt::format("{} {} never reached {} (last seen: {}) within {}", options.Kind, options.ID,
                                 base::Quote(options.Target.empty() ? "ready" : options.Target), last_seen,
                                 base::FormatDuration(TimeoutOf(options))));
}

base::Error RepeatedTokenError(const std::string& token) {
  return base::Error(
      fmt::format("the server returned page token {} twice; stopping rather than looping", base::Quote(token)));
}

base::Error TooManyPagesError() {
  return base::Error(fmt::format("stopped after {} pages; the list did not end", kMaxPages));
}

}  // namespace poll_internal

base::Status PollUntilGone(const base::Context& ctx,
                           const std::function<base::Result<int>(const base::Context&)>& probe, PollOptions options,
                           const WaitClock& clock) {
  options.Interval = poll_internal::IntervalOf(options);
  options.Timeout = poll_internal::TimeoutOf(options);
  const auto deadline = clock.Now() + std::chrono::duration_cast<base::Clock::duration>(options.Timeout);
  // The deadline is checked only between rounds, so a probe begun before it still counts and the
  // last pause is not shortened. With 1s and 120s the probes start at 0s to 119s, 120 in all, if
  // they take no time themselves.
  while (clock.Now() < deadline) {
    auto outcome = probe(ctx);
    if (!outcome) return std::unexpected(std::move(outcome.error()));
    if (*outcome == kGone) return {};
    if (*outcome == kTerminal) {
      return base::Fail(fmt::format("{} {} entered a terminal state and will not be deleted without intervention",
                                    options.Kind, options.ID));
    }
    // Reached for any outcome other than the two named ones, negative numbers included.
    if (auto waited = clock.SleepFor(ctx, options.Interval); !waited) return std::unexpected(waited.error());
  }
  return base::Fail(fmt::format("{} {} did not reach deletion within {}", options.Kind, options.ID,
                                base::FormatDuration(options.Timeout)));
}

}  // namespace velmoraclient
