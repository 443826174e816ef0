// One create answered at once (201, no wait), and the read-back of the
// object its answer names: what a create under a deterministic key sends
// through velmoraclient::SendIdempotent, so that an answer naming an object
// that is gone (a replay of an earlier create's answer) is found stale.
//
//   auto got = velmoraclient::SendIdempotent(
//       request, logger,
//       [&](const gen::RequestEditorFn& editor) {
//         return common::CreateThenReadBack(
//             *client, "group",
//             [&] { return client->identity->CreateGroupWithResponse(ctx, body, {editor}); },
//             &gen::CreateGroupResponse::JSON201, &gen::IamGroup::Id,
//             [&](const std::string& id) { return client->identity->GetGroupWithResponse(ctx, id); },
//             &gen::GetGroupResponse::JSON200);
//       },
//       common::JudgeCreated<gen::IamGroup>);
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CREATED_READ_BACK_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CREATED_READ_BACK_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "internal/resources/common/client_base.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

namespace common {

// What one create under one key gave.
//   object set, error empty: the object as read back after the create;
//   object set, error set:   the create made it, the read-back failed (the
//                            object is the create's answer): keep it in
//                            state with the error;
//   object empty:            nothing to track; `gone` when the answer named
//                            an object that reads 404 or a gone state.
template <typename T>
struct CreatedObject {
  std::optional<T> object;
  bool gone = false;
  std::string error;
};

// The judge of SendIdempotent over a CreatedObject.
template <typename T>
velmoraclient::Answer JudgeCreated(const CreatedObject<T>& got) {
  return got.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh;
}

// Sends `post()` (a typed create call, returning base::Result<Response>;
// its answer's `typed` member holds the created record), then `read(record)`
// (base::Result<std::optional<T>>: nullopt when the object reads 404 or a
// gone state). An answer that came but cannot be read (UnreadableAnswer, or
// a 2xx without its typed record) is asked for once more with the same
// call: the platform replays what it kept under the key and makes nothing
// more (velmoraclient::SendReadable). `what` names the object in errors
// ("group"). A create whose answer carries a secret made once (a key's
// private half) passes AnswerBody::kWithheld: an answer without its record
// is then named by its status alone, never quoted.
enum class AnswerBody { kQuoted, kWithheld };
template <typename Response, typename T, typename Post, typename Read>
CreatedObject<T> CreateThenReadBack(const clientBase& client, std::string_view what, Post&& post,
                                    std::optional<T> Response::*typed, Read&& read,
                                    AnswerBody body = AnswerBody::kQuoted) {
  CreatedObject<T> out;
  base::Result<Response> answer = velmoraclient::SendReadable(post, [&](const Response& a) {
    return a.StatusCode() >= 200 && a.StatusCode() < 300 && !(a.*typed);
  });
  if (!answer) {
    out.error = answer.error().Text();
    return out;
  }
  if (!((*answer).*typed)) {
    out.error = body == AnswerBody::kQuoted
                    ? client.HTTPError(answer->StatusCode(), answer->Body).Text()
                    : "http " + std::to_string(answer->StatusCode()) + ": an answer without the " + std::string(what) +
                          " (not shown: it may hold a secret)";
    return out;
  }
  out.object = std::move(*((*answer).*typed));
  base::Result<std::optional<T>> now = read(static_cast<const T&>(*out.object));
  if (!now) {
    out.error = "read the " + std::string(what) + " back after its create: " + now.error().Text();
  } else if (!*now) {
    out.gone = true;
    out.error = "the " + std::string(what) + " the create answered with is gone: it reads as not found or deleted";
    out.object.reset();
  } else {
    out.object = std::move(**now);
  }
  return out;
}

// The read-back of CreateThenReadBack from the answer `got` of a Get call:
// nullopt (the object is gone) on 404 or when `live(record)` is false, the
// record otherwise; the error of a call that failed or of another answer.
// For objects whose end shows in the record rather than as a 404 (a key
// that reads revoked, a version that no longer carries its stage).
template <typename GetResponse, typename Live>
auto LiveRecord(const clientBase& client, base::Result<GetResponse> got, Live&& live)
    -> base::Result<std::optional<typename decltype(GetResponse::JSON200)::value_type>> {
  using T = typename decltype(GetResponse::JSON200)::value_type;
  if (!got) return std::unexpected(std::move(got.error()));
  if (got->StatusCode() == 404) return std::optional<T>();
  if (!got->JSON200) return std::unexpected(client.HTTPError(got->StatusCode(), got->Body));
  if (!live(static_cast<const T&>(*got->JSON200))) return std::optional<T>();
  return std::move(got->JSON200);
}

// The same, where the read-back is the Get call `read(id)` of the record's
// `id` member, whose answer's `read_typed` member holds the record: the
// core's velmoraclient::ReadBack reads it, and a 404 or a record in a gone
// state counts as gone.
template <typename Response, typename T, typename Post, typename Read, typename GetResponse>
CreatedObject<T> CreateThenReadBack(const clientBase& client, std::string_view what, Post&& post,
                                    std::optional<T> Response::*typed, std::string T::*id, Read&& read,
                                    std::optional<T> GetResponse::*read_typed) {
  return CreateThenReadBack(
      client, what, std::forward<Post>(post), typed, [&](const T& created) -> base::Result<std::optional<T>> {
        velmoraclient::CreateOutcome<T> now;
        velmoraclient::ReadBack(
            created.*id, now, read,
            [&](const GetResponse& got) -> const T* { return got.*read_typed ? &*(got.*read_typed) : nullptr; },
            [&](const GetResponse& got) { return client.HTTPError(got.StatusCode(), got.Body).Text(); });
        if (!now.error.empty()) return base::Fail(std::move(now.error));
        if (now.gone) return std::optional<T>();
        return std::move(now.object);
      });
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CREATED_READ_BACK_H_
