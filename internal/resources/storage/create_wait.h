// The waits of the area's asynchronous objects until a state (a volume's,
// a node storage intent's), and the creates that the descriptions' create
// steps settle with (`settle: {wait: ..., helper: ...}`): the snapshot's and
// the image's, as the pieces of common::CreateUnderKey they share.
//
// Such a create goes under its deterministic key, is answered 202 with the
// object, and settles with the wait until the object reaches the state its
// velmoraclient::waits options name ("error" fails at once). An object that
// reads 404 or a gone state in the wait was an earlier create's answer,
// replayed for the same key, and the create is sent once more under a fresh
// key (velmoraclient/replay.h says why); one still gone after that stays
// tracked with the error, as does one whose wait failed, with the create's
// answer as its state. Nothing here keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_CREATE_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_CREATE_WAIT_H_

#include <optional>
#include <string>
#include <utility>

#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/replay.h"

namespace storage {

// Reads `get(ctx)` (a Get call) on the frame's clock, as `options` say,
// until the record's state is `options.Target`; the state "error" fails the
// wait with `failure(record)` as its reason, and an answer without the
// record goes on. With `gone`, a 404 or a gone state sets it and ends the
// wait ("<kind> <id> is gone").
template <typename Record, typename Get, typename Failure>
base::Result<Record> awaitState(const common::frameTools& t, const base::Context& ctx,
                                const velmoraclient::PollOptions& options, Get&& get, Failure&& failure,
                                bool* gone = nullptr) {
  return velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<Record>> {
        auto got = get(c);
        if (!got) return std::unexpected(got.error());
        if (gone != nullptr &&
            (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value())))) {
          *gone = true;
          return std::unexpected(base::Error(options.Kind + " " + options.ID + " is gone"));
        }
        if (got->JSON200) return std::optional<Record>(*got->JSON200);
        return std::optional<Record>();
      },
      [&](const Record& r) {
        velmoraclient::PollVerdict verdict;
        verdict.State = r.State.Value();
        verdict.Done = verdict.State == options.Target;
        verdict.Failed = verdict.State == "error";
        if (verdict.Failed) verdict.FailureReason = failure(r);
        return verdict;
      },
      options, t.clock);
}

// Reads the object `get(ctx, id)` (a Get call) until it is in the state
// `options.Target`, on the frame's clock: nullopt once it reads 404 or a
// gone state; the state "error" fails the wait with `failure` as its
// reason.
template <typename Record, typename Get>
common::Settled<Record> awaitTarget(const common::frameTools& t, const base::Context& ctx,
                                    velmoraclient::PollOptions options, const std::string& id,
                                    const std::string& failure, Get& get) {
  options.ID = id;
  bool gone = false;
  auto reached = awaitState<Record>(
      t, ctx, options, [&](const base::Context& c) { return get(c, id); },
      [&](const Record&) { return failure; }, &gone);
  if (gone) return std::optional<Record>();
  if (!reached) return std::unexpected(std::move(reached.error()));
  return std::optional<Record>(std::move(*reached));
}

// The create of an asynchronous object named `what` under `key`:
// `post(editor)` sends it, answered 202 with the object in `typed`; then
// awaitTarget with `options` of `get(ctx, id)` for the answer's id, its
// error, as it is, the error of a failed settle, and "<kind> <id> is gone
// after its create" (the kind of `options`) that of an object still gone
// after the resend.
template <typename Post, typename Response, typename Record, typename Get>
common::CreatedObject<Record> createAwaited(const common::frameTools& t, const base::Context& ctx, std::string what,
                                            common::IdempotencyInputs key, const velmoraclient::PollOptions& options,
                                            const std::string& failure, Post&& post,
                                            std::optional<Record> Response::*typed, Get&& get) {
  return common::CreateUnderKey(
      t.client, t.logger,
      common::AwaitedCreateCall(std::move(what), std::move(key), options.Kind),
      std::forward<Post>(post), typed, [&](const Record& made) -> common::Settled<Record> {
        return awaitTarget<Record>(t, ctx, options, made.Id, failure, get);
      });
}

// The snapshot's create: awaited until "available"; "error" fails it as
// "entered `error` state".
template <typename Post, typename Response, typename Record, typename Get>
common::CreatedObject<Record> createSnapshotAwaited(const common::frameTools& t, const base::Context& ctx,
                                                    std::string what, common::IdempotencyInputs key,
                                                    const velmoraclient::PollOptions& options, Post&& post,
                                                    std::optional<Record> Response::*typed, Get&& get) {
  return createAwaited(t, ctx, std::move(what), std::move(key), options, "entered `error` state",
                       std::forward<Post>(post), typed, std::forward<Get>(get));
}

// The image's create from a snapshot: awaited until "active"; "error"
// fails it as "image entered `error` state".
template <typename Post, typename Response, typename Record, typename Get>
common::CreatedObject<Record> createImageAwaited(const common::frameTools& t, const base::Context& ctx,
                                                 std::string what, common::IdempotencyInputs key,
                                                 const velmoraclient::PollOptions& options, Post&& post,
                                                 std::optional<Record> Response::*typed, Get&& get) {
  return createAwaited(t, ctx, std::move(what), std::move(key), options, "image entered `error` state",
                       std::forward<Post>(post), typed, std::forward<Get>(get));
}

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_CREATE_WAIT_H_
