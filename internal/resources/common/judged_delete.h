// The Delete step of a shape whose object the platform removes in its own
// time and whose records say how the removal goes: the DELETE's answer and,
// once the platform took it, reads of the object until it is gone, each
// record judged by the area (gone already, still going, or stuck in a state
// it never leaves), as the images' deletes take it (image_delete.h).
//
//   static base::Result<bool> imageDeleteJudged(const gen::Image& image);   // the area's judge
//   return common::DeletedAndWaited(t, t.client.images->DeleteImageWithResponse(...), common::kAcceptedTyped, [&] {
//     return common::WaitJudgedGone(ctx, t.clock, velmoraclient::waits::kImageGone, id, probe, imageDeleteJudged);
//   });
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_JUDGED_DELETE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_JUDGED_DELETE_H_

#include <optional>
#include <string>
#include <utility>

#include "base/context.h"
#include "base/error.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/wait_clock.h"

namespace common {

// `answer` as it came when it is a call error or a 404 (nothing to delete,
// nothing to wait for); the unexpected-response error of an answer for
// which `accepted(answer)` does not hold (waited_delete.h's kAccepted...
// predicates); else `wait()` (base::Status: until the object is gone) and
// its error when it fails, else the answer. `t.client` needs only
// HTTPError(status, body).
template <typename Tools, typename Answer, typename Accepted, typename Wait>
base::Result<Answer> DeletedAndWaited(const Tools& t, base::Result<Answer> answer, Accepted&& accepted,
                                      Wait&& wait) {
  if (!answer || answer->StatusCode() == 404) return answer;
  if (!accepted(*answer)) return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
  if (auto gone = wait(); !gone) return std::unexpected(std::move(gone.error()));
  return answer;
}

// Reads the object by `probe` ((const base::Context&) -> base::Result of a
// Get answer) as `options` say (its interval and time-out; `id` names the
// object in the time-out's error) until it is gone: a 404, or a record
// (the answer's JSON200) that `judge` ((const Record&) ->
// base::Result<bool>) finds gone (true). The judge's error, for a record in
// a state the object never leaves, ends the wait as its error; a read that
// fails ends it with the read's error; an answer without the record is
// "still there". On `clock`, so that tests need not sleep.
template <typename Probe, typename Judge>
base::Status WaitJudgedGone(const base::Context& ctx, const velmoraclient::WaitClock& clock,
                            velmoraclient::PollOptions options, std::string id, Probe&& probe, Judge&& judge) {
  options.ID = std::move(id);
  std::optional<base::Error> stuck;
  auto gone = velmoraclient::PollUntilGone(
      ctx,
      [&](const base::Context& c) -> base::Result<int> {
        auto got = probe(c);
        if (!got) return std::unexpected(std::move(got.error()));
        if (got->StatusCode() == 404) return velmoraclient::kGone;
        if (!got->JSON200) return 0;
        base::Result<bool> verdict = judge(*got->JSON200);
        if (!verdict) {
          stuck = std::move(verdict.error());
          return velmoraclient::kTerminal;
        }
        return *verdict ? velmoraclient::kGone : 0;
      },
      std::move(options), clock);
  if (stuck) return std::unexpected(std::move(*stuck));
  if (!gone) return std::unexpected(std::move(gone.error()));
  return {};
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_JUDGED_DELETE_H_
