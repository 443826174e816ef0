/*
 * Drives the two waits and the page walk with scripted replies and compares the number of calls,
 * the pauses and the exact error texts. The waits mostly run on a FakeWaitClock, whose time moves
 * on by the pauses asked of it, so the expected counts follow from interval and time-out alone.
 * Only the cancellation test uses the real clock, because there the point is that a pause ends
 * early. Scripts count their calls in a variable of the test, which must start at zero for each
 * case.
 */
#include "internal/velmoraclient/poll.h"

#include <gtest/gtest.h>

#include "internal/velmoraclient/test_clock.h"

namespace velmoraclient {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;
using testing::FakeWaitClock;

struct Obj {
  std::string state;
};

// Any state but "available" and "error" leaves both flags false, which keeps Poll going. State is
// passed on every time, since the time-out message names the last non-empty one.
PollVerdict ByState(const Obj& o) {
  return {.Done = o.state == "available", .Failed = o.state == "error", .State = o.state,
          .FailureReason = o.state == "error" ? "entered `error` state" : ""};
}

// Serves the states in order, then repeats the last one; "" is an absent object.
auto Reads(std::vector<std::string> states, int* calls) {
  // The counter belongs to the caller and is both the position in the script and the result the
  // test checks, so it must outlive the closure.
  return [states = std::move(states), calls](const base::Context&) -> base::Result<std::optional<Obj>> {
    // The index stops at the last state: with one state, call 5 reads min(5, 0) = 0. The list must
    // not be empty, or size() - 1 would wrap around.
    const std::string& s = states[std::min<std::size_t>(static_cast<std::size_t>(*calls), states.size() - 1)];
    // Counted before the error branch, so that a failed read is a call too.
    ++*calls;
    if (s == "<err>") return base::Fail("http 500: boom");
    if (s.empty()) return std::optional<Obj>();
    return std::optional<Obj>(Obj{s});
  };
}

TEST(Poll, Outcomes) {
  struct Case {
    const char* name;
    std::vector<std::string> states;
    PollOptions options;
    int calls;
    // One less than the calls when a verdict or an error ends the wait, but equal to them on a
    // time-out, where the last read is still followed by a pause.
    std::size_t sleeps;
    std::string error;  // "": success
  };
  // The shared constant is const and has no ID, so each wait works on a copy.
  const PollOptions vpc = [] {
    PollOptions o = waits::kVPC;
    o.ID = "vpc-1";
    return o;
  }();
  // The time-out counts come from the strict comparison with the deadline. With 30s and 90s the
  // reads fall at 0s, 30s and 60s; the third pause ends at 90s, which is no longer before the
  // deadline, so there are 3 reads and 3 pauses. The case "defaults" sets neither time and must
  // act like 1s and 120s.
  const std::vector<Case> cases = {
      {"done at once", {"available"}, vpc, 1, 0, ""},
      {"done after two pauses", {"pending", "", "available"}, vpc, 3, 2, ""},
      {"failed", {"pending", "error"}, vpc, 2, 1, "VPC vpc-1 entered `error` state during reconciliation"},
      {"fetch error", {"pending", "<err>"}, vpc, 2, 1, "http 500: boom"},
      {"time-out", {"pending"}, vpc, 120, 120,
       "VPC vpc-1 never reached \"available\" (last seen: pending) within 2m0s"},
      {"time-out no state", {""}, PollOptions{.Interval = seconds(30), .Timeout = seconds(90), .Kind = "image",
                                              .ID = "img-1"},
       3, 3, "image img-1 never reached \"ready\" (last seen: ) within 1m30s"},
      {"defaults", {"pending"}, PollOptions{.Kind = "subnet", .ID = "subnet-1", .Target = "available"}, 120, 120,
       "subnet subnet-1 never reached \"available\" (last seen: pending) within 2m0s"},
      {"fractional time-out", {"pending"}, PollOptions{.Interval = milliseconds(500), .Timeout = milliseconds(1500),
                                                       .Kind = "x", .ID = "y", .Target = "z"},
       3, 3, "x y never reached \"z\" (last seen: pending) within 1.5s"},
  };
  for (const auto& c : cases) {
    int calls = 0;
    // A new clock for each case, so that Sleeps() holds the pauses of this case only.
    FakeWaitClock clock;
    auto got = Poll(base::Context::Background(), Reads(c.states, &calls), ByState, c.options, clock);
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(clock.Sleeps().size(), c.sleeps) << c.name;
    if (c.error.empty()) {
      ASSERT_TRUE(got) << c.name << ": " << got.error().Text();
      EXPECT_EQ(got->state, "available");
    } else {
      ASSERT_FALSE(got) << c.name;
      EXPECT_EQ(got.error().Text(), c.error) << c.name;
    }
  }
}

TEST(Poll, DoneWinsOverFailedAndEmptyReasonHasAText) {
  FakeWaitClock clock;
  int calls = 0;
  auto both = Poll(base::Context::Background(), Reads({"x"}, &calls),
                   [](const Obj&) { return PollVerdict{.Done = true, .Failed = true}; }, PollOptions{}, clock);
  EXPECT_TRUE(both);
  // The counter already stands at 1 here. That is harmless, because a script of one state gives
  // "x" at any position.
  auto failed = Poll(base::Context::Background(), Reads({"x"}, &calls),
                     [](const Obj&) { return PollVerdict{.Failed = true}; }, PollOptions{.Kind = "k", .ID = "i"},
                     clock);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().Text(), "k i entered terminal failure state during reconciliation");
}

TEST(Poll, CancellationEndsThePause) {
  base::Context ctx = base::Context::Background().WithCancel();
  int calls = 0;
  auto fetch = [&](const base::Context&) -> base::Result<std::optional<Obj>> {
    ++calls;
    // Cancels during the read and still reports "pending", so Poll reaches its pause with the
    // context already ended.
    ctx.Cancel();
    return std::optional<Obj>(Obj{"pending"});
  };
  // The real clock: a pause of a minute must end as soon as the context does.
  const auto start = base::Clock::now();
  auto got = Poll(ctx, fetch, ByState, PollOptions{.Interval = seconds(60)});
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(base::ErrorKind::kCanceled));
  // One call shows that the error leaves the loop at once, without another read.
  EXPECT_EQ(calls, 1);
  // A loose bound: it leaves room for a slow machine, yet lies far below the 60s pause.
  EXPECT_LT(base::Clock::now() - start, seconds(5));

  // The context ends after 30ms, long before the default time-out of 120s, so the error must be
  // the context's own and not the message about deletion.
  auto deadline = base::Context::Background().WithTimeout(milliseconds(30));
  auto gone = PollUntilGone(deadline, [](const base::Context&) -> base::Result<int> { return 0; },
                            PollOptions{.Interval = seconds(60)});
  ASSERT_FALSE(gone);
  EXPECT_TRUE(gone.error().Is(base::ErrorKind::kDeadlineExceeded));
}

TEST(PollUntilGone, Outcomes) {
  struct Case {
    const char* name;
    std::vector<base::Result<int>> probes;
    PollOptions options;
    std::size_t calls;
    std::string error;
  };
  // 0, 3 and -1 all mean "still there". The image time-out takes 15 minutes at 2s each, 900 / 2 =
  // 450 probes. The target "ignored" must not show up in the message.
  const std::vector<Case> cases = {
      {"gone at once", {kGone}, waits::kImageGone, 1, ""},
      {"gone later", {0, 3, -1, kGone}, {.Kind = "VPC", .ID = "vpc-1"}, 4, ""},
      {"terminal", {0, kTerminal}, {.Kind = "image", .ID = "img-1"}, 2,
       "image img-1 entered a terminal state and will not be deleted without intervention"},
      {"probe error wins", {base::Fail("image img-1 is in state error")}, {.Kind = "image"}, 1,
       "image img-1 is in state error"},
      {"time-out", {0}, {.Kind = "subnet", .ID = "subnet-1", .Target = "ignored"}, 120,
       "subnet subnet-1 did not reach deletion within 2m0s"},
      {"image time-out", {0}, [] { PollOptions o = waits::kImageGone; o.ID = "img-2"; return o; }(), 450,
       "image img-2 did not reach deletion within 15m0s"},
  };
  for (const auto& c : cases) {
    // The probe uses the count as its index before raising it, and stays on the last entry once
    // the script is used up.
    std::size_t calls = 0;
    FakeWaitClock clock;
    auto got = PollUntilGone(
        base::Context::Background(),
        [&](const base::Context&) { return c.probes[std::min(calls++, c.probes.size() - 1)]; }, c.options, clock);
    EXPECT_EQ(calls, c.calls) << c.name;
    if (c.error.empty()) {
      EXPECT_TRUE(got) << c.name << ": " << got.error().Text();
    } else {
      ASSERT_FALSE(got) << c.name;
      EXPECT_EQ(got.error().Text(), c.error) << c.name;
    }
  }
}

// A list of `pages` pages whose page i (0-based) holds the item i and names
// the token "t<i+1>", except the last.
auto Pages(int pages, std::vector<std::optional<std::string>>* tokens) {
  return [pages, tokens](const base::Context&, const std::optional<std::string>& token) -> base::Result<Page<int>> {
    // Records the token of each request, so a test can check both what was asked for and how many
    // fetches were made.
    tokens->push_back(token);
    // The token carries the page number: "t2" gives 2, and no token means page 0.
    const int i = token ? std::stoi(token->substr(1)) : 0;
    Page<int> page{.Items = {i}};
    // With 3 pages, pages 0 and 1 name "t1" and "t2"; for page 2 the test 3 < 3 fails and the list
    // ends.
    if (i + 1 < pages) page.NextPageToken = "t" + std::to_string(i + 1);
    return page;
  };
}

TEST(WalkPages, FollowsTokensToTheEnd) {
  std::vector<std::optional<std::string>> tokens;
  auto one = WalkPages(base::Context::Background(), Pages(1, &tokens));
  ASSERT_TRUE(one);
  EXPECT_EQ(*one, std::vector<int>{0});
  EXPECT_EQ(tokens, std::vector<std::optional<std::string>>{std::nullopt});

  // Cleared between walks because every closure appends to the same vector.
  tokens.clear();
  auto three = WalkPages(base::Context::Background(), Pages(3, &tokens));
  ASSERT_TRUE(three);
  EXPECT_EQ(*three, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(tokens, (std::vector<std::optional<std::string>>{std::nullopt, "t1", "t2"}));

  tokens.clear();
  // A list of exactly the limit still succeeds: its last page names no token, so the walk returns
  // before the page count is checked again.
  auto most = WalkPages(base::Context::Background(), Pages(kMaxPages, &tokens));
  ASSERT_TRUE(most);
  EXPECT_EQ(most->size(), static_cast<std::size_t>(kMaxPages));

  tokens.clear();
  auto too_many = WalkPages(base::Context::Background(), Pages(kMaxPages + 1, &tokens));
  ASSERT_FALSE(too_many);
  EXPECT_EQ(too_many.error().Text(), "stopped after 10000 pages; the list did not end");
  // The limit is checked before the fetch, so page 10001 is never requested.
  EXPECT_EQ(tokens.size(), static_cast<std::size_t>(kMaxPages));
}

TEST(WalkPages, ScriptedLists) {
  using P = Page<std::string>;
  struct Case {
    const char* name;
    std::vector<base::Result<P>> pages;
    std::size_t calls;
    std::vector<std::string> items;
    std::string error;
  };
  // An empty token ends the list like an absent one, whereas a page without items does not. In the
  // third case "A" is recorded after page one, so meeting it again on page three stops the walk
  // after 3 fetches, before page two could be read again.
  const std::vector<Case> cases = {
      {"empty token ends", {P{{"a"}, ""}}, 1, {"a"}, ""},
      {"empty page followed", {P{{}, "A"}, P{{"b"}, std::nullopt}}, 2, {"b"}, ""},
      {"repeated token", {P{{"a"}, "A"}, P{{"b"}, "B"}, P{{"c"}, "A"}}, 3, {},
       "the server returned page token \"A\" twice; stopping rather than looping"},
      {"error drops pages", {P{{"a"}, "A"}, base::Fail("http 503")}, 2, {}, "http 503"},
  };
  for (const auto& c : cases) {
    // The script ignores the token and has no stop at its end, so each case must list a reply for
    // every fetch the walk makes.
    std::size_t calls = 0;
    auto got = WalkPages(base::Context::Background(),
                         [&](const base::Context&, const std::optional<std::string>&) { return c.pages[calls++]; });
    EXPECT_EQ(calls, c.calls) << c.name;
    if (c.error.empty()) {
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(*got, c.items) << c.name;
    } else {
      // A failed result carries the error alone, so the items of the pages already read are not
      // compared.
      ASSERT_FALSE(got) << c.name;
      EXPECT_EQ(got.error().Text(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace velmoraclient
