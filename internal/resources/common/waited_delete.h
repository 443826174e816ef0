// The Delete step of a shape whose object the platform removes in its own
// time (resource_frame.h): the DELETE's answer, and once the platform took
// it, the wait until the object is gone, whose error becomes the step's.
//
//   static constexpr auto Gone = common::GoneOrTaken;
//   static base::Result<gen::DeleteListenerResponse> Delete(const common::frameTools& t,
//                                                           const base::Context& ctx, const Model& m) {
//     return common::WaitedDelete(t.client.loadbalancing->DeleteListenerWithResponse(ctx, ...),
//                                 common::OkAcceptedOrNoContent, [&] { return waitGone(...); });
//   }
//
// DeletedAndGone is the same step for a delete whose wait reads the object
// until it answers 404, as a description's `delete: {..., wait: ...}` gives
// it (codegen/README.md); WaitNotFound the wait of a delete with a time, a
// first pause and texts of its own (`wait: {..., timeout: ...}`).
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_WAITED_DELETE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_WAITED_DELETE_H_

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/judged_delete.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/wait_clock.h"

namespace common {

// `answer` as it came (a call error, or a status for which `accepted` does
// not hold, for the frame to judge); for an accepted one, `wait()`
// (base::Status: until the object is gone) and its error when it fails,
// else the answer.
template <typename Response, typename Wait>
base::Result<Response> WaitedDelete(base::Result<Response> answer, bool (*accepted)(int), Wait&& wait) {
  if (!answer || !accepted(answer->StatusCode())) return answer;
  if (auto gone = wait(); !gone) return std::unexpected(std::move(gone.error()));
  return answer;
}

// The statuses after which a DELETE waited on with OkAcceptedOrNoContent is
// done: those, and a 404 (nothing to delete, nothing to wait for).
inline bool GoneOrTaken(int status) { return status == 404 || OkAcceptedOrNoContent(status); }

// How a delete's answer says that the platform began the delete: a typed
// 202 (the delete declares its answer), a 202, any success, or a 200, 202 or
// 204.
inline constexpr auto kAcceptedTyped = [](const auto& answer) { return answer.JSON202.has_value(); };
inline constexpr auto kAccepted202 = [](const auto& answer) { return answer.StatusCode() == 202; };
inline constexpr auto kAcceptedBelow300 = [](const auto& answer) { return answer.StatusCode() < 300; };
inline constexpr auto kAcceptedOkOrNoContent = [](const auto& answer) {
  return OkAcceptedOrNoContent(answer.StatusCode());
};

// A delete call's `answer` and the wait after it as one answer, for a
// resource frame's Delete (common::DeleteResource, whose statuses count it
// done): the answer itself when the object is gone (404) or, once the
// delete is `accepted(answer)`, when `probe` ((const base::Context&) ->
// base::Result<Response> of the Get call) answers 404, any other answer
// meaning "still there"; otherwise the unexpected-response error of a
// delete not accepted, the wait's error ("<kind> <id> did not reach
// deletion within 2m0s", `kind` the delete's own word), or the call's own.
// The wait reads at once and then once a second, for at most 120 seconds
// of the tools' clock, and ends with the context's error when cancelled.
template <typename Tools, typename Accepted, typename Answer, typename Probe>
base::Result<Answer> DeletedAndGone(const base::Context& ctx, const Tools& t, std::string kind, std::string id,
                                    Accepted&& accepted, base::Result<Answer> answer, Probe&& probe) {
  return DeletedAndWaited(t, std::move(answer), accepted, [&] {
    return velmoraclient::PollUntilGone(
        ctx,
        [&](const base::Context& c) -> base::Result<int> {
          auto got = probe(c);
          if (!got) return std::unexpected(std::move(got.error()));
          return got->StatusCode() == 404 ? velmoraclient::kGone : 0;
        },
        {velmoraclient::kDefaultPollInterval, velmoraclient::kDefaultPollTimeout, std::move(kind), std::move(id), ""},
        t.clock);
  });
}

// How a delete of its own time waits: a read every `interval` for at most
// `timeout` of the clock, `late` the error once it passed. With
// `pause_first` each read comes after a pause, the time checked before it
// (the platform never removes the object at once); otherwise the first read
// is at once and the time checked after each read that still finds it.
struct NotFoundWait {
  std::chrono::nanoseconds interval;
  std::chrono::seconds timeout;
  bool pause_first = false;
  std::string late;
};

// Waits until `probe` ((const base::Context&) -> base::Result<Response> of
// the Get call) answers 404: done then, and done too when the context ends
// a pause (the platform took the delete; it finishes on its own). A read
// that fails gives its error; any other answer is "still there", unless
// `judge` ((const Record&) -> std::optional<std::string>, of the answer's
// JSON200) gives the error of a state the object never leaves.
template <typename Probe, typename Judge>
base::Status WaitNotFound(const base::Context& ctx, const velmoraclient::WaitClock& clock, const NotFoundWait& wait,
                          Probe&& probe, Judge&& judge) {
  const auto deadline = clock.Now() + wait.timeout;
  for (;;) {
    if (wait.pause_first) {
      if (clock.Now() >= deadline) return base::Fail(wait.late);
      if (!clock.SleepFor(ctx, wait.interval)) return {};
    }
    auto got = probe(ctx);
    if (!got) return std::unexpected(std::move(got.error()));
    if (got->StatusCode() == 404) return {};
    if (got->JSON200) {
      if (std::optional<std::string> failed = judge(*got->JSON200)) return base::Fail(std::move(*failed));
    }
    if (!wait.pause_first) {
      if (clock.Now() > deadline) return base::Fail(wait.late);
      if (!clock.SleepFor(ctx, wait.interval)) return {};
    }
  }
}

// A judge for a wait whose object has no state it never leaves.
inline constexpr auto kNoTerminalState = [](const auto&) { return std::optional<std::string>(); };

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_WAITED_DELETE_H_
