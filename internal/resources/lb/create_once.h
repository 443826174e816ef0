// The create step the load balancer and the target group share: one POST
// under a deterministic key and the read-back of the object its answer
// names.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_CREATE_ONCE_H_
#define VELMORA_INTERNAL_RESOURCES_LB_CREATE_ONCE_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/runtime.h"
#include "framework/log/logger.h"

#include "internal/resources/common/client_base.h"
#include "internal/resources/common/created_read_back.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/replay.h"

namespace lb {

// `create()` is the POST, its record in the answer's `typed` field;
// `read(id)` the GET of the object it names (JSON200). An answer that came
// but cannot be read (a transport error UnreadableAnswer holds of, or a
// `status` answer without its record) is sent once more: the same request
// under the same key gets the answer the platform kept, and makes nothing
// more. The object is the create's answer (none when refused, with the
// error); `gone` when the read-back finds it 404 or in a gone state (a
// replay for a deleted one, "<noun> <id> is gone right after its create");
// the error beside the object when the read-back failed otherwise.
template <typename Record, typename Response, typename Create, typename Read>
common::CreatedObject<Record> createOnce(const common::clientBase& client, std::string_view noun, int status,
                                         std::optional<Record> Response::*typed, Create&& create, Read&& read) {
  common::CreatedObject<Record> out;
  auto answer = create();
  if (!answer ? velmoraclient::UnreadableAnswer(answer.error())
              : answer->StatusCode() == status && !((*answer).*typed)) {
    answer = create();
  }
  if (!answer || !((*answer).*typed)) {
    out.error = answer ? client.HTTPError(answer->StatusCode(), answer->Body).Text() : answer.error().Text();
    return out;
  }
  out.object = *((*answer).*typed);
  auto back = read(static_cast<const std::string&>(out.object->Id));
  if (!back) {
    out.error = back.error().Text();
  } else if (back->StatusCode() == 404 || (back->JSON200 && velmoraclient::IsGoneState(back->JSON200->State))) {
    out.gone = true;
    out.error = std::string(noun) + " " + out.object->Id + " is gone right after its create";
    out.object.reset();
  } else if (!back->JSON200) {
    out.error = client.HTTPError(back->StatusCode(), back->Body).Text();
  }
  return out;
}

// createOnce through velmoraclient::SendIdempotent under `key` (`what`
// names the request in the log), `create(editor)` being the POST under the
// editor's key: sent once more under a fresh key when the answer names an
// object that is gone.
template <typename Record, typename Response, typename Create, typename Read>
common::CreatedObject<Record> createUnderKey(const common::clientBase& client, const tf::log::Logger* logger,
                                             std::string what, const common::IdempotencyInputs& key,
                                             std::string_view noun, int status,
                                             std::optional<Record> Response::*typed, Create&& create, Read&& read) {
  return velmoraclient::SendIdempotent(
      {.what = std::move(what), .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}}, logger,
      [&](const gen::RequestEditorFn& editor) {
        return createOnce(client, noun, status, typed, [&] { return create(editor); }, read);
      },
      common::JudgeCreated<Record>);
}

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_CREATE_ONCE_H_
