// The shape most creates share under SendIdempotent: one call that the
// platform accepts with the new object's id, then a wait or read-back of
// that object. When the object reads as gone (404, or a state for which
// IsGoneState holds), the answer was a replay of an earlier create's, and
// the create is sent once more under a fresh key (replay.h says why).
#ifndef VELMORA_INTERNAL_VELMORACLIENT_REPLAY_CREATE_H_
#define VELMORA_INTERNAL_VELMORACLIENT_REPLAY_CREATE_H_

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "api/gen/types.h"
#include "internal/velmoraclient/replay.h"

namespace velmoraclient {

// What one create gave.
template <typename Object>
struct CreateOutcome {
  std::optional<std::string> id;    // set once the platform accepted the create
  std::optional<Object> object;     // where the wait or read-back ended
  std::optional<Object> last_seen;  // the last object read by a wait that failed
  bool gone = false;                // the object the answer named is gone
  std::string error;                // what failed, before or after acceptance
};

// Sends a create with `request`'s deterministic key, and once more with a
// fresh one when the object its answer names is gone.
//   call:   (const gen::RequestEditorFn& editor) -> base::Result<std::string>:
//           the create call with `editor` as its only per-call editor; the
//           accepted object's id, or the error text of the refusal.
//   settle: (const std::string& id, CreateOutcome<Object>& out) -> void: the
//           wait or read-back of the accepted object; it sets `object`, or
//           `error` (and `last_seen`), and `gone` when the object is gone.
// A resource holding an outcome with `id` set keeps the object in state
// whatever `error` says, so Terraform taints it.
template <typename Object, typename Call, typename Settle>
CreateOutcome<Object> SendCreate(const IdempotentRequest& request, const tf::log::Logger* logger, Call&& call,
                                 Settle&& settle) {
  return SendIdempotent(
      request, logger,
      [&](const gen::RequestEditorFn& editor) {
        CreateOutcome<Object> out;
        auto id = call(editor);
        if (!id) {
          out.error = id.error().Text();
          return out;
        }
        out.id = std::move(*id);
        settle(static_cast<const std::string&>(*out.id), out);
        if (out.gone) {
          out.object.reset();
          if (out.error.empty()) out.error = "the object " + *out.id + " is gone after its create";
        }
        return out;
      },
      [](const CreateOutcome<Object>& got) { return got.gone ? Answer::kStale : Answer::kFresh; });
}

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

// The read-back of a create answered with no wait: `object` when the read
// found it, `gone` on 404 or when its `State` is a gone state, else the
// error. `read(id)` returns the generated Get response; `typed(response)`
// its record or null; `failure(response)` the error text of another answer.
template <typename Object, typename Read, typename Typed, typename Failure>
void ReadBack(const std::string& id, CreateOutcome<Object>& out, Read&& read, Typed&& typed, Failure&& failure) {
  auto got = read(id);
  if (!got) {
    out.error = got.error().Text();
    return;
  }
  if (got->StatusCode() == 404) {
    out.gone = true;
    return;
  }
  const Object* object = typed(*got);
  if (object == nullptr) {
    out.error = failure(*got);
    return;
  }
  if constexpr (requires { std::string_view(object->State.Value()); }) {
    if (IsGoneState(object->State.Value())) {
      out.gone = true;
      return;
    }
  }
  out.object = *object;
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
