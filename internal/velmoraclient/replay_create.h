// What creates and updates share under SendIdempotent beside the
// resources' own create protocol (internal/resources/common/create.h): a
// call asked for once more when its answer came but cannot be read, and an
// update keyed to the object's revision, sent once more under a fresh key
// when its answer was a stale replay (replay.h says why).
#ifndef VELMORA_INTERNAL_VELMORACLIENT_REPLAY_CREATE_H_
#define VELMORA_INTERNAL_VELMORACLIENT_REPLAY_CREATE_H_

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "api/gen/types.h"
#include "internal/velmoraclient/replay.h"

namespace velmoraclient {

// Makes a call with `send()` and, when its answer came but cannot be read
// (UnreadableAnswer, or `untyped(answer)`: an accepting status without its
// typed record), once more: under the same key the platform replays the
// answer it kept and makes nothing more, so the object is found instead of
// being left untracked.
template <typename Send, typename Untyped>
auto SendReadable(Send&& send, Untyped&& untyped) -> std::invoke_result_t<Send&> {
  auto answer = send();
  if (!answer ? UnreadableAnswer(answer.error()) : untyped(*answer)) answer = send();
  return answer;
}

// The revision an update's key covers, for records with an update time: the
// object's `UpdatedAt` as `get()` (a generated Get call) reads it now.
// `failure(response)` gives the error text of an answer without the record.
template <typename Get, typename Failure>
base::Result<std::string> UpdateTimeRevision(Get&& get, Failure&& failure) {
  auto got = get();
  if (!got) return std::unexpected(std::move(got.error()));
  if (!got->JSON200) return base::Fail(failure(*got));
  return gen::FormatTime(got->JSON200->UpdatedAt);
}

// An update keyed to the object's revision: `get()` (a generated Get call)
// reads the object now, `revision_of(record)` takes the revision of its
// JSON200 record (a version, an etag, an update time; "" for none), and
// `send(editor)` makes the update under `request`'s key with that revision,
// so that a change made once before (A to B, back to A, then B again) is a
// new request and never gets the earlier answer replayed. `judge(result)`
// says kStale for an answer that still shows the change unmade (an update
// without a revision reads the object back for it): it is sent once more
// under a fresh key. A read that fails gives its error, and an answer
// without the record `failure(response)`, the error text; nothing is sent
// then.
template <typename Get, typename Failure, typename RevisionOf, typename Send, typename Judge>
auto SendAtRevision(IdempotentRequest request, const tf::log::Logger* logger, Get&& get, Failure&& failure,
                    RevisionOf&& revision_of, Send&& send, Judge&& judge)
    -> base::Result<std::invoke_result_t<Send&, const gen::RequestEditorFn&>> {
  auto got = get();
  if (!got) return std::unexpected(std::move(got.error()));
  if (!got->JSON200) return base::Fail(failure(*got));
  request.revision = revision_of(*got->JSON200);
  return SendIdempotent(request, logger, send, judge);
}

// SendAtRevision for records with an update time: the revision is the
// object's `UpdatedAt` (UpdateTimeRevision), and the answer is taken as it
// comes (the revision tells every change apart).
template <typename Get, typename Failure, typename Send>
auto SendAtUpdateTime(IdempotentRequest request, const tf::log::Logger* logger, Get&& get, Failure&& failure,
                      Send&& send) -> std::invoke_result_t<Send&, const gen::RequestEditorFn&> {
  auto sent = SendAtRevision(
      std::move(request), logger, std::forward<Get>(get), std::forward<Failure>(failure),
      [](const auto& record) { return gen::FormatTime(record.UpdatedAt); }, send,
      [](const auto&) { return Answer::kFresh; });
  if (!sent) return std::unexpected(std::move(sent.error()));
  return *std::move(sent);
}

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_REPLAY_CREATE_H_
