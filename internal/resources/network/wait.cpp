/*
 * Sorts an object's state into done, failed or still waiting by exact, case-sensitive text
 * comparison.
 */
#include "internal/resources/network/wait.h"

namespace network {

velmoraclient::PollVerdict availableVerdict(std::string_view state) {
  return {
      .Done = state == "available",
      .Failed = state == "error",
      .State = std::string(state),
      .FailureReason = "entered `error` state",
  };
}

}  // namespace network
