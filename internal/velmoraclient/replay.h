// Creates and updates under a deterministic idempotency key that never keep
// a stale answer.
//
// Why: a platform keeps the answer it gave for an Idempotency-Key for a
// while, and answers every later request with that key by replaying it,
// without acting. A deterministic key is the same for the same inputs, so
// two situations come back to a key whose answer no longer holds:
//   - an object deleted (outside Terraform, or by a replacement) and then
//     created again with the same inputs: the replay names the deleted
//     object, which now reads 404 or shows a deleted state;
//   - an update A->B, then B->A, then A->B again: the third carries the
//     first one's key and the replay reports B as applied, with nothing done.
// So a create checks the object its answer names (its wait or read-back)
// and, when that object is gone, sends the create once more with a fresh
// random key; and an update's key covers the object's current revision
// (version, etag or update time), so that the same change of a changed
// object is a new request. Where the record has no revision, the update's
// read-back must show the values sent, or the update is sent once more with
// a fresh random key. Only one resend: a second stale answer cannot come
// from the same key, so what the fresh key answers stands.
//
// Use (one function per create or update, in the resource):
//
//   velmoraclient::IdempotentRequest key{
//       .what = "velmora_thing create", .scope = ..., .fingerprint = ...};
//   auto outcome = velmoraclient::SendIdempotent(
//       key, logger,
//       [&](const gen::RequestEditorFn& editor) { return send_and_wait(editor); },
//       [&](const auto& got) { return got.gone ? velmoraclient::Answer::kStale
//                                              : velmoraclient::Answer::kFresh; });
//
// `send` makes the whole call (and its wait or read-back) with the editor
// it is given as the call's only per-call editor, and reports nothing
// itself; `judge` looks at what it returned. Everything here is safe for
// concurrent use; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_REPLAY_H_
#define VELMORA_INTERNAL_VELMORACLIENT_REPLAY_H_

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "api/gen/runtime.h"
#include "base/error.h"
#include "framework/log/logger.h"

namespace velmoraclient {

// What the first answer of a create or update turned out to be.
enum class Answer {
  kFresh,  // it holds: keep it
  kStale,  // a replay of an earlier request's answer: send once more
};

// The deterministic key of one create or update.
struct IdempotentRequest {
  // Names the request in the log ("velmora_instance create"); never holds
  // an input's value.
  std::string what;
  std::string scope;
  std::string fingerprint;
  // Updates only: the object's current revision as the platform reports it
  // (version, etag or update time); empty when the record has none.
  std::string revision;
};

// The key of the first attempt: DeterministicKey(scope, fingerprint), or,
// with a revision, DeterministicKey(scope, fingerprint + "\n@" + revision).
// The fingerprint itself stays the resource's.
std::string FirstKeyOf(const IdempotentRequest& request);

// The per-call editor of the first attempt: sets FirstKeyOf(request).
gen::RequestEditorFn FirstKeyEditor(const IdempotentRequest& request);

// The per-call editor of the resend: a new random (version-4) key, made
// the first time the editor runs and kept, so that every retry of that call,
// and a call made again with the same editor, carries the same one. Fails
// the call, sending nothing, when the random source fails.
gen::RequestEditorFn FreshKeyEditor();

// True when a call's error says an answer came but could not be read (a
// body that does not decode), as opposed to no answer at all (network, TLS,
// cancellation, time-out). Sending the same request again under the same
// key then replays the answer the platform kept, and creates nothing more.
bool UnreadableAnswer(const base::Error& error);

// Logs at WARN that `request`'s first answer was stale and it is sent again
// with a fresh key: its `what` and `scope` only (no input values, no key).
void LogStaleReplay(const tf::log::Logger* logger, const IdempotentRequest& request, std::string_view why);

// True for the states in which an object an answer names no longer exists
// or is on its way out: "deleted", "deleting", "terminated", "terminating",
// "removed" (case-sensitive).
bool IsGoneState(std::string_view state);

// Sends `request` with its deterministic key; when `judge` finds the answer
// stale, logs WARN (naming `judge`'s verdict only) and sends it once more
// with a fresh random key, returning what that gives.
//   send:  (const gen::RequestEditorFn& editor) -> R
//   judge: (const R&) -> Answer
// `logger` may be null (nothing is logged).
template <typename Send, typename Judge>
  requires std::is_invocable_v<Send&, const gen::RequestEditorFn&> &&
           std::is_invocable_r_v<Answer, Judge&, const std::invoke_result_t<Send&, const gen::RequestEditorFn&>&>
auto SendIdempotent(const IdempotentRequest& request, const tf::log::Logger* logger, Send&& send, Judge&& judge)
    -> std::invoke_result_t<Send&, const gen::RequestEditorFn&> {
  auto first = send(FirstKeyEditor(request));
  if (judge(static_cast<const decltype(first)&>(first)) != Answer::kStale) return first;
  LogStaleReplay(logger, request, "the answer to its deterministic key names an object that is gone or a change "
                                  "that was not made");
  return send(FreshKeyEditor());
}

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_REPLAY_H_
