// The two waits of the network area's asynchronous resources.
//
// After a create the platform answers with the new object while it is still
// being built: pollUntilAvailable reads it until its state is "available"
// (done) or "error" (failed), or until it reads as gone. After an accepted
// delete, deletedAndGone probes until the object answers 404. Both read at
// once and then once a second, for at most 120 seconds of `clock`, and end
// with the context's error when the operation is cancelled. Nothing here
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

// How a delete's answer says that the platform began the delete: a typed
// 202 (the delete declares its answer), a 202, or any success.
inline constexpr auto kAcceptedTyped = [](const auto& answer) { return answer.JSON202.has_value(); };
inline constexpr auto kAccepted202 = [](const auto& answer) { return answer.StatusCode() == 202; };
inline constexpr auto kAcceptedBelow300 = [](const auto& answer) { return answer.StatusCode() < 300; };

// A delete call's `answer` and the wait after it as one answer, for a
// resource frame's Delete (common::DeleteResource, whose statuses count it
// done): the answer itself when the object is gone (404) or, once the
// delete is `accepted(answer)`, when `probe` ((const base::Context&) ->
// base::Result<Response> of the Get call) answers 404, any other answer
// meaning "still there"; otherwise the unexpected-response error of a
// delete not accepted, the wait's error ("<kind> <id> did not reach
// deletion within 2m0s", `kind` the delete's own word), or the call's own.
template <typename Accepted, typename Answer, typename Probe>
base::Result<Answer> deletedAndGone(const base::Context& ctx, const common::frameTools& t, std::string kind,
                                    std::string id, Accepted&& accepted, base::Result<Answer> answer,
                                    Probe&& probe) {
  if (!answer || answer->StatusCode() == 404) return answer;
  if (!accepted(*answer)) return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
  velmoraclient::PollOptions options{velmoraclient::kDefaultPollInterval, velmoraclient::kDefaultPollTimeout,
                                     std::move(kind), std::move(id), ""};
  auto done = velmoraclient::PollUntilGone(
      ctx,
      [&](const base::Context& c) -> base::Result<int> {
        auto got = probe(c);
        if (!got) return std::unexpected(std::move(got.error()));
        return got->StatusCode() == 404 ? velmoraclient::kGone : 0;
      },
      std::move(options), t.clock);
  if (!done) return std::unexpected(std::move(done.error()));
  return answer;
}

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_WAIT_H_
