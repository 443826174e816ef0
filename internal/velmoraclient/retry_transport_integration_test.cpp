// RetryTransport over real sockets: the platform's curl transport underneath,
// a cpp-httplib server on a loopback port that answers from a script.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "base/http/http.h"
#include "base/http/testserver.h"
#include "internal/velmoraclient/retry_transport.h"

namespace velmoraclient {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// Real time, but waits are recorded and skipped (unless the context is done).
class RecordingClock final : public WaitClock {
 public:
  base::Clock::time_point Now() const override { return SystemWaitClock().Now(); }
  base::SysTime WallNow() const override { return SystemWaitClock().WallNow(); }
  // A context that has ended returns its error before anything is recorded, so Sleeps() holds just
  // the waits that were allowed to start.
  base::Status SleepFor(const base::Context& ctx, nanoseconds d) const override {
    if (auto err = ctx.Err()) return std::unexpected(*err);
    std::lock_guard lock(mu_);
    sleeps_.push_back(d);
    return {};
  }
  std::vector<nanoseconds> Sleeps() const {
    std::lock_guard lock(mu_);
    return sleeps_;
  }

 private:
  // Both members are mutable because the WaitClock interface makes SleepFor const, yet it has to
  // append to the record.
  mutable std::mutex mu_;
  mutable std::vector<nanoseconds> sleeps_;
};

// One scripted reply. The defaults make a plain 200, which is also what Serve sends when a test
// sets no script.
struct Answer {
  int status = 200;
  std::string retry_after;  // "<date+3>": an HTTP date three seconds ahead
  bool drop = false;        // close the connection without an answer
};

struct Hit {
  std::string body, key;
};

// The server's handler runs concurrently with the test body, so mu_ guards the script, its
// position and the recorded hits once requests are under way.
class RetryOverHTTP : public ::testing::Test {
 protected:
  void SetUp() override {
    auto server = std::make_unique<httplib::Server>();
    server->Post("/v1/things", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    runner_ = std::make_unique<base::http::testing::ServerRunner>(std::move(server));
    ASSERT_TRUE(runner_->Start());
    auto curl = base::http::NewCurlTransport({});
    ASSERT_TRUE(curl);
    curl_ = *curl;
  }
  // RefusedConnectionWithOneAttempt has already stopped the runner by itself, so in that test this
  // is the second Stop on it.
  void TearDown() override { runner_->Stop(); }

  // Consumes one script entry per request and repeats the last one when the script runs out. A
  // one-entry script such as {503, "10"} therefore answers 503 to however many attempts arrive,
  // and a surplus attempt shows up in the hit count.
  void Serve(const httplib::Request& req, httplib::Response& res) {
    Answer a;
    {
      std::lock_guard lock(mu_);
      hits_.push_back({req.body, req.get_header_value("Idempotency-Key")});
      if (next_ < script_.size()) a = script_[next_++];
      else if (!script_.empty()) a = script_.back();
    }
    // Called after mu_ is released, so a callback may use Hits() without deadlocking, and before
    // the answer is set, so it acts while the client is still waiting for that answer.
    if (on_hit_) on_hit_();
    // The hit is already recorded at this point, so a dropped attempt counts as sent although the
    // client gets no answer.
    if (a.drop) {
      base::http::testing::ShutdownConnections(runner_->Port());
      return;
    }
    if (a.retry_after == "<date+3>") {
      // Computed when the request is answered, not when the script is written. An HTTP date has
      // whole seconds, so the delay read back can be shorter than three seconds; the case using it
      // accepts 1 s to 3 s.
      res.set_header("Retry-After", base::FormatHTTPDate(SystemWaitClock().WallNow() + seconds(3)));
    } else if (!a.retry_after.empty()) {
      res.set_header("Retry-After", a.retry_after);
    }
    res.status = a.status;
    res.set_content("answer " + std::to_string(a.status), "text/plain");
  }

  // Builds a new client and retry transport for this call, so the config and clock belong to it
  // alone, while the curl transport underneath is shared by the fixture. The timeout covers all
  // attempts and waits together, not one attempt.
  base::Result<base::http::Response> Call(RetryConfig config, const WaitClock& clock,
                                          milliseconds timeout = milliseconds(10000),
                                          base::Context ctx = base::Context::Background()) {
    base::http::Client client({.transport = NewRetryTransport(curl_, config, clock), .timeout = timeout});
    base::http::Request req;
    req.method = "POST";
    req.url = "http://127.0.0.1:" + std::to_string(runner_->Port()) + "/v1/things";
    req.header.Set("Idempotency-Key", "7d3f0c9e-3b0e-4d43-9a53-2d1c8f0b6a11");
    req.header.Set("Content-Type", "application/json");
    req.body = base::http::BytesBody("{\"name\":\"web\"}");
    // The context arrived by value. CancellationEndsTheCall cancels its own copy and relies on
    // this one seeing it.
    req.context = ctx;
    return client.Do(req);
  }

  std::vector<Hit> Hits() {
    std::lock_guard lock(mu_);
    return hits_;
  }

  std::unique_ptr<base::http::testing::ServerRunner> runner_;
  std::shared_ptr<base::http::Transport> curl_;
  std::mutex mu_;
  std::vector<Answer> script_;
  std::size_t next_ = 0;
  std::vector<Hit> hits_;
  std::function<void()> on_hit_;
};

TEST_F(RetryOverHTTP, Scripts) {
  struct Case {
    const char* name;
    std::vector<Answer> script;
    std::size_t hits;
    int status;
    std::vector<std::pair<nanoseconds, nanoseconds>> waits;  // [low, high) per wait
  };
  const auto ms = [](int n) { return nanoseconds(milliseconds(n)); };
  // Expected waits start at 200 ms, double per attempt and gain a jitter below a quarter: [200,
  // 250), [400, 500), [800, 1000) ms. A usable Retry-After replaces that without jitter, so its
  // range is one nanosecond wide; 10 s is cut to the default maximum of 5 s, and 0 falls back to
  // the ordinary back-off.
  const std::vector<Case> cases = {
      {"503 four times", {{503}, {503}, {503}, {503}}, 4, 503,
       {{ms(200), ms(250)}, {ms(400), ms(500)}, {ms(800), ms(1000)}}},
      {"429 retry-after 2", {{429, "2"}, {200}}, 2, 200, {{seconds(2), seconds(2) + nanoseconds(1)}}},
      {"429 retry-after 10 capped", {{429, "10"}, {200}}, 2, 200, {{seconds(5), seconds(5) + nanoseconds(1)}}},
      {"503 retry-after date", {{503, "<date+3>"}, {200}}, 2, 200, {{seconds(1), seconds(3) + nanoseconds(1)}}},
      {"503 retry-after 0", {{503, "0"}, {200}}, 2, 200, {{ms(200), ms(250)}}},
      {"500 502 504 then ok", {{500}, {502}, {504}, {201}}, 4, 201, {}},
      {"501 not retried", {{501}}, 1, 501, {}},
  };
  for (const auto& c : cases) {
    {
      std::lock_guard lock(mu_);
      script_ = c.script;
      next_ = 0;
      hits_.clear();
    }
    RecordingClock clock;
    auto got = Call(RetryConfig{}, clock);
    ASSERT_TRUE(got) << c.name << ": " << got.error().Text();
    EXPECT_EQ(got->status_code, c.status) << c.name;
    EXPECT_EQ(got->body, "answer " + std::to_string(c.status)) << c.name;
    const auto hits = Hits();
    EXPECT_EQ(hits.size(), c.hits) << c.name;
    for (const auto& h : hits) {
      EXPECT_EQ(h.body, "{\"name\":\"web\"}") << c.name;
      EXPECT_EQ(h.key, "7d3f0c9e-3b0e-4d43-9a53-2d1c8f0b6a11") << c.name;
    }
    const auto sleeps = clock.Sleeps();
    // Waits lie between attempts and none follows the last, hence one fewer than the hits.
    EXPECT_EQ(sleeps.size(), c.hits - 1) << c.name;
    // A case may list no ranges, as the 500, 502, 504 one does; then just the number of waits is
    // checked. The second bound keeps the loop inside sleeps when the size check above has failed
    // without ending the test.
    for (std::size_t i = 0; i < c.waits.size() && i < sleeps.size(); ++i) {
      EXPECT_GE(sleeps[i], c.waits[i].first) << c.name << " wait " << i;
      EXPECT_LT(sleeps[i], c.waits[i].second) << c.name << " wait " << i;
    }
  }
}

TEST_F(RetryOverHTTP, DroppedConnectionIsRetried) {
  // A fresh connection: the server reads the request, then closes the
  // connection without an answer.
  script_ = {{.drop = true}, {200}};
  RecordingClock clock;
  auto got = Call(RetryConfig{}, clock);
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(got->status_code, 200);
  ASSERT_EQ(Hits().size(), 2u);
  EXPECT_EQ(Hits()[1].body, "{\"name\":\"web\"}");
  ASSERT_EQ(clock.Sleeps().size(), 1u);
  // Without a response there is no Retry-After to follow, so the first back-off of 200 ms plus
  // jitter applies.
  EXPECT_GE(clock.Sleeps()[0], milliseconds(200));
}

TEST_F(RetryOverHTTP, RefusedConnectionWithOneAttempt) {
  // The port is read while the server still runs; after Stop nothing listens there and the
  // connection is refused. With a single attempt the network error comes straight back and no wait
  // is recorded.
  const int port = runner_->Port();
  runner_->Stop();
  RecordingClock clock;
  base::http::Client client({.transport = NewRetryTransport(curl_, RetryConfig{.MaxAttempts = 1}, clock)});
  base::http::Request req;
  req.url = "http://127.0.0.1:" + std::to_string(port) + "/v1/things";
  auto got = client.Do(req);
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(base::ErrorKind::kNetwork)) << got.error().Text();
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(RetryOverHTTP, WholeCallTimeOutEndsTheBackoffWait) {
  script_ = {{503, "10"}};
  const auto start = base::Clock::now();
  // MaxBackoff is raised to 10 s so that the Retry-After of 10 is not cut to 5 s. The system clock
  // is needed because RecordingClock would skip the wait that the 300 ms timeout has to interrupt.
  auto got = Call(RetryConfig{.MaxBackoff = seconds(10)}, SystemWaitClock(), milliseconds(300));
  const auto took = base::Clock::now() - start;
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(base::ErrorKind::kDeadlineExceeded)) << got.error().Text();
  EXPECT_GE(took, milliseconds(250));
  EXPECT_LT(took, seconds(3));
  EXPECT_EQ(Hits().size(), 1u);
}

// The handler cancels the context during the first request. Whether the client notices in the
// transfer or in the wait after it, the call must end as canceled with one hit. The 30 s timeout
// keeps the deadline from ending the call first.
TEST_F(RetryOverHTTP, CancellationEndsTheCall) {
  script_ = {{503, "10"}};
  base::Context ctx = base::Context::Background().WithCancel();
  std::atomic<int> hits{0};
  on_hit_ = [&] {
    if (++hits == 1) ctx.Cancel();
  };
  const auto start = base::Clock::now();
  auto got = Call(RetryConfig{.MaxBackoff = seconds(10)}, SystemWaitClock(), milliseconds(30000), ctx);
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(base::ErrorKind::kCanceled)) << got.error().Text();
  EXPECT_LT(base::Clock::now() - start, seconds(3));
  EXPECT_EQ(Hits().size(), 1u);
}

}  // namespace
}  // namespace velmoraclient
