// A database create that the platform accepts (202) and then carries out:
// common::CreateUnderKey under the create's deterministic key, settled by the
// area's wait of the object the answer names. When the wait finds it gone
// (404, or a deleting or deleted status), the answer was the replay of an
// earlier create's, and the create is sent once more with a fresh random
// key. Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_ACCEPTED_CREATE_H_
#define VELMORA_INTERNAL_RESOURCES_DB_ACCEPTED_CREATE_H_

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/sync_model.h"

namespace db {

// post:  (const gen::RequestEditorFn&) -> base::Result<Response>, whose
//        `typed` member holds the accepted record;
// wait:  (const std::string& id) -> the area's wait result ({last, error,
//        gone}).
// `call` gives the log name, key and noun. An object whose wait failed or
// found it gone is tracked as the wait read it last (as the create answered
// when it read nothing), with the wait's error. When the resend is refused,
// the first accepted object is what is tracked, with both errors, so that
// the next refresh drops it if it is really gone.
template <typename Response, typename T, typename Post, typename WaitFn>
common::CreatedObject<T> createAccepted(const common::frameTools& t, common::CreateCall call, Post&& post,
                                        std::optional<T> Response::*typed, WaitFn&& wait) {
  using Wait = std::invoke_result_t<WaitFn&, const std::string&>;
  struct waited {
    T accepted;
    Wait wait;
  };
  std::optional<waited> first, last;
  call.settle_failed = "";
  call.gone_answer = common::GoneAnswer::kTracked;
  common::CreatedObject<T> got = common::CreateUnderKey(
      t.client, t.logger, call, post, typed, [&](const T& made) -> common::Settled<T> {
        last = waited{made, wait(made.Id)};
        if (!first) first = last;
        if (last->wait.gone) return std::optional<T>();
        if (last->wait.error) return std::unexpected(*last->wait.error);
        return last->wait.last;
      });
  const auto track = [&got](const waited& as, std::string error) {
    got.object = as.wait.last ? *as.wait.last : as.accepted;
    got.error = std::move(error);
  };
  if (!got.object && first && !got.taken) {
    const std::string why = first->wait.error ? first->wait.error->Text() : std::string("it is gone");
    track(*first, why + " (sent again with a fresh key: " + got.error + ")");
  } else if (got.object && !got.error.empty() && last->wait.error) {
    track(*last, last->wait.error->Text());
  }
  return got;
}

// The sync of an accepted create: `kSync` (in any form common::SyncModel
// calls), then every value it left open made null, since the object is
// tracked from its create on, whatever its wait brought.
template <auto kSync>
inline constexpr auto syncAccepted = [](const base::Context& ctx, auto& model, const auto& record,
                                        tf::diag::Diagnostics& diags) {
  common::SyncModel(ctx, kSync, model, record, diags);
  common::NullUnknowns(model);
};

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_ACCEPTED_CREATE_H_
