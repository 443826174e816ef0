// A database create that the platform accepts (202) and then carries out,
// sent under its deterministic key through velmoraclient::SendIdempotent:
// when the wait finds the object the answer named gone (404, or a deleting
// or deleted status), the answer was the replay of an earlier create's, and
// the create is sent once more with a fresh random key.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_ACCEPTED_CREATE_H_
#define VELMORA_INTERNAL_RESOURCES_DB_ACCEPTED_CREATE_H_

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/error.h"
#include "framework/log/logger.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/replay.h"

namespace db {

// What one create under one key gave. Wait is the area's wait result
// ({last, error, gone}).
template <typename T, typename Wait>
struct acceptedCreate {
  std::optional<T> accepted;  // the record the create was answered with
  Wait waited;                // its wait, when accepted
  std::string error;          // why it was not accepted
};

// post:  (const gen::RequestEditorFn&) -> base::Result<Response>, whose
//        `typed` member holds the accepted record;
// wait:  (const std::string& id) -> Wait.
// Sends the create with its deterministic key and waits for the object;
// when the wait finds it gone, logs the resend and sends once more with a
// fresh key. An answer that came but cannot be read is asked for again
// with the same key (the platform replays what it kept and makes nothing
// more). When the resend is refused, the first accepted object is what is
// returned, with both errors, so that it stays tracked and the next refresh
// drops it if it is really gone.
template <typename Response, typename T, typename Post, typename WaitFn>
auto sendAcceptedCreate(const velmoraclient::IdempotentRequest& request, const tf::log::Logger* logger,
                        const common::clientAPI& client, Post&& post, std::optional<T> Response::*typed, WaitFn&& wait)
    -> acceptedCreate<T, std::invoke_result_t<WaitFn&, const std::string&>> {
  using Out = acceptedCreate<T, std::invoke_result_t<WaitFn&, const std::string&>>;
  std::optional<Out> first;
  Out got = velmoraclient::SendIdempotent(
      request, logger,
      [&](const gen::RequestEditorFn& editor) {
        Out out;
        base::Result<Response> answer = post(editor);
        const bool unreadable = !answer ? velmoraclient::UnreadableAnswer(answer.error())
                                        : answer->StatusCode() / 100 == 2 && !((*answer).*typed);
        if (unreadable) answer = post(editor);
        if (!answer) {
          out.error = answer.error().Text();
        } else if (!((*answer).*typed)) {
          out.error = client.HTTPError(answer->StatusCode(), answer->Body).Text();
        } else {
          out.accepted = *((*answer).*typed);
          out.waited = wait(out.accepted->Id);
        }
        if (!first) first = out;
        return out;
      },
      [](const Out& out) { return out.waited.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
  if (!got.accepted && first && first->accepted) {
    std::string why = first->waited.error ? first->waited.error->Text() : std::string("it is gone");
    first->waited.error = base::Error(why + " (sent again with a fresh key: " + got.error + ")");
    return std::move(*first);
  }
  return got;
}

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_ACCEPTED_CREATE_H_
