// A create's call asked again while the platform answers it with one status
// that says it cannot take the object yet (a resolver that does not know the
// rule's VPC yet), as the DNS resolver rule's create does.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_REPEATED_CREATE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_REPEATED_CREATE_H_

#include <chrono>
#include <utility>

#include "api/gen/runtime.h"
#include "base/context.h"
#include "internal/velmoraclient/wait_clock.h"

namespace common {

// The call common::CreateUnderKey sends in place of `post(editor)`: it sends
// `post(editor)` and, while the answer has `status`, pauses `every` on
// `clock` and sends again, until `within` after RepeatedWhile was called has
// passed. The call's result is the last answer, a failed send's error, or
// the error of a pause that `ctx` ended. Every attempt takes the same
// editor: under the client's random key (KeyChoice::kClientRandom) each one
// carries a new key, as an answer of that status made nothing. `ctx` and
// `clock` must outlive the call.
template <class Post>
auto RepeatedWhile(const base::Context& ctx, const velmoraclient::WaitClock& clock, int status,
                   std::chrono::nanoseconds every, std::chrono::nanoseconds within, Post post) {
  const auto deadline = clock.Now() + within;
  return [&ctx, &clock, status, every, deadline, post = std::move(post)](const gen::RequestEditorFn& editor) {
    for (;;) {
      auto answer = post(editor);
      if (!answer || answer->StatusCode() != status || clock.Now() >= deadline) return answer;
      if (auto paused = clock.SleepFor(ctx, every); !paused) {
        return decltype(answer)(std::unexpected(std::move(paused.error())));
      }
    }
  };
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_REPEATED_CREATE_H_
