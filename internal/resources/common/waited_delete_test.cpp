// The Delete step of an object the platform removes in its own time: which
// answers are waited on, and what the step answers.
#include "internal/resources/common/waited_delete.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"

namespace common {
namespace {

// A typed answer as the generated client makes them.
struct deleteAnswer {
  int status = 0;
  int StatusCode() const { return status; }
};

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

TEST(WaitedDelete, GoneOrTakenIsTheWaitedStatusesAndNotFound) {
  const struct {
    int status;
    bool done;
  } cases[] = {{200, true}, {202, true}, {204, true}, {404, true}, {201, false}, {409, false}, {500, false}};
  for (const auto& c : cases) EXPECT_EQ(GoneOrTaken(c.status), c.done) << c.status;
}

}  // namespace
}  // namespace common
