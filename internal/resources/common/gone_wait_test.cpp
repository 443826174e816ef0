// The wait of a delete in texts of its own: which answers of the delete it
// follows, and the summary and text each way out of the wait gives.
#include "internal/resources/common/gone_wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/velmoraclient/test_clock.h"

namespace common {
namespace {

using namespace std::chrono_literals;

// A typed answer as the generated client makes them: a delete's (its
// typed 202) or a read's (its record, a state).
struct textedAnswer {
  int status = 0;
  std::optional<int> JSON202;
  std::optional<std::string> JSON200;
  std::string Body;
  int StatusCode() const { return status; }
};

// The one member of the client view DeleteBegun calls.
struct textedErrorClient {
  base::Error HTTPError(int status, const std::string& body) const {
    return base::Error("unexpected " + std::to_string(status) + ": " + body);
  }
};

// The diagnostics as "summary: detail", one a line.
std::string TextedErrors(const tf::diag::Diagnostics& diags) {
  std::string out;
  for (const auto& d : diags) out += d.summary + ": " + d.detail + "\n";
  return out;
}

TEST(DeleteBegun, FollowsOnlyAnAcceptedAnswerAndGivesTheOthersErrors) {
  const struct {
    const char* name;
    base::Result<textedAnswer> answer;
    bool begun;
    std::string errors;
  } cases[] = {
      {"accepted with the object", textedAnswer{.status = 202, .JSON202 = 1}, true, ""},
      {"a 202 without the object is unexpected", textedAnswer{.status = 202, .Body = "plain"}, false,
       "Delete thing: unexpected 202: plain\n"},
      {"not found: nothing to wait for", textedAnswer{.status = 404}, false, ""},
      {"refused", textedAnswer{.status = 409, .Body = "busy"}, false, "Delete thing: unexpected 409: busy\n"},
      {"a call error", base::Fail("connection refused"), false, "Delete thing: connection refused\n"},
  };
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    EXPECT_EQ(DeleteBegun(textedErrorClient{}, c.answer, "Delete thing", kAcceptedTyped, diags), c.begun) << c.name;
    EXPECT_EQ(TextedErrors(diags), c.errors) << c.name;
  }
}

TEST(AwaitGoneInTexts, PausesThenReadsUntilNotFoundEachErrorInItsOwnText) {
  const textedAnswer there{.status = 200, .JSON200 = "deleting"}, gone{.status = 404},
      blocked{.status = 200, .JSON200 = "blocked"}, bare{.status = 503};
  const struct {
    const char* name;
    std::vector<base::Result<textedAnswer>> reads;  // the last one repeats
    bool cancelled;
    std::string errors;  // "" for done
    std::size_t read;    // how many reads it made
  } cases[] = {
      {"gone at the second read", {there, gone}, false, "", 2},
      {"an answer without the record is still there", {bare, gone}, false, "", 2},
      {"the judge's error ends the wait", {there, blocked}, false, "Delete thing: thing t-1 is blocked\n", 2},
      {"a read that fails is the poll's error", {there, base::Fail("connection reset")}, false,
       "Delete thing (poll): connection reset\n", 2},
      {"never gone: the time-out's error", {there}, false, "Delete thing: thing t-1 not gone within 30s\n", 3},
      {"a pause the context ends is the delete's error", {there}, true, "Delete thing: context canceled\n", 0},
  };
  for (const auto& c : cases) {
    velmoraclient::testing::FakeWaitClock clock;
    const base::Context ctx = base::Context::Background().WithCancel();
    if (c.cancelled) ctx.Cancel();
    std::size_t read = 0;
    tf::diag::Diagnostics diags;
    AwaitGoneInTexts(
        ctx, clock,
        {.summary = "Delete thing", .poll = "Delete thing (poll)", .late = "thing {id} not gone within {timeout}",
         .id = "t-1", .interval = 10s, .timeout = 30s},
        [&](const base::Context&) { return c.reads[std::min(read++, c.reads.size() - 1)]; },
        [](const std::string& state) -> std::optional<std::string> {
          if (state == "blocked") return "thing t-1 is blocked";
          return std::nullopt;
        },
        diags);
    EXPECT_EQ(TextedErrors(diags), c.errors) << c.name;
    EXPECT_EQ(read, c.read) << c.name;
    if (!c.cancelled) {
      EXPECT_EQ(clock.Sleeps().front(), 10s) << c.name;
    }
  }
}

}  // namespace
}  // namespace common
