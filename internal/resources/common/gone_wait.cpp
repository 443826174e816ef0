/*
 * Polls the caller's read until the object is gone. Each turn checks the deadline, sleeps one
 * interval and then reads, so the first read comes after a sleep. Every ending but gone adds one
 * error.
 */
#include "internal/resources/common/gone_wait.h"

#include <string_view>

#include "base/text.h"

namespace common {
namespace {

// `text` with every `name` in it replaced by `value`.
std::string Filled(std::string text, std::string_view name, const std::string& value) {
  // The search goes on after the inserted value, so a value that contains the name is not filled
  // again.
  for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
    text.replace(at, name.size(), value);
  }
  return text;
}

}  // namespace

void AwaitGoneInTexts(const base::Context& ctx, const velmoraclient::WaitClock& clock, const GoneWaitTexts& texts,
                      const std::function<base::Result<ReadWhileGoing>(const base::Context&)>& read,
                      tf::diag::Diagnostics& diags) {
  const auto deadline = clock.Now() + texts.timeout;
  for (;;) {
    // Checked only before a sleep: one begun in time still gets its read, even past the deadline.
    if (!(clock.Now() < deadline)) {
      const std::string late = Filled(texts.late, "{id}", texts.id);
      diags.AddError(texts.summary, Filled(late, "{timeout}", base::FormatDuration(texts.timeout)));
      return;
    }
    if (auto slept = clock.SleepFor(ctx, texts.interval); !slept) {
      diags.AddError(texts.summary, slept.error().Text());
      return;
    }
    auto got = read(ctx);
    if (!got) {
      diags.AddError(texts.poll, got.error().Text());
      return;
    }
    // Tested before failed, so an answer with both counts as gone.
    if (got->gone) return;
    if (got->failed) {
      diags.AddError(texts.summary, *got->failed);
      return;
    }
  }
}

}  // namespace common
