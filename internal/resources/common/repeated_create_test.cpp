/*
 * Runs RepeatedWhile over scripted answers and a fake clock, and checks the final result, the
 * number of sends and, in the table test, the number of pauses. The scripted call counts through a
 * pointer into the test, because RepeatedWhile moves the callable into the closure it returns.
 * Besides the table of status sequences, one test ends the repeat by a failed send and one by a
 * cancelled context.
 */
#include "internal/resources/common/repeated_create.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/error.h"
#include "internal/velmoraclient/test_clock.h"

namespace common {
namespace {

using namespace std::chrono_literals;

struct answer {
  int status = 0;
  int StatusCode() const { return status; }
};

// A call answering the statuses in turn, the last one from then on.
struct scripted {
  std::vector<int> statuses;
  int* calls;
  base::Result<answer> operator()(const gen::RequestEditorFn&) const {
    // Once the script runs out, the index stays at the last entry: {404, 404, 201} gives index 2
    // for the third call and all later ones. The list needs at least one status, as an empty one
    // would give index -1.
    const int i = std::min<int>((*calls)++, static_cast<int>(statuses.size()) - 1);
    return answer{statuses[static_cast<std::size_t>(i)]};
  }
};

TEST(RepeatedWhile, AsksAgainWhileTheStatusHoldsAndGivesTheLastAnswer) {
  struct row {
    const char* name;
    std::vector<int> statuses;
    std::chrono::nanoseconds within;
    int want_status;
    int want_calls;
  };
  // The last row relies on the fake clock advancing with each pause: sends fall at 0, 2, 4 and 6
  // seconds, and 6 is the first at or past the 5 second limit, hence four calls.
  const row rows[] = {
      {"a first answer of another status stands", {201}, 10s, 201, 1},
      {"the status held twice, then the object made", {404, 404, 201}, 10s, 201, 3},
      {"another refusal ends the repeat", {404, 409}, 10s, 409, 2},
      {"the time is over: the status is the answer", {404}, 5s, 404, 4},
  };
  for (const auto& r : rows) {
    velmoraclient::testing::FakeWaitClock clock;
    const base::Context ctx = base::Context::Background();
    int calls = 0;
    const auto call =
        RepeatedWhile(ctx, clock, 404, 2s, r.within, scripted{r.statuses, &calls});
    auto got = call(gen::RequestEditorFn());
    ASSERT_TRUE(got.has_value()) << r.name;
    EXPECT_EQ(got->status, r.want_status) << r.name;
    EXPECT_EQ(calls, r.want_calls) << r.name;
    EXPECT_EQ(clock.Sleeps().size(), static_cast<std::size_t>(r.want_calls - 1)) << r.name;
  }
}

TEST(RepeatedWhile, AFailedSendEndsTheRepeatWithItsError) {
  velmoraclient::testing::FakeWaitClock clock;
  const base::Context ctx = base::Context::Background();
  int calls = 0;
  const auto call = RepeatedWhile(ctx, clock, 404, 2s, 10s,
                                  [&](const gen::RequestEditorFn&) -> base::Result<answer> {
                                    ++calls;
                                    return base::Fail("connection refused");
                                  });
  auto got = call(gen::RequestEditorFn());
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Text(), "connection refused");
  EXPECT_EQ(calls, 1);
}

TEST(RepeatedWhile, AnEndedContextEndsThePauseWithItsError) {
  velmoraclient::testing::FakeWaitClock clock;
  const base::Context ctx = base::Context::Background().WithCancel();
  // Cancelled before the call, yet one send is expected, since the context is first consulted in
  // the pause after a 404.
  ctx.Cancel();
  int calls = 0;
  const auto call = RepeatedWhile(ctx, clock, 404, 2s, 10s, scripted{{404}, &calls});
  auto got = call(gen::RequestEditorFn());
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace common
