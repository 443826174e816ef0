// The create and update steps the observability resources share: the texts
// of a create under its deterministic key, and an update whose key covers the
// object's current update time.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_SEND_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_SEND_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/runtime.h"
#include "api/gen/types.h"
#include "framework/log/logger.h"
#include "internal/resources/common/client_base.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/replay_create.h"

namespace observability {

// A create of the area under its deterministic key (common::CreateUnderKey):
// answered 201, read back, an object that is still gone after the resend
// named "<kind> <id> is gone right after its create", a read-back's error
// as it comes.
inline common::CreateCall createCall(std::string what, std::string kind, common::IdempotencyInputs key) {
  std::string gone = kind + " {id} is gone right after its create";
  return {.what = std::move(what),
          .key = std::move(key),
          .noun = std::move(kind),
          .status = 201,
          .gone = std::move(gone),
          .settle_failed = ""};
}

// An update: `read()` is the GET of the object (its updatedAt is the
// revision the key covers), `update(editor)` the PATCH. Gives the record the
// PATCH answered, or the error text.
template <typename Record, typename Read, typename Update>
std::pair<std::optional<Record>, std::string> updateAtRevision(const common::clientBase& client,
                                                               const tf::log::Logger* logger, std::string_view what,
                                                               const common::IdempotencyInputs& key, Read&& read,
                                                               Update&& update) {
  auto patched = velmoraclient::SendAtUpdateTime(
      {.what = std::string(what), .scope = key.scope, .fingerprint = key.fingerprint}, logger, read,
      [&](const auto& r) { return client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) { return update(editor); });
  if (!patched) return {std::nullopt, patched.error().Text()};
  if (!patched->JSON200) return {std::nullopt, client.HTTPError(patched->StatusCode(), patched->Body).Text()};
  return {*patched->JSON200, std::string()};
}

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_SEND_H_
