// The steps of a delete whose wait gives its errors in texts of its own, as
// a description's `delete: {..., wait: {texts: ...}}` makes a shape's
// `DeleteStep` of them (codegen/README.md). The wait's body is a plain
// function (gone_wait.cpp); the templates only adapt a call's answer.
// Nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_GONE_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_GONE_WAIT_H_

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "internal/velmoraclient/wait_clock.h"

namespace common {

// A read every `interval` for at most `timeout`; `poll` heads the error of a
// read that fails, `summary` every other; `late` is the time-out's text, its
// "{id}" `id` and its "{timeout}" the time as a duration ("2m0s").
struct GoneWaitTexts {
  std::string summary, poll, late, id;
  std::chrono::nanoseconds interval;
  std::chrono::seconds timeout;
};

// One read: gone (a 404), or there, with the error of a state it never leaves.
struct ReadWhileGoing {
  bool gone = false;
  std::optional<std::string> failed;
};

// Before each read the time is checked and a pause taken on `clock`; done
// once `read` answers gone. A pause the context ends, a `failed` text and the
// time-out are errors too: the platform took the delete, but the object is
// not known to be gone.
void AwaitGoneInTexts(const base::Context& ctx, const velmoraclient::WaitClock& clock, const GoneWaitTexts& texts,
                      const std::function<base::Result<ReadWhileGoing>(const base::Context&)>& read,
                      tf::diag::Diagnostics& diags);

// The same over `get(ctx)` of the Get call: a 404 is gone, and `judge` of
// the answer's JSON200 gives the error of a state the object never leaves.
template <typename Get, typename Judge>
void AwaitGoneInTexts(const base::Context& ctx, const velmoraclient::WaitClock& clock, const GoneWaitTexts& texts,
                      Get&& get, Judge&& judge, tf::diag::Diagnostics& diags) {
  AwaitGoneInTexts(
      ctx, clock, texts,
      [&](const base::Context& c) -> base::Result<ReadWhileGoing> {
        auto got = get(c);
        if (!got) return std::unexpected(std::move(got.error()));
        if (got->StatusCode() == 404) return ReadWhileGoing{.gone = true, .failed = std::nullopt};
        if (got->JSON200) return ReadWhileGoing{.gone = false, .failed = judge(*got->JSON200)};
        return ReadWhileGoing{};
      },
      diags);
}

// True once `accepted(answer)` holds, for the wait to follow; false for a
// 404 (nothing to delete), and false with the error, under `summary`, of a
// call that failed or an answer not taken.
template <typename Client, typename Answer, typename Accepted>
bool DeleteBegun(const Client& client, const base::Result<Answer>& answer, const std::string& summary,
                 Accepted&& accepted, tf::diag::Diagnostics& diags) {
  if (!answer) {
    diags.AddError(summary, answer.error().Text());
    return false;
  }
  if (answer->StatusCode() == 404) return false;
  if (accepted(*answer)) return true;
  diags.AddError(summary, client.HTTPError(answer->StatusCode(), answer->Body).Text());
  return false;
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_GONE_WAIT_H_
