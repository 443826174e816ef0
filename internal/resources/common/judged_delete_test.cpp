// The Delete step whose wait judges the records it reads: which answers are
// waited on, and what the judge's verdicts make of the wait.
#include "internal/resources/common/judged_delete.h"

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

// A typed answer as the generated client makes them.
struct deleteAnswer {
  int status = 0;
  std::optional<int> JSON202;
  std::string Body;
  int StatusCode() const { return status; }
};

// The client view's one member the step calls.
struct errorClient {
  base::Error HTTPError(int status, const std::string& body) const {
    return base::Error("unexpected " + std::to_string(status) + ": " + body);
  }
};
struct tools {
  const errorClient& client;
};

// What the step answered: its status, or its error's text.
std::string Outcome(const base::Result<deleteAnswer>& got) {
  return got ? "status " + std::to_string(got->StatusCode()) : "error: " + got.error().Text();
}

TEST(DeletedAndWaited, WaitsOnlyOnAnAcceptedAnswerAndAnswersTheWaitsError) {
  const struct {
    const char* name;
    base::Result<deleteAnswer> answer;
    bool wait_fails;
    bool waited;
    std::string outcome;
  } cases[] = {
      {"accepted with the object, then gone", deleteAnswer{202, 1, ""}, false, true, "status 202"},
      {"accepted, the wait fails", deleteAnswer{202, 1, ""}, true, true, "error: stuck"},
      {"a 202 without the object is unexpected", deleteAnswer{202, std::nullopt, "plain"}, false, false,
       "error: unexpected 202: plain"},
      {"not found: nothing to wait for", deleteAnswer{404, std::nullopt, ""}, false, false, "status 404"},
      {"refused", deleteAnswer{409, std::nullopt, "busy"}, false, false, "error: unexpected 409: busy"},
      {"a call error", base::Fail("connection refused"), false, false, "error: connection refused"},
  };
  const errorClient client;
  for (const auto& c : cases) {
    bool waited = false;
    const auto wait = [&]() -> base::Status {
      waited = true;
      return c.wait_fails ? base::Status(base::Fail("stuck")) : base::Status();
    };
    EXPECT_EQ(Outcome(DeletedAndWaited(tools{client}, c.answer, kAcceptedTyped, wait)), c.outcome) << c.name;
    EXPECT_EQ(waited, c.waited) << c.name;
  }
}

// A Get answer with the record the judge looks at: its state.
struct readAnswer {
  int status = 0;
  std::optional<std::string> JSON200;
  int StatusCode() const { return status; }
};

TEST(WaitJudgedGone, ReadsUntilNotFoundOrJudgedGoneWithinItsTime) {
  using namespace std::chrono_literals;
  const readAnswer there{200, "deleting"}, deleted{200, "deleted"}, gone{404, std::nullopt},
      stuck{200, "error"}, bare{200, std::nullopt};
  const struct {
    const char* name;
    std::vector<base::Result<readAnswer>> reads;  // the last one repeats
    std::string error;                            // "" for done
    std::size_t read;                             // how many reads it made
  } cases[] = {
      {"gone at the second read", {there, gone}, "", 2},
      {"a record judged gone is done", {there, deleted}, "", 2},
      {"an answer without the record is still there", {bare, gone}, "", 2},
      {"the judge's error ends the wait", {there, stuck}, "image img-1 is stuck", 2},
      {"a read that fails is the error", {there, base::Fail("connection reset")}, "connection reset", 2},
      {"never gone: the time-out's error", {there}, "image img-1 did not reach deletion within 30s", 3},
  };
  for (const auto& c : cases) {
    velmoraclient::testing::FakeWaitClock clock;
    std::size_t read = 0;
    const base::Status got = WaitJudgedGone(
        base::Context::Background(), clock, velmoraclient::PollOptions{10s, 30s, "image", "", ""}, "img-1",
        [&](const base::Context&) { return c.reads[std::min(read++, c.reads.size() - 1)]; },
        [](const std::string& state) -> base::Result<bool> {
          if (state == "error") return base::Fail("image img-1 is stuck");
          return state == "deleted";
        });
    EXPECT_EQ(got ? std::string() : got.error().Text(), c.error) << c.name;
    EXPECT_EQ(read, c.read) << c.name;
  }
}

}  // namespace
}  // namespace common
