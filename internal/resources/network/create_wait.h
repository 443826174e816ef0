// The create of the area's asynchronous objects (VPCs, subnets, security
// groups, network interfaces, NAT gateways), as the piece of
// common::CreateUnderKey they share.
//
// An asynchronous object's create goes under its deterministic key, is
// answered 202 with the object, and settles with the wait until the object
// is available. An object that reads as gone in the wait was an earlier
// create's answer, replayed for the same key, and the create is sent once
// more under a fresh key (velmoraclient/replay.h says why); one still gone
// after that stays tracked with the error, as does one whose wait failed,
// with the create's answer as its state. Nothing here keeps state between
// calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CREATE_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CREATE_WAIT_H_

#include <optional>
#include <string>
#include <utility>

#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/wait.h"
#include "internal/velmoraclient/replay_create.h"

namespace network {

// The create of an asynchronous object named `what` ("velmora_vpc create")
// under `key`: `post(editor)` sends it, answered 202 with the object in
// `typed`; then pollUntilAvailable with `options` of `get(ctx, id)` (a Get
// call) for the answer's id, on the frame's clock, the wait's error as it
// is the error of a failed settle, and "<kind> <id> is gone after its
// create" (the kind of `options`) that of an object still gone after the
// resend, which stays tracked.
template <typename Post, typename Response, typename Record, typename Get>
common::CreatedObject<Record> createAwaited(const common::frameTools& t, const base::Context& ctx, std::string what,
                                            common::IdempotencyInputs key, const velmoraclient::PollOptions& options,
                                            Post&& post, std::optional<Record> Response::*typed, Get&& get) {
  return common::CreateUnderKey(
      t.client, t.logger,
      common::AwaitedCreateCall(std::move(what), std::move(key), options.Kind),
      std::forward<Post>(post), typed, [&](const Record& made) -> common::Settled<Record> {
        return pollUntilAvailable(ctx, t.clock, options, made.Id,
                                  [&](const base::Context& c) { return get(c, made.Id); });
      });
}

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CREATE_WAIT_H_
