// The two waits of the network area's asynchronous resources.
//
// After a create the platform answers with the new object while it is still
// being built: pollUntilAvailable reads it until its state is "available"
// (done) or "error" (failed); a read without the object (a 404 or any other
// answer) counts as "not yet". After an accepted delete, awaitDeleted probes
// until the object answers 404. Both read at once and then once a second,
// for at most 120 seconds of `clock`, and end with the context's error when
// the operation is cancelled. Nothing here keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_WAIT_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/client_api.h"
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
// available. `options` is one of velmoraclient::waits (kVPC, kSubnet, ...);
// its ID becomes `id`. Errors: the call's error, "<kind> <id> entered
// `error` state during reconciliation", "<kind> <id> never reached
// "available" (last seen: <state>) within 2m0s", the context's error.
//
// With `gone` given (a create's wait), a 404 or a gone state ends the wait at
// once, sets it, and fails with "<kind> <id> is gone after its create": the
// create's answer was a replay (velmoraclient/replay.h).
template <typename Get>
auto pollUntilAvailable(const base::Context& ctx, const velmoraclient::WaitClock& clock,
                        velmoraclient::PollOptions options, std::string id, Get&& get, bool* gone = nullptr)
    -> base::Result<std::decay_t<decltype(*get(ctx)->JSON200)>> {
  using Object = std::decay_t<decltype(*get(ctx)->JSON200)>;
  options.ID = std::move(id);
  auto fetch = [&](const base::Context& c) -> base::Result<std::optional<Object>> {
    auto got = get(c);
    if (!got) return std::unexpected(std::move(got.error()));
    if (gone != nullptr &&
        (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value())))) {
      *gone = true;
      return base::Fail(options.Kind + " " + options.ID + " is gone after its create");
    }
    return std::move(got->JSON200);
  };
  auto judge = [](const Object& object) { return availableVerdict(object.State.Value()); };
  return velmoraclient::Poll(ctx, fetch, judge, std::move(options), clock);
}

// What a delete call answered, as the waited delete judges it.
struct DeleteAnswer {
  int status = 0;          // the HTTP status
  bool accepted = false;   // the platform began the delete (typed 202, or the status alone where it decides)
  std::string_view body;   // for the unexpected-response text
};

// The waited delete after the call: 404 is success without a wait; an
// accepted delete waits with `probe` ((const base::Context&) ->
// base::Result<Response> of the Get call) until it answers 404, any other
// answer meaning "still there"; anything else is the unexpected-response
// error of `client`. `kind` is the delete wait's kind word; the time-out
// text is "<kind> <id> did not reach deletion within 2m0s".
template <typename Probe>
base::Status awaitDeleted(const base::Context& ctx, const common::clientAPI& client,
                          const velmoraclient::WaitClock& clock,
                          std::string kind, std::string id, const DeleteAnswer& answer, Probe&& probe) {
  if (answer.status == 404) return {};
  if (!answer.accepted) return std::unexpected(client.HTTPError(answer.status, answer.body));
  velmoraclient::PollOptions options{velmoraclient::kDefaultPollInterval, velmoraclient::kDefaultPollTimeout,
                                     std::move(kind), std::move(id), ""};
  return velmoraclient::PollUntilGone(
      ctx,
      [&](const base::Context& c) -> base::Result<int> {
        auto got = probe(c);
        if (!got) return std::unexpected(std::move(got.error()));
        return got->StatusCode() == 404 ? velmoraclient::kGone : 0;
      },
      std::move(options), clock);
}

// How a delete's answer says that the platform began the delete: a typed
// 202 (the delete declares its answer), a 202, or any success.
inline constexpr auto kAcceptedTyped = [](const auto& answer) { return answer.JSON202.has_value(); };
inline constexpr auto kAccepted202 = [](const auto& answer) { return answer.StatusCode() == 202; };
inline constexpr auto kAcceptedBelow300 = [](const auto& answer) { return answer.StatusCode() < 300; };

// A delete call's `answer` and the wait after it as one answer, for a
// resource frame's Delete (common::DeleteResource, whose statuses count it
// done): the answer itself when the object is gone (404) or, once the
// delete is `accepted(answer)`, when `probe` saw it gone; otherwise the
// error awaitDeleted gives (the unexpected-response error of a delete not
// accepted, the wait's), or the call's own.
template <typename Accepted, typename Answer, typename Probe>
base::Result<Answer> deletedAndGone(const base::Context& ctx, const common::frameTools& t,
                                    std::string kind, std::string id, Accepted&& accepted,
                                    base::Result<Answer> answer, Probe&& probe) {
  if (!answer) return answer;
  auto done = awaitDeleted(ctx, t.client, t.clock, std::move(kind), std::move(id),
                           {answer->StatusCode(), accepted(*answer), answer->Body}, std::forward<Probe>(probe));
  if (!done) return std::unexpected(std::move(done.error()));
  return answer;
}

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_WAIT_H_
