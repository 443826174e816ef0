// The waits of the database objects the platform makes in its own time (an
// instance, a snapshot, a blue/green deployment): one read at once, then one
// every kPollInterval, until the object's record says the wait is over or
// the wait's time passed. Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_WAIT_H_
#define VELMORA_INTERNAL_RESOURCES_DB_WAIT_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/wait_clock.h"

namespace db {

// What a wait ends with: the last record read (none when no read
// succeeded) and the error, if any.
template <typename Record>
struct waitResult {
  std::optional<Record> last;
  std::optional<base::Error> error;
  // The object reads 404, or shows a deleting or deleted status.
  bool gone = false;
};

// Reads `read()` (a generated Get answer) at once, then every kPollInterval
// of `clock`. A call error, an answer without the record or a pause that
// the context ended gives its error; a 404 is gone, with `gone_text`. Each
// record read is the result's `last`, and `judge(record, out)` ends the
// wait when it gives true (having set what it ends with); once `timeout`
// passed, `late(record)` is the error.
template <typename Read, typename Judge, typename Late>
auto waitFor(const base::Context& ctx, const common::clientAPI& client, const velmoraclient::WaitClock& clock,
             std::chrono::seconds timeout, std::string_view gone_text, Read&& read, Judge&& judge, Late&& late) {
  using Record = common::RecordOf<typename decltype(read())::value_type>;
  waitResult<Record> out;
  const auto deadline = clock.Now() + timeout;
  for (;;) {
    auto answer = read();
    if (!answer) {
      out.error = answer.error();
      return out;
    }
    if (answer->StatusCode() == 404) {
      out.gone = true;
      out.error = base::Error(std::string(gone_text));
      return out;
    }
    if (!answer->JSON200) {
      out.error = client.HTTPError(answer->StatusCode(), answer->Body);
      return out;
    }
    out.last = *answer->JSON200;
    if (judge(static_cast<const Record&>(*out.last), out)) return out;
    if (clock.Now() > deadline) {
      out.error = base::Error(late(static_cast<const Record&>(*out.last)));
      return out;
    }
    if (auto slept = clock.SleepFor(ctx, kPollInterval); !slept) {
      out.error = slept.error();
      return out;
    }
  }
}

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_WAIT_H_
