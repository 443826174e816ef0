// The create wait of the network area's asynchronous resources.
//
// After a create the platform answers with the new object while it is still
// being built: pollUntilAvailable reads it until its state is "available"
// (done) or "error" (failed), or until it reads as gone. It reads at once
// and then once a second, for at most 120 seconds of `clock`, and ends with
// the context's error when the operation is cancelled. (The wait after an
// accepted delete is common::DeletedAndGone, waited_delete.h.) Nothing here
// keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_WAIT_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

// The verdict of one object read during a create's wait: Done for exactly
// "available", Failed for exactly "error" (reason "entered `error` state"),
// neither for anything else; State is `state` as read.
velmoraclient::PollVerdict availableVerdict(std::string_view state);

// Reads with `get` ((const base::Context&) -> base::Result<Response>, a Get
// call whose response has JSON200 with a `State`) until the object is
// available, as a create's settle step: the object, or nullopt at once on a
// 404 or a gone state (the create's answer was a replay,
// velmoraclient/replay.h); an answer without the object is "not yet".
// `options` is one of velmoraclient::waits (kVPC, kSubnet, ...); its ID
// becomes `id`. Errors: the call's error, "<kind> <id> entered `error`
// state during reconciliation", "<kind> <id> never reached "available"
// (last seen: <state>) within 2m0s", the context's error.
template <typename Get>
auto pollUntilAvailable(const base::Context& ctx, const velmoraclient::WaitClock& clock,
                        velmoraclient::PollOptions options, std::string id, Get&& get)
    -> common::Settled<std::decay_t<decltype(*get(ctx)->JSON200)>> {
  using Object = std::decay_t<decltype(*get(ctx)->JSON200)>;
  options.ID = std::move(id);
  bool gone = false;
  auto fetch = [&](const base::Context& c) -> base::Result<std::optional<Object>> {
    auto got = get(c);
    if (!got) return std::unexpected(std::move(got.error()));
    if (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value()))) {
      // Ends the wait at once: the create's answer was a replay.
      gone = true;
      return base::Fail("gone");
    }
    return std::move(got->JSON200);
  };
  auto judge = [](const Object& object) { return availableVerdict(object.State.Value()); };
  auto ready = velmoraclient::Poll(ctx, fetch, judge, std::move(options), clock);
  if (gone) return std::optional<Object>();
  if (!ready) return std::unexpected(std::move(ready.error()));
  return std::optional<Object>(std::move(*ready));
}

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_WAIT_H_
