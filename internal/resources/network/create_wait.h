// The create of an asynchronous network object under a deterministic key:
// the create call answered 202 with the object, then the wait until it is
// available. An object that reads as gone in the wait was an earlier
// create's answer, replayed for the same key, and the create is sent once
// more under a fresh key (velmoraclient/replay.h says why).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CREATE_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CREATE_WAIT_H_

#include <optional>
#include <string>
#include <utility>

#include "base/context.h"
#include "framework/log/logger.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/network/wait.h"
#include "internal/velmoraclient/replay_create.h"

namespace network {

// `call(editor)` makes the create call (a generated response with JSON202
// holding an Object); `get(ctx, id)` reads the object. The outcome's
// `last_seen` holds the accepted record when the wait fails.
template <typename Object, typename Call, typename Get>
velmoraclient::CreateOutcome<Object> createAndAwait(const base::Context& ctx, const common::clientAPI& client,
                                                    const velmoraclient::WaitClock& clock,
                                                    const tf::log::Logger* logger,
                                                    const velmoraclient::IdempotentRequest& request,
                                                    const velmoraclient::PollOptions& options, Call&& call,
                                                    Get&& get) {
  std::optional<Object> accepted;
  return velmoraclient::SendCreate<Object>(
      request, logger,
      [&](const gen::RequestEditorFn& editor) -> base::Result<std::string> {
        auto answer = velmoraclient::SendReadable([&] { return call(editor); },
                                                  [](const auto& a) { return a.StatusCode() == 202 && !a.JSON202; });
        if (!answer) return std::unexpected(answer.error());
        if (!answer->JSON202) return base::Fail(client.HTTPError(answer->StatusCode(), answer->Body).Text());
        accepted = *answer->JSON202;
        return answer->JSON202->Id;
      },
      [&](const std::string& id, velmoraclient::CreateOutcome<Object>& out) {
        auto ready = pollUntilAvailable(
            ctx, clock, options, id, [&](const base::Context& c) { return get(c, id); }, &out.gone);
        if (ready) {
          out.object = std::move(*ready);
        } else {
          out.error = ready.error().Text();
          out.last_seen = accepted;
        }
      });
}

// The revision an update's key covers: the object's update time as `get()`
// reads it now.
template <typename Get>
base::Result<std::string> currentRevision(const common::clientAPI& client, Get&& get) {
  return velmoraclient::UpdateTimeRevision(std::forward<Get>(get), [&](const auto& r) {
    return client.HTTPError(r.StatusCode(), r.Body).Text();
  });
}

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CREATE_WAIT_H_
