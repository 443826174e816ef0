// The one-attempt create of create.h under a key chosen outside it: for
// creates that call velmoraclient::SendIdempotent themselves.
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
// A new create says all of this once, through common::CreateUnderKey.
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CREATED_READ_BACK_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CREATED_READ_BACK_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "internal/resources/common/create.h"
#include "internal/velmoraclient/replay.h"

namespace common {

// The judge of SendIdempotent over a CreatedObject.
template <typename T>
velmoraclient::Answer JudgeCreated(const CreatedObject<T>& got) {
  return got.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh;
}

// CreateOnce of `post()` (the create under the caller's key), its record in
// the answer's `typed` member, then `read(record)` (Settled<T>); `what`
// names the object in the errors, as CreateCall's `noun` does.
template <typename Client, typename Response, typename T, typename Post, typename Read>
CreatedObject<T> CreateThenReadBack(const Client& client, std::string_view what, Post&& post,
                                    std::optional<T> Response::*typed, Read&& read,
                                    AnswerBody body = AnswerBody::kQuoted) {
  return CreateOnce(
      client, CreateCall{.noun = std::string(what), .body = body},
      create_internal::ClientKeyEditor(), [&](const gen::RequestEditorFn&) { return post(); }, typed,
      std::forward<Read>(read));
}

// The same, where the read-back is the Get call `read(id)` of the record's
// `id` member (ReadBackBy).
template <typename Client, typename Response, typename T, typename Post, typename Read, typename GetResponse>
CreatedObject<T> CreateThenReadBack(const Client& client, std::string_view what, Post&& post,
                                    std::optional<T> Response::*typed, std::string T::*id, Read&& read,
                                    std::optional<T> GetResponse::*) {
  return CreateThenReadBack(client, what, std::forward<Post>(post), typed, ReadBackBy(client, id, read));
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CREATED_READ_BACK_H_
