/*
 * Checks the retry loop and its helper functions without a network. ScriptedTransport takes the
 * inner transport's place: it plays one step per attempt and records the body and key it was
 * given, while FakeWaitClock reports the waits that were asked for. The tests call RoundTrip
 * directly, with no base::http::Client around it, so a deadline or cancellation comes from the
 * request's own context. The helpers get a fixed wall time and fixed jitter functions, which lets
 * their results be compared exactly. One test uses the system clock, to show that a real wait is
 * cut short.
 */
#include "internal/velmoraclient/retry_transport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "internal/velmoraclient/test_clock.h"

namespace velmoraclient {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;
using testing::FakeWaitClock;

// A transport that answers from a script, one step per attempt, and keeps
// what each attempt sent.
class ScriptedTransport final : public base::http::Transport {
 public:
  // What one attempt meets. An error takes precedence over status and retry_after, and on_send
  // runs in either case.
  struct Step {
    int status = 200;
    std::string retry_after;
    std::optional<base::Error> error;
    std::function<void()> on_send;
  };
  struct Sent {
    std::string body;
    std::string key;
  };

  explicit ScriptedTransport(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

  // The body is read and recorded before the step is played, as a real send would consume it.
  // Reading it anew on each attempt is what shows whether the retry transport handed over a body
  // that can be sent again.
  base::Result<base::http::Response> RoundTrip(const base::http::Request& request) override {
    Sent sent{.key = request.header.Get("Idempotency-Key")};
    if (request.body) {
      auto bytes = base::http::ReadAll(*request.body);
      // A read failure is stored as text instead of failing here, so a later comparison of bodies
      // prints the reason.
      sent.body = bytes ? *bytes : "<unreadable: " + bytes.error().Text() + ">";
    }
    sent_.push_back(sent);
    // Past the end of the script an attempt gets a default 200. A retry that should not have
    // happened thus turns into a success and an extra entry in Sent_().
    Step step = steps_.empty() ? Step{} : steps_.front();
    if (!steps_.empty()) steps_.pop_front();
    // Runs after this attempt's body was read, so a callback that removes the body's file can
    // affect later attempts but not this one.
    if (step.on_send) step.on_send();
    if (step.error) return std::unexpected(*step.error);
    base::http::Response r;
    r.status_code = step.status;
    r.body = "status " + std::to_string(step.status);
    if (!step.retry_after.empty()) r.header.Set("Retry-After", step.retry_after);
    return r;
  }

  const std::vector<Sent>& Sent_() const { return sent_; }

 private:
  std::deque<Step> steps_;
  std::vector<Sent> sent_;
};

// Passed to RoundTrip without a client, so no connection is made to the URL; it matters where an
// error text quotes it.
base::http::Request Post(std::string body = "{\"name\":\"web\"}") {
  base::http::Request r;
  r.method = "POST";
  r.url = "http://127.0.0.1:1/v1/projects/p-1/compute/instances";
  r.header.Set("Idempotency-Key", "key-1");
  r.body = base::http::BytesBody(std::move(body));
  return r;
}

nanoseconds NoJitter(nanoseconds) { return nanoseconds(0); }
// Together with NoJitter this gives both ends of the range [0, bound). For the first back-off the
// bound is 50 ms, so the largest jitter is 49,999,999 ns.
nanoseconds MaxJitter(nanoseconds bound) { return bound.count() > 0 ? bound - nanoseconds(1) : nanoseconds(0); }

// The neighbours 501, 505 and 599 are listed as final so that a plain check for 500 and above
// would fail. With neither a response nor an error there is nothing to retry.
TEST(RetryTransport, ShouldRetryExactlyTheTransientStatuses) {
  const std::vector<std::pair<int, bool>> cases = {
      {200, false}, {201, false}, {202, false}, {400, false}, {404, false}, {409, false}, {429, true},
      {500, true},  {501, false}, {502, true},  {503, true},  {504, true},  {505, false}, {599, false}};
  for (auto [status, want] : cases) {
    base::http::Response r;
    r.status_code = status;
    EXPECT_EQ(shouldRetry(&r, nullptr), want) << status;
  }
  EXPECT_FALSE(shouldRetry(nullptr, nullptr));
}

// The second case wraps the network error without giving the wrapper a kind, so the cause has to
// be searched. In the wrapped cancellation both kinds are in the chain, and the cancellation has
// to win over the network kind.
TEST(RetryTransport, ShouldRetryOnlyNetworkErrors) {
  struct Case {
    base::Error error;
    bool want;
  };
  const base::Error net("connect: connection refused", base::ErrorKind::kNetwork);
  const std::vector<Case> cases = {
      {net, true},
      {base::Error::Wrap("Post \"http://x\"", net), true},
      {base::Error("x509: certificate signed by unknown authority", base::ErrorKind::kTls), false},
      {base::CanceledError(), false},
      {base::DeadlineExceededError(), false},
      // a network failure caused by the caller's own cancellation is final
      {base::Error::Wrap("read", base::CanceledError(), base::ErrorKind::kNetwork), false},
      {base::Error("something else"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(shouldRetry(nullptr, &c.error), c.want) << c.error.Text();
}

TEST(RetryTransport, ParseRetryAfterForms) {
  // This is 2023-11-14 22:13:20 UTC. A whole second is used because HTTP dates carry no fraction,
  // so now + 3 s formats and parses back to exactly 3 s.
  const base::SysTime now = base::SysTime(seconds(1'700'000'000));
  struct Case {
    std::string value;
    nanoseconds want;
  };
  // A number may have a plus sign, but a minus, a fraction or a leading space makes the value
  // unusable and yields 0, as does a date in the past. 99999999999999 s does not fit in 64-bit
  // nanoseconds, which end near 9.2 billion seconds, so the result must stop at the maximum rather
  // than wrap.
  const std::vector<Case> cases = {
      {"", nanoseconds(0)},
      {"2", seconds(2)},
      {"+2", seconds(2)},
      {"10", seconds(10)},
      {"0", nanoseconds(0)},
      {"-3", nanoseconds(0)},
      {"1.5", nanoseconds(0)},
      {" 2", nanoseconds(0)},
      {"soon", nanoseconds(0)},
      {"99999999999999", nanoseconds(std::numeric_limits<std::int64_t>::max())},
      {base::FormatHTTPDate(now + seconds(3)), seconds(3)},
      {base::FormatHTTPDate(now - seconds(3)), nanoseconds(0)},
      // RFC 850 and asctime forms of now + 7s (2023-11-14 22:13:27 UTC)
      {"Tuesday, 14-Nov-23 22:13:27 GMT", seconds(7)},
      {"Tue Nov 14 22:13:27 2023", seconds(7)},
  };
  for (const auto& c : cases) EXPECT_EQ(parseRetryAfter(c.value, now), c.want) << c.value;
}

TEST(RetryTransport, BackoffArithmetic) {
  const RetryConfig defaults;
  RetryConfig no_ra = defaults;
  no_ra.RespectRetryAfter = false;
  RetryConfig big_base = defaults;
  big_base.BaseBackoff = seconds(2);
  // A zero base would stay zero however often it is doubled; the expected wait is the maximum of 5
  // s, so that such a config does not retry in a tight loop.
  RetryConfig zero_base = defaults;
  zero_base.BaseBackoff = nanoseconds(0);
  struct Case {
    const char* name;
    RetryConfig config;
    std::int64_t attempt;
    // An empty string means a response without the header, which is different from having no
    // response.
    std::optional<std::string> retry_after;  // nullopt: no response at all
    nanoseconds want;                         // without jitter
    bool jittered;
  };
  // Without Retry-After the wait is the base doubled attempt - 1 times: 200, 400, 800 ms. Attempt
  // 6 would be 200 ms * 32 = 6.4 s and is capped at 5 s; attempt 1000 must reach the same cap
  // without overflowing. Retry-After is held to both bounds: 10 s drops to 5 s, and 1 s rises to a
  // base of 2 s.
  const std::vector<Case> cases = {
      {"first", defaults, 1, "", milliseconds(200), true},
      {"second", defaults, 2, "", milliseconds(400), true},
      {"third", defaults, 3, "", milliseconds(800), true},
      {"capped", defaults, 6, "", seconds(5), true},
      {"huge attempt", defaults, 1000, "", seconds(5), true},
      {"network error", defaults, 2, std::nullopt, milliseconds(400), true},
      {"retry-after", defaults, 1, "2", seconds(2), false},
      {"retry-after capped", defaults, 1, "10", seconds(5), false},
      {"retry-after raised to base", big_base, 1, "1", seconds(2), false},
      {"retry-after zero", defaults, 3, "0", milliseconds(800), true},
      {"retry-after ignored", no_ra, 1, "2", milliseconds(200), true},
      {"zero base", zero_base, 1, "", seconds(5), true},
  };
  const base::SysTime now = base::SysTime(seconds(1'700'000'000));
  for (const auto& c : cases) {
    base::http::Response r;
    r.status_code = 503;
    if (c.retry_after && !c.retry_after->empty()) r.header.Set("Retry-After", *c.retry_after);
    const base::http::Response* rp = c.retry_after ? &r : nullptr;
    EXPECT_EQ(computeBackoff(c.config, c.attempt, rp, now, NoJitter), c.want) << c.name;
    // Jitter stays below a quarter of the wait and is added after the cap, so a wait capped at 5 s
    // may come to just under 6.25 s. A wait taken from Retry-After gets none.
    const nanoseconds spread = c.jittered ? c.want / 4 - nanoseconds(1) : nanoseconds(0);
    EXPECT_EQ(computeBackoff(c.config, c.attempt, rp, now, MaxJitter), c.want + spread) << c.name;
  }
}

TEST(RetryTransport, JitterStaysBelowItsBound) {
  EXPECT_EQ(randJitter(nanoseconds(0)), nanoseconds(0));
  EXPECT_EQ(randJitter(nanoseconds(-5)), nanoseconds(0));
  // With a bound of 1 ns the half-open range contains nothing but 0.
  EXPECT_EQ(randJitter(nanoseconds(1)), nanoseconds(0));
  // Random draws can show a value outside the range but say nothing about how evenly they are
  // spread.
  for (int i = 0; i < 200; ++i) {
    const nanoseconds j = randJitter(milliseconds(50));
    EXPECT_GE(j, nanoseconds(0));
    EXPECT_LT(j, milliseconds(50));
  }
}

TEST(RetryTransport, FourOverloadedAnswersWithTheDefaults) {
  auto inner = std::make_shared<ScriptedTransport>(
      std::vector<ScriptedTransport::Step>{{.status = 503}, {.status = 503}, {.status = 503}, {.status = 503}});
  FakeWaitClock clock;
  auto rt = NewRetryTransport(inner, RetryConfig{}, clock);
  auto got = rt->RoundTrip(Post());
  ASSERT_TRUE(got) << got.error().Text();
  // When attempts run out, the last 503 is returned as an ordinary response with its body, not
  // turned into an error.
  EXPECT_EQ(got->status_code, 503);
  EXPECT_EQ(got->body, "status 503");
  ASSERT_EQ(inner->Sent_().size(), 4u);
  ASSERT_EQ(clock.Sleeps().size(), 3u);
  const nanoseconds base[] = {milliseconds(200), milliseconds(400), milliseconds(800)};
  // The jitter is random here, so each wait is checked against a range: [200, 250), [400, 500) and
  // [800, 1000) ms.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(clock.Sleeps()[i], base[i]);
    EXPECT_LT(clock.Sleeps()[i], base[i] + base[i] / 4);
  }
  for (const auto& sent : inner->Sent_()) {
    EXPECT_EQ(sent.body, "{\"name\":\"web\"}");
    EXPECT_EQ(sent.key, "key-1");
  }
}

TEST(RetryTransport, OutcomesPerScript) {
  using Step = ScriptedTransport::Step;
  const base::Error refused("dial tcp: connection refused", base::ErrorKind::kNetwork);
  struct Case {
    const char* name;
    RetryConfig config;
    std::vector<Step> steps;
    std::size_t attempts;
    std::vector<nanoseconds> sleeps;  // exact waits (Retry-After ones); empty: not checked
    std::optional<int> status;        // nullopt: an error
  };
  // MaxAttempts is 0 on purpose: NewRetryTransport raises it to 1, so both cases using this config
  // send once and never wait.
  RetryConfig one = {.MaxAttempts = 0};
  RetryConfig no_ra = {.RespectRetryAfter = false};
  const std::vector<Case> cases = {
      {"success at once", {}, {{.status = 200}}, 1, {}, 200},
      {"501 is final", {}, {{.status = 501}}, 1, {}, 501},
      {"505 is final", {}, {{.status = 505}}, 1, {}, 505},
      {"404 is final", {}, {{.status = 404}}, 1, {}, 404},
      {"max attempts 0 means 1", one, {{.status = 503}}, 1, {}, 503},
      {"max attempts 1 network error", one, {{.error = refused}}, 1, {}, std::nullopt},
      {"429 retry-after 2", {}, {{.status = 429, .retry_after = "2"}, {.status = 200}}, 2, {seconds(2)}, 200},
      {"429 retry-after 10", {}, {{.status = 429, .retry_after = "10"}, {.status = 201}}, 2, {seconds(5)}, 201},
      {"500 retry-after 1", {}, {{.status = 500, .retry_after = "1"}, {.status = 200}}, 2, {seconds(1)}, 200},
      {"502 then 504 then ok", {}, {{.status = 502}, {.status = 504}, {.status = 200}}, 3, {}, 200},
      {"network error then ok", {}, {{.error = refused}, {.status = 200}}, 2, {}, 200},
      {"network errors to the end", {}, {{.error = refused}, {.error = refused}, {.error = refused},
                                         {.error = refused}}, 4, {}, std::nullopt},
      {"tls error is final", {}, {{.error = base::Error("bad cert", base::ErrorKind::kTls)}}, 1, {}, std::nullopt},
      {"retry-after ignored", no_ra, {{.status = 429, .retry_after = "3"}, {.status = 200}}, 2, {}, 200},
  };
  for (const auto& c : cases) {
    // A new transport and clock per case keep the recorded attempts and waits from adding up
    // across cases.
    auto inner = std::make_shared<ScriptedTransport>(c.steps);
    FakeWaitClock clock;
    auto rt = NewRetryTransport(inner, c.config, clock);
    auto got = rt->RoundTrip(Post());
    EXPECT_EQ(inner->Sent_().size(), c.attempts) << c.name;
    EXPECT_EQ(clock.Sleeps().size(), c.attempts - 1) << c.name;
    if (!c.sleeps.empty()) {
      EXPECT_EQ(clock.Sleeps(), c.sleeps) << c.name;
    }
    // The std::string makes this compare text; two const char pointers would be compared by
    // address. The ignored header asked for 3 s, so a wait below 250 ms proves that the ordinary
    // back-off was used.
    if (c.name == std::string("retry-after ignored")) {
      ASSERT_EQ(clock.Sleeps().size(), 1u);
      EXPECT_LT(clock.Sleeps()[0], milliseconds(250)) << c.name;
    }
    if (c.status) {
      ASSERT_TRUE(got) << c.name << ": " << got.error().Text();
      EXPECT_EQ(got->status_code, *c.status) << c.name;
    } else {
      EXPECT_FALSE(got) << c.name;
    }
  }
}

// The first attempt deletes the file once it has read the body. The other two can match only if
// the bytes were in memory before the first send; opening the path again would record an
// unreadable body.
TEST(RetryTransport, FileBodyIsSentWithIdenticalBytesEvenWhenTheFileChanges) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "retry_body.json";
  { std::ofstream(path) << "{\"size\":10}"; }
  auto inner = std::make_shared<ScriptedTransport>(std::vector<ScriptedTransport::Step>{
      {.status = 503, .on_send = [&] { std::filesystem::remove(path); }}, {.status = 503}, {.status = 200}});
  FakeWaitClock clock;
  auto rt = NewRetryTransport(inner, RetryConfig{}, clock);
  base::http::Request req = Post();
  req.body = base::http::FileBody(path.string());
  auto got = rt->RoundTrip(req);
  ASSERT_TRUE(got) << got.error().Text();
  ASSERT_EQ(inner->Sent_().size(), 3u);
  for (const auto& sent : inner->Sent_()) EXPECT_EQ(sent.body, "{\"size\":10}");
}

TEST(RetryTransport, UnreadableBodySendsNothing) {
  // With an empty script, an attempt sent by mistake would get a 200, so both the missing error
  // and the entry in Sent_() would reveal it.
  auto inner = std::make_shared<ScriptedTransport>(std::vector<ScriptedTransport::Step>{});
  FakeWaitClock clock;
  auto rt = NewRetryTransport(inner, RetryConfig{}, clock);
  base::http::Request req = Post();
  req.body = base::http::FileBody((std::filesystem::path(::testing::TempDir()) / "no-such-body").string());
  auto got = rt->RoundTrip(req);
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().Text().find("no-such-body"), std::string::npos) << got.error().Text();
  EXPECT_TRUE(inner->Sent_().empty());
}

// The context is canceled during the send, yet the transport still answers 503, so it is the wait
// that has to notice. Had a second attempt gone out, the scripted 200 would have made the call
// succeed.
TEST(RetryTransport, CancellationDuringTheWaitEndsTheCall) {
  base::Context ctx = base::Context::Background().WithCancel();
  auto inner = std::make_shared<ScriptedTransport>(std::vector<ScriptedTransport::Step>{
      {.status = 503, .on_send = [&] { ctx.Cancel(); }}, {.status = 200}});
  FakeWaitClock clock;
  auto rt = NewRetryTransport(inner, RetryConfig{}, clock);
  base::http::Request req = Post();
  req.context = ctx;
  auto got = rt->RoundTrip(req);
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(base::ErrorKind::kCanceled)) << got.error().Text();
  // The context error is wrapped with the method, written "Post" rather than "POST", and the
  // quoted URL.
  EXPECT_EQ(got.error().Text(), "Post \"" + req.url + "\": context canceled");
  EXPECT_EQ(inner->Sent_().size(), 1u);
}

TEST(RetryTransport, DeadlineEndsARealWaitAtOnce) {
  auto inner = std::make_shared<ScriptedTransport>(
      std::vector<ScriptedTransport::Step>{{.status = 503, .retry_after = "30"}, {.status = 200}});
  // No clock is passed, so the system clock really waits. MaxBackoff is raised to 30 s to let the
  // Retry-After of 30 through in full; the 50 ms deadline then has to end a wait far longer than
  // the 2 s allowed below.
  auto rt = NewRetryTransport(inner, RetryConfig{.MaxBackoff = seconds(30)});
  base::http::Request req = Post();
  req.context = base::Context::Background().WithTimeout(milliseconds(50));
  const auto start = base::Clock::now();
  auto got = rt->RoundTrip(req);
  const auto took = base::Clock::now() - start;
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(base::ErrorKind::kDeadlineExceeded)) << got.error().Text();
  EXPECT_LT(took, seconds(2));
  EXPECT_EQ(inner->Sent_().size(), 1u);
}

}  // namespace
}  // namespace velmoraclient
