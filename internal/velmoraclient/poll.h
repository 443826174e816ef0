// Waiting for asynchronous platform objects, and walking paged lists.
//
// Poll reads an object again and again until the caller's judge says it is
// done or failed, or the time-out passes; PollUntilGone does the same for a
// deletion; WalkPages follows page tokens to the end of a list. The caller
// supplies the reading (and judging) closures, which make one typed API call
// each. None of them retries an error: every single call has already gone
// through the retrying transport. Every pause ends at once when the context
// is cancelled or its deadline passes, with the context's own error.
//
// They run on the caller's thread and share nothing between calls.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_POLL_H_
#define VELMORA_INTERNAL_VELMORACLIENT_POLL_H_

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/context.h"
#include "base/error.h"
#include "internal/velmoraclient/wait_clock.h"

namespace velmoraclient {

// What the judge says about one read of the object. Done wins over Failed.
struct PollVerdict {
  bool Done = false;
  bool Failed = false;
  std::string State;          // the last non-empty one is named on time-out
  std::string FailureReason;  // the failure message; may be empty
};

// One wait's settings, passed by value.
struct PollOptions {
  std::chrono::nanoseconds Interval{0};  // <= 0: 1s
  std::chrono::nanoseconds Timeout{0};   // <= 0: 120s
  std::string Kind;                      // "image", "VPC": first in every message
  std::string ID;                        // second in every message
  std::string Target;                    // awaited state; "" is named "ready"
};

inline constexpr std::chrono::nanoseconds kDefaultPollInterval = std::chrono::seconds(1);
inline constexpr std::chrono::nanoseconds kDefaultPollTimeout = std::chrono::seconds(120);

// The outcomes of a deletion probe; any other value means "still there".
inline constexpr int kGone = 1;
inline constexpr int kTerminal = 2;

// One page of a list: its items and the token of the next page, if any.
template <typename T>
struct Page {
  std::vector<T> Items;
  std::optional<std::string> NextPageToken;
};

inline constexpr int kMaxPages = 10000;

// The waits the resources use, one constant each; a wait copies it and
// fills in the object's ID (and, for a few, the time-out or the target).
namespace waits {
inline const PollOptions kAutoScalingGroupFrontDoor{std::chrono::seconds(3), std::chrono::minutes(10),
                                                    "auto scaling group front door", "", "active"};
inline const PollOptions kImageBuild{std::chrono::seconds(10), {}, "image build", "", "succeeded"};
inline const PollOptions kImage{std::chrono::seconds(2), std::chrono::minutes(20), "image", "", "active"};
inline const PollOptions kImageFromSnapshot{std::chrono::seconds(2), std::chrono::minutes(15), "image", "",
                                            "active"};
inline const PollOptions kNetworkInterface{std::chrono::seconds(1), std::chrono::seconds(120), "network_interface",
                                           "", "available"};
inline const PollOptions kNATGateway{std::chrono::seconds(1), std::chrono::seconds(120), "NAT gateway", "",
                                     "available"};
inline const PollOptions kSecurityGroup{std::chrono::seconds(1), std::chrono::seconds(120), "security group", "",
                                        "available"};
inline const PollOptions kSubnet{std::chrono::seconds(1), std::chrono::seconds(120), "subnet", "", "available"};
inline const PollOptions kVPC{std::chrono::seconds(1), std::chrono::seconds(120), "VPC", "", "available"};
inline const PollOptions kVolumeAttachment{std::chrono::seconds(1), std::chrono::minutes(5), "volume_attachment",
                                           "", "attached"};
inline const PollOptions kSnapshot{std::chrono::seconds(2), std::chrono::minutes(10), "snapshot", "",
                                   "available"};
// Deletions.
inline const PollOptions kImageGone{std::chrono::seconds(2), std::chrono::minutes(15), "image", "", ""};
inline const PollOptions kImageFromSnapshotGone{std::chrono::seconds(1), std::chrono::minutes(15), "image", "", ""};
}  // namespace waits

namespace poll_internal {
std::chrono::nanoseconds IntervalOf(const PollOptions& options);
std::chrono::nanoseconds TimeoutOf(const PollOptions& options);
base::Error FailedError(const PollOptions& options, const std::string& reason);
base::Error NeverReachedError(const PollOptions& options, const std::string& last_seen);
base::Error RepeatedTokenError(const std::string& token);
base::Error TooManyPagesError();
}  // namespace poll_internal

// Waits for the object that `fetch` reads to be judged Done.
//   fetch: (const base::Context&) -> base::Result<std::optional<T>>; an
//          absent object counts as "not yet".
//   judge: (const T&) -> PollVerdict.
// Returns the object judged Done, or: the fetch's error unchanged;
// "<kind> <id> <reason> during reconciliation" when judged Failed;
// "<kind> <id> never reached "<target>" (last seen: <state>) within <timeout>";
// the context's error when it ends a pause. The first read is immediate.
template <typename Fetch, typename Judge>
auto Poll(const base::Context& ctx, Fetch&& fetch, Judge&& judge, PollOptions options,
          const WaitClock& clock = SystemWaitClock())
    -> base::Result<typename std::invoke_result_t<Fetch&, const base::Context&>::value_type::value_type> {
  using T = typename std::invoke_result_t<Fetch&, const base::Context&>::value_type::value_type;
  options.Interval = poll_internal::IntervalOf(options);
  options.Timeout = poll_internal::TimeoutOf(options);
  const auto deadline = clock.Now() + std::chrono::duration_cast<base::Clock::duration>(options.Timeout);
  std::string last_seen;
  while (clock.Now() < deadline) {
    base::Result<std::optional<T>> got = fetch(ctx);
    if (!got) return std::unexpected(std::move(got.error()));
    if (got->has_value()) {
      const PollVerdict verdict = judge(static_cast<const T&>(**got));
      if (!verdict.State.empty()) last_seen = verdict.State;
      if (verdict.Done) return std::move(**got);
      if (verdict.Failed) return std::unexpected(poll_internal::FailedError(options, verdict.FailureReason));
    }
    if (auto waited = clock.SleepFor(ctx, options.Interval); !waited) return std::unexpected(waited.error());
  }
  return std::unexpected(poll_internal::NeverReachedError(options, last_seen));
}

// Waits for a deletion. `probe`: (const base::Context&) -> base::Result<int>,
// kGone when the object is gone (a 404), kTerminal when it will never be
// deleted, anything else while it is still there. A probe error is returned
// unchanged whatever the outcome. Target is never read.
base::Status PollUntilGone(const base::Context& ctx,
                           const std::function<base::Result<int>(const base::Context&)>& probe, PollOptions options,
                           const WaitClock& clock = SystemWaitClock());

// Collects every item of a paged list, in order.
//   fetch: (const base::Context&, const std::optional<std::string>& token)
//          -> base::Result<Page<T>>; the token is absent for the first page.
// Fails with the fetch's error unchanged, after 10000 pages with "stopped
// after 10000 pages; the list did not end", or when a token comes back a
// second time. Pages already read are dropped on failure.
template <typename Fetch>
auto WalkPages(const base::Context& ctx, Fetch&& fetch)
    -> base::Result<decltype(std::declval<typename std::invoke_result_t<Fetch&, const base::Context&,
                                                                        const std::optional<std::string>&>::value_type>()
                                 .Items)> {
  using Items = decltype(std::declval<typename std::invoke_result_t<Fetch&, const base::Context&,
                                                                    const std::optional<std::string>&>::value_type>()
                             .Items);
  Items out;
  std::optional<std::string> token;
  std::set<std::string> seen;
  for (int pages = 0;; ++pages) {
    if (pages >= kMaxPages) return std::unexpected(poll_internal::TooManyPagesError());
    auto page = fetch(ctx, static_cast<const std::optional<std::string>&>(token));
    if (!page) return std::unexpected(std::move(page.error()));
    for (auto& item : page->Items) out.push_back(std::move(item));
    if (!page->NextPageToken || page->NextPageToken->empty()) return out;
    if (!seen.insert(*page->NextPageToken).second) {
      return std::unexpected(poll_internal::RepeatedTokenError(*page->NextPageToken));
    }
    token = std::move(page->NextPageToken);
  }
}

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_POLL_H_
