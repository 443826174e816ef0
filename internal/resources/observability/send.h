// The create and update steps the observability resources share: a create
// under its deterministic key with the read-back that tells a replayed answer
// naming a deleted object, and an update whose key covers the object's
// current update time.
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
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

namespace observability {

// What one create under one key came to. `record` is the object as read back
// (or as the create answered it when the read-back failed, with `error`);
// none when the create was refused (`error`) or the object it names is gone
// (`gone`).
template <typename Record>
struct created {
  std::optional<Record> record;
  bool gone = false;
  std::string error;
};

// One create: `create(editor)` is the POST (a result whose JSON201 holds the
// record), `read(id)` the GET of what it names (JSON200). An answer that came
// but could not be read is sent once more under the same key, so that the
// platform's kept answer names the object it made.
template <typename Record, typename Create, typename Read>
created<Record> createAndReadBack(const common::clientBase& client, std::string_view kind,
                                  const gen::RequestEditorFn& editor, Create&& create, Read&& read) {
  created<Record> out;
  auto answer = create(editor);
  if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
    answer = create(editor);
  }
  if (!answer) {
    out.error = answer.error().Text();
    return out;
  }
  if (!answer->JSON201) {
    out.error = client.HTTPError(answer->StatusCode(), answer->Body).Text();
    return out;
  }
  out.record = *answer->JSON201;
  const std::string id = out.record->Id;
  auto back = read(id);
  if (!back) {
    out.error = back.error().Text();
  } else if (back->StatusCode() == 404 ||
             (back->JSON200 && velmoraclient::IsGoneState(std::string_view(back->JSON200->State.value)))) {
    out.gone = true;
    out.error = std::string(kind) + " " + id + " is gone right after its create";
    out.record.reset();
  } else if (!back->JSON200) {
    out.error = client.HTTPError(back->StatusCode(), back->Body).Text();
  } else {
    out.record = *back->JSON200;
  }
  return out;
}

// A create under `key`, sent again with a fresh key when the first answer
// names an object that is gone.
template <typename Record, typename Create, typename Read>
created<Record> createIdempotent(const common::clientBase& client, const tf::log::Logger* logger,
                                 std::string_view what, std::string_view kind, const common::IdempotencyInputs& key,
                                 Create&& create, Read&& read) {
  return velmoraclient::SendIdempotent(
      {.what = std::string(what), .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}}, logger,
      [&](const gen::RequestEditorFn& editor) { return createAndReadBack<Record>(client, kind, editor, create, read); },
      [](const created<Record>& c) { return c.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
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
