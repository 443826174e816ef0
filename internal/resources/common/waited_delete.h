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
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_WAITED_DELETE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_WAITED_DELETE_H_

#include <expected>
#include <utility>

#include "base/error.h"
#include "internal/resources/common/answers.h"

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

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_WAITED_DELETE_H_
