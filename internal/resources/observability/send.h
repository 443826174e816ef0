// The update the observability resources share: a PATCH whose key covers
// the object's current update time.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_SEND_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_SEND_H_

#include <string>
#include <string_view>

#include "api/gen/runtime.h"
#include "framework/log/logger.h"
#include "internal/resources/common/client_base.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/replay_create.h"

namespace observability {

// An update: `read()` is the GET of the object (its updatedAt is the
// revision the key covers), `update(editor)` the PATCH. Gives the PATCH's
// answer, or the error of the read (an answer without the record as the
// client's HTTP error).
template <typename Read, typename Update>
auto updateAtRevision(const common::clientBase& client, const tf::log::Logger* logger, std::string_view what,
                      const common::IdempotencyInputs& key, Read&& read, Update&& update) {
  return velmoraclient::SendAtUpdateTime(
      {.what = std::string(what), .scope = key.scope, .fingerprint = key.fingerprint}, logger, read,
      [&](const auto& r) { return client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) { return update(editor); });
}

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_SEND_H_
