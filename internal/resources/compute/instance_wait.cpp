/*
 * Polls one instance until its state is among those the caller accepts, a set that stableStates
 * builds. Each pass either returns the instance, fails, or sleeps and reads again. Accepted states
 * are tested before the gone and error ones, so a caller may wait for a gone state and receive the
 * instance instead of a failure.
 */
#include "internal/resources/compute/instance_wait.h"

#include <fmt/format.h>

#include "api/gen/compute.api.gen.h"
#include "base/text.h"
#include "internal/velmoraclient/replay.h"

namespace compute {

StateSet stableStates(std::initializer_list<std::string_view> states) {
  StateSet set;
  // Stores an owned string for each view, so the set outlives the text passed in; duplicates
  // collapse.
  for (auto s : states) set.emplace(s);
  return set;
}

base::Result<gen::Instance> pollUntilStable(const base::Context& ctx, const common::clientAPI& client,
                                            const velmoraclient::WaitClock& clock, std::string_view project,
                                            std::string_view id, const StateSet& wanted,
                                            std::optional<gen::Instance>* last_seen) {
  const auto deadline = clock.Now() + kInstanceWaitTimeout;
  std::string last_state;
  std::string last_reason;
  // Checked before each read: if reads took no time they would fall at seconds 0 to 119, and at
  // 120 the wait gives up.
  while (clock.Now() < deadline) {
    auto got = client.compute->GetInstanceWithResponse(ctx, project, id);
    if (!got) return std::unexpected(got.error());
    // An instance that is gone never comes back: say so at once rather
    // than at the deadline.
    if (got->StatusCode() == 404) {
      return std::unexpected(base::Error(fmt::format("instance {} is gone: it reads 404 (not found)", id),
                                         base::ErrorKind::kNotFound));
    }
    if (got->JSON200) {
      const gen::Instance& instance = *got->JSON200;
      // Stored before the state is judged, so the caller has the instance even when the wait then
      // fails.
      if (last_seen != nullptr) *last_seen = instance;
      last_state = instance.State.Value();
      last_reason = instance.StateReason.value_or("");
      if (wanted.contains(last_state)) return instance;
      if (velmoraclient::IsGoneState(last_state)) {
        return std::unexpected(base::Error(fmt::format("instance {} is gone: its state is {}", id, last_state),
                                           base::ErrorKind::kNotFound));
      }
      if (last_state == gen::InstanceState::kError) {
        return std::unexpected(base::Error("instance entered `error` state during create reconciliation: " +
                                           last_reason));
      }
    }
    // Reached for an unwanted state and also for an answer without an instance, such as a server
    // error, which leaves the last known state and reason in place for the time-out text.
    if (auto slept = clock.SleepFor(ctx, kInstanceWaitInterval); !slept) return std::unexpected(slept.error());
  }
  return std::unexpected(base::Error(fmt::format("instance {} never reached a stable state (last seen: {}) within {}{}",
                                                 id, last_state, base::FormatDuration(kInstanceWaitTimeout),
                                                 last_reason.empty() ? "" : ": " + last_reason)));
}

}  // namespace compute
