// The Delete step of an object the platform removes in its own time: which
// answers are waited on, and what the step answers.
#include "internal/resources/common/waited_delete.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/context.h"
#include "base/error.h"
#include "internal/velmoraclient/test_clock.h"

namespace common {
namespace {

// A typed answer as the generated client makes them.
struct deleteAnswer {
  // WaitedDelete asks nothing of a response but StatusCode(), so this is all the type needs.
  int status = 0;
  int StatusCode() const { return status; }
};

// Accepted answers (202, 204) must run the wait, and its failure replaces the answer. A 404, a 409
// and a call error must come back untouched without a wait, leaving their meaning to the caller.
TEST(WaitedDelete, WaitsOnlyOnAnAcceptedAnswerAndAnswersTheWaitsError) {
  const struct {
    const char* name;
    base::Result<deleteAnswer> answer;
    bool wait_fails;
    bool waited;
    int status;          // of the step's answer; 0: an error
    std::string error;   // of the step's answer
  } cases[] = {
      {"accepted, then gone", deleteAnswer{202}, false, true, 202, ""},
      {"no content, then gone", deleteAnswer{204}, false, true, 204, ""},
      {"accepted, the wait fails", deleteAnswer{202}, true, true, 0, "still there"},
      {"not found: nothing to wait for", deleteAnswer{404}, false, false, 404, ""},
      {"refused", deleteAnswer{409}, false, false, 409, ""},
      {"a call error", base::Fail("connection refused"), false, false, 0, "connection refused"},
  };
  for (const auto& c : cases) {
    // Set by the wait itself, which tells a skipped wait from one that ran and succeeded; both
    // return the same answer.
    bool waited = false;
    const base::Result<deleteAnswer> got = WaitedDelete(c.answer, OkAcceptedOrNoContent, [&]() -> base::Status {
      waited = true;
      if (c.wait_fails) return base::Fail("still there");
      return {};
    });
    EXPECT_EQ(waited, c.waited) << c.name;
    if (c.status == 0) {
      ASSERT_FALSE(got.has_value()) << c.name;
      EXPECT_EQ(got.error().Text(), c.error) << c.name;
    } else {
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_EQ(got->StatusCode(), c.status) << c.name;
    }
  }
}

// 201 is the row to note: a success status, yet not among the statuses counted as done.
TEST(WaitedDelete, GoneOrTakenIsTheWaitedStatusesAndNotFound) {
  const struct {
    int status;
    bool done;
  } cases[] = {{200, true}, {202, true}, {204, true}, {404, true}, {201, false}, {409, false}, {500, false}};
  for (const auto& c : cases) EXPECT_EQ(GoneOrTaken(c.status), c.done) << c.status;
}

// A Get answer with the record a judge looks at.
struct readAnswer {
  int status = 0;
  // WaitNotFound hands this to the judge when it is present, so a plain string serves as the
  // record.
  std::optional<std::string> JSON200;
  int StatusCode() const { return status; }
};

// With a 10s interval and a 25s limit, the immediate mode reads at 0, 10, 20 and 30s and fails
// after the fourth read, as 30 is past 25. The pausing mode reads at 10, 20 and 30s, then fails at
// the check before a fourth pause. Hence 4 reads and 3 pauses against 3 and 3.
TEST(WaitNotFound, ReadsUntilNotFoundAfterAPauseOrAtOnceWithinItsOwnTime) {
  using namespace std::chrono_literals;
  const readAnswer there{200, "deleting"}, gone{404, std::nullopt}, stuck{200, "failed"};
  const struct {
    const char* name;
    bool pause_first;
    std::vector<base::Result<readAnswer>> reads;  // the last one repeats
    std::string error;                            // "" for done
    std::size_t read;                             // how many reads it made
    std::size_t paused;                           // how many pauses
  } cases[] = {
      {"at once, gone at the second read", false, {there, gone}, "", 2, 1},
      {"after a pause, gone at the first read", true, {gone}, "", 1, 1},
      {"at once, never gone: late after the time", false, {there}, "still going", 4, 3},
      {"after a pause, never gone: late before the next pause", true, {there}, "still going", 3, 3},
      {"a read that fails is the error", false, {there, base::Fail("connection reset")}, "connection reset", 2, 1},
      {"a state it never leaves is the judge's error", true, {there, stuck}, "it failed", 2, 2},
  };
  for (const auto& c : cases) {
    velmoraclient::testing::FakeWaitClock clock;
    std::size_t read = 0;
    const base::Status got = WaitNotFound(
        base::Context::Background(), clock, {.interval = 10s, .timeout = 25s, .pause_first = c.pause_first, .late = "still going"},
        [&](const base::Context&) { return c.reads[std::min(read++, c.reads.size() - 1)]; },
        [](const std::string& state) -> std::optional<std::string> {
          if (state == "failed") return "it failed";
          return std::nullopt;
        });
    // Success maps to the empty string, so one comparison covers both outcomes.
    EXPECT_EQ(got ? std::string() : got.error().Text(), c.error) << c.name;
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(clock.Sleeps().size(), c.paused) << c.name;
  }
}

// Cancelling counts as done, not as an error, because the platform has already taken the delete.
TEST(WaitNotFound, ACancelledPauseEndsTheWaitDone) {
  velmoraclient::testing::FakeWaitClock clock;
  const base::Context ctx = base::Context::Background().WithCancel();
  // Cancelled before the wait starts: the time check passes with 60s left, the first pause then
  // fails, and the wait returns before its first read.
  ctx.Cancel();
  int read = 0;
  const base::Status got = WaitNotFound(
      ctx, clock, {.interval = std::chrono::seconds(10), .timeout = std::chrono::seconds(60), .pause_first = true,
                   .late = "still going"},
      [&](const base::Context&) -> base::Result<readAnswer> {
        ++read;
        return readAnswer{200, "deleting"};
      },
      kNoTerminalState);
  EXPECT_TRUE(got.has_value());
  // Zero reads shows that the end came from the pause; the probe would have answered "deleting".
  EXPECT_EQ(read, 0);
}

}  // namespace
}  // namespace common
