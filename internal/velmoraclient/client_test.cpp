// The configured platform client against the fake platform over loopback
// HTTP and HTTPS: the headers of every request, retries with the configured
// settings, the whole-call time-out, TLS trust, redirects to another host,
// and refused header values.
#include "internal/velmoraclient/client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/compute.gen.h"
#include "api/gen/foundation.gen.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"
#include "tests/fakeapi/fake_platform.h"

namespace velmoraclient {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// A fixed token and version, so the tests can spell out the exact headers, such as "Bearer
// tok-123".
constexpr std::string_view kToken = "tok-123";
constexpr std::string_view kVersion = "0.16.5";

// Fast retries, so that a test of counts does not wait for the defaults.
ClientOpts Quick() {
  // Only the back-off changes: the 4 attempts, the honoured Retry-After and the 30 s bound on a
  // call stay as the defaults have them.
  ClientOpts o = DefaultClientOptions();
  o.RetryBackoff = 1ms;
  o.RetryMaxBackoff = 2ms;
  return o;
}

// A failed build is recorded with EXPECT, because gtest's ASSERT macros return nothing and so do
// not compile in a function with a result. The empty optional then tells the caller, which must
// check it before use.
std::optional<Client> MakeClient(const std::string& endpoint, const ClientOpts& options = Quick()) {
  auto c = NewWithOptions(endpoint, kToken, kVersion, options);
  EXPECT_TRUE(c) << c.error().Text();
  if (!c) return std::nullopt;
  return std::move(*c);
}

// A directory of its own for each instance, removed with everything in it when the instance goes,
// so certificate files written by one test cannot be picked up by another.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string rather than a literal.
    std::string templ = (fs::temp_directory_path() / "velmoraclient-XXXXXX").string();
    path_ = mkdtemp(templ.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is handed out.
    std::ofstream(path_ / name) << text;
    return (path_ / name).string();
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// gtest makes a new fixture for each test, so each starts with a platform of its own. A failed
// ASSERT in SetUp keeps the test body from running without a listener.
class ClientOverHTTP : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fake_.Start()); }
  fakeapi::FakePlatform fake_;
};

// Checks how options turn into the retry configuration and the time-out, without any network. One
// options object is changed step by step, so each block builds on the values set before it.
TEST(ClientOptions, DefaultsAndZeroes) {
  const RetryConfig defaults{};
  ClientOpts o = DefaultClientOptions();
  EXPECT_EQ(o.RetryMax, 4);
  EXPECT_EQ(o.RetryBackoff, 200ms);
  EXPECT_EQ(o.RetryMaxBackoff, 5s);
  EXPECT_TRUE(o.HonorRetryAfter);
  EXPECT_EQ(requestTimeoutFor(o), 30s);

  o.RequestTimeout = 0ns;
  EXPECT_EQ(requestTimeoutFor(o), 30s);
  o.RequestTimeout = 1500us;
  // Fractions of a millisecond round up: 1500 us becomes 2 ms, where cutting off would give 1 ms.
  EXPECT_EQ(requestTimeoutFor(o), 2ms);

  // RetryMax 0 means the whole default configuration, whatever else is set.
  o.RetryMax = 0;
  // The other fields are moved away from their defaults, so that any of them slipping through
  // beside RetryMax 0 would show in the comparisons below.
  o.RetryBackoff = 1ms;
  o.RetryMaxBackoff = 1ms;
  o.HonorRetryAfter = false;
  RetryConfig c = retryConfigFor(o);
  EXPECT_EQ(c.MaxAttempts, defaults.MaxAttempts);
  EXPECT_EQ(c.BaseBackoff, defaults.BaseBackoff);
  EXPECT_EQ(c.MaxBackoff, defaults.MaxBackoff);
  EXPECT_TRUE(c.RespectRetryAfter);

  // Only RetryMax changes here. The 1 ms back-off and the refused Retry-After that were ignored a
  // moment ago now take effect.
  o.RetryMax = 7;
  c = retryConfigFor(o);
  EXPECT_EQ(c.MaxAttempts, 7);
  EXPECT_EQ(c.BaseBackoff, 1ms);
  EXPECT_FALSE(c.RespectRetryAfter);
}

// Sends a GET, a POST without a key of its own and a POST with one, in that order; the checks at
// the end rely on it through log[0], log[1] and log[2].
TEST_F(ClientOverHTTP, EveryRequestCarriesTheClientHeaders) {
  auto made = MakeClient(fake_.BaseURL());
  ASSERT_TRUE(made);
  Client& c = *made;
  EXPECT_EQ(c.DefaultProject, "");
  const base::Context ctx = base::Context::Background();

  auto health = c.API.GetHealthzWithResponse(ctx);
  ASSERT_TRUE(health) << health.error().Text();
  EXPECT_EQ(health->StatusCode(), 200);
  auto created = c.API.CreateInstanceWithBodyWithResponse(ctx, "p1", "application/json",
                                                          base::http::BytesBody(R"({"name":"a"})"));
  ASSERT_TRUE(created) << created.error().Text();
  // Worked out from the same scope and fingerprint that the editor below is given, so the key on
  // the wire can be compared with an independently computed value.
  const std::string fixed = DeterministicKey("velmora_instance/p1/b", "b");
  auto keyed = c.API.CreateInstanceWithBodyWithResponse(
      ctx, "p1", "application/json", base::http::BytesBody(R"({"name":"b"})"),
      {FirstKeyEditor({.scope = "velmora_instance/p1/b", .fingerprint = "b"})});
  ASSERT_TRUE(keyed) << keyed.error().Text();

  const auto log = fake_.Requests();
  // Fatal on purpose: the lines below index three entries.
  ASSERT_EQ(log.size(), 3u);
  for (const auto& r : log) {
    SCOPED_TRACE(r.method + " " + r.path);
    EXPECT_EQ(r.Header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(r.Header("User-Agent"), "terraform-provider-velmora/0.16.5");
    EXPECT_EQ(r.Header("Accept"), "application/json");
  }
  // Random keys go on POST and PATCH only, so the GET carries none.
  EXPECT_EQ(log[0].Header("Idempotency-Key"), "");
  // A UUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters.
  EXPECT_EQ(log[1].Header("Idempotency-Key").size(), 36u) << "a random key on a POST";
  EXPECT_NE(log[1].Header("Idempotency-Key"), fixed);
  EXPECT_EQ(log[2].Header("Idempotency-Key"), fixed) << "the call's own editor runs last";
}

// The number of requests is the smaller of the attempts allowed and the failures plus one. When
// attempts run out, the caller gets the last 503 as a response, not as an error.
TEST_F(ClientOverHTTP, RetriesWithTheConfiguredSettings) {
  struct Case {
    std::string name;
    std::int64_t retry_max;
    int failures;  // 503s before the fake answers normally
    std::size_t want_requests;
    int want_status;
  };
  // With 2 attempts and 1 failure the fake answers 503, then 200. With RetryMax 0 and 5 failures
  // the client stops after the default 4 attempts, before the fake would recover.
  const std::vector<Case> cases = {
      {"TwoAttempts", 2, 3, 2, 503},
      {"TwoAttemptsSecondSucceeds", 2, 1, 2, 200},
      {"OneAttemptNoRetry", 1, 3, 1, 503},
      {"ZeroIsTheDefaultFour", 0, 5, 4, 503},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // A case may leave failures unused: the first queues three and consumes two. The leftover must
    // not reach the next case.
    fake_.Reset();
    ClientOpts o = Quick();
    // For 0 this also discards the short back-off from Quick, so that case waits with the default
    // 200 ms base.
    o.RetryMax = tc.retry_max;
    auto made = MakeClient(fake_.BaseURL(), o);
    ASSERT_TRUE(made);
    Client& c = *made;
    fake_.FailNext(tc.failures, 503);
    auto r = c.API.GetHealthzWithResponse(base::Context::Background());
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->StatusCode(), tc.want_status);
    const auto log = fake_.Requests();
    ASSERT_EQ(log.size(), tc.want_requests);
    // Resent attempts must carry the token too, not just the first one.
    for (const auto& req : log) EXPECT_EQ(req.Header("Authorization"), "Bearer tok-123");
  }
}

// Tells the two settings apart by elapsed time: the same 429 is answered once, and only the wait
// before the second attempt differs.
TEST_F(ClientOverHTTP, RetryAfterIsHonouredOnlyWhenAsked) {
  for (bool honour : {true, false}) {
    SCOPED_TRACE(honour ? "honoured" : "ignored");
    fake_.Reset();
    ClientOpts o = DefaultClientOptions();
    // Far below the one second that Retry-After asks for, so a long wait can only come from the
    // header.
    o.RetryBackoff = 10ms;
    // Kept above that second, so the ceiling cannot shorten the wait being measured.
    o.RetryMaxBackoff = 5s;
    o.HonorRetryAfter = honour;
    auto made = MakeClient(fake_.BaseURL(), o);
    ASSERT_TRUE(made);
    Client& c = *made;
    // One 429 whose Retry-After is "1", in seconds; the next request succeeds.
    fake_.FailNext(1, 429, "1");
    const auto start = std::chrono::steady_clock::now();
    auto r = c.API.GetHealthzWithResponse(base::Context::Background());
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->StatusCode(), 200);
    if (honour) {
      EXPECT_GE(took, 1s);
    } else {
      // Below one second, yet with ample room over the 10 ms base back-off for a slow machine.
      EXPECT_LT(took, 800ms);
    }
  }
}

// Both faults would hold the call for seconds, once inside an attempt and once between two
// attempts. A single logged request shows that no further attempt was started after the time ran
// out.
TEST_F(ClientOverHTTP, TheTimeOutBoundsTheWholeCall) {
  struct Case {
    std::string name;
    fakeapi::Fault fault;
    std::size_t want_requests;
  };
  const std::vector<Case> cases = {
      {"SlowAnswer", {.action = fakeapi::Fault::Action::kDelay, .delay = 3s}, 1},
      // The back-off wait (Retry-After 5 s) outlasts the call's time-out.
      {"DuringBackoff",
       {.action = fakeapi::Fault::Action::kStatus, .status = 503, .retry_after = "5"},
       1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    fake_.Reset();
    ClientOpts o = DefaultClientOptions();
    // Shorter than the 3 s delay and the 5 s Retry-After, so in both cases the time-out is what
    // ends the call.
    o.RequestTimeout = 300ms;
    auto made = MakeClient(fake_.BaseURL(), o);
    ASSERT_TRUE(made);
    Client& c = *made;
    fake_.AddFault(tc.fault);
    const auto start = std::chrono::steady_clock::now();
    auto r = c.API.GetHealthzWithResponse(base::Context::Background());
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(r) << "status " << r->StatusCode();
    // In the back-off case a 503 had already arrived, yet the caller gets the expired deadline and
    // not that response.
    EXPECT_TRUE(r.error().Is(base::ErrorKind::kDeadlineExceeded)) << r.error().Text();
    // Lies between the 300 ms time-out and the shorter of the two faults, 3 s, so a call that sat
    // out its fault would fail here.
    EXPECT_LT(took, 2s);
    EXPECT_EQ(fake_.Requests().size(), tc.want_requests);
  }
}

// A GET has no body to protect, so its redirect is followed, but the token must stay with the
// configured origin.
TEST_F(ClientOverHTTP, AuthorizationNeverFollowsARedirectToAnotherHost) {
  fakeapi::FakePlatform other;
  ASSERT_TRUE(other.Start());
  // Same loopback address, another port: another origin.
  const std::string elsewhere = other.BaseURL() + "/healthz";
  fake_.Handle("GET", "/healthz", [&](const fakeapi::Request&) {
    return std::optional<fakeapi::Reply>(
        fakeapi::Reply{.status = 302, .body = "", .headers = {{"Location", elsewhere}}});
  });
  auto made = MakeClient(fake_.BaseURL());
  ASSERT_TRUE(made);
  Client& c = *made;
  auto r = c.API.GetHealthzWithResponse(base::Context::Background());
  ASSERT_TRUE(r) << r.error().Text();
  // The configured platform answers this path with 302 only, so the 200 proves that the redirect
  // was followed.
  EXPECT_EQ(r->StatusCode(), 200);
  ASSERT_EQ(fake_.Requests().size(), 1u);
  EXPECT_EQ(fake_.Requests()[0].Header("Authorization"), "Bearer tok-123");
  const auto there = other.Requests();
  ASSERT_EQ(there.size(), 1u);
  EXPECT_FALSE(there[0].Header("Authorization").size()) << there[0].Header("Authorization");
  // The harmless header still arrives, which shows that the missing Authorization is not a loss of
  // all headers.
  EXPECT_EQ(there[0].Header("User-Agent"), "terraform-provider-velmora/0.16.5");
}

// A 307 or 308 would send a create's body, secret and all, to where the
// platform's answer points. To another origin (another listener here), the
// redirect is refused before anything reaches it, the error names the two
// origins only, and the refusal is not retried.
TEST_F(ClientOverHTTP, ABodyWithASecretNeverFollowsARedirectToAnotherOrigin) {
  fakeapi::FakePlatform other;
  ASSERT_TRUE(other.Start());
  // The query is a marker: the error may name the origin but must not repeat the rest of the
  // target.
  const std::string there = other.BaseURL() + "/v1/projects/p1/compute/instances?from=fake";
  // Atomic because the handler reads it while answering a call that this test is blocked in, hence
  // on another thread.
  std::atomic<int> code = 0;
  fake_.Handle("POST", "/v1/projects/{project}/compute/instances", [&](const fakeapi::Request&) {
    return std::optional<fakeapi::Reply>(
        fakeapi::Reply{.status = code.load(), .body = "", .headers = {{"Location", there}}});
  });
  for (int status : {307, 308}) {
    SCOPED_TRACE(status);
    code = status;
    // Empties the log for the count below. The handler registered before the loop has to stay in
    // place for the second status.
    fake_.ClearRequests();
    auto made = MakeClient(fake_.BaseURL());
    ASSERT_TRUE(made);
    auto r = made->API.CreateInstanceWithBodyWithResponse(
        base::Context::Background(), "p1", "application/json",
        base::http::BytesBody(R"({"name":"a","adminPassword":"pw-s3cret"})"));
    ASSERT_FALSE(r) << r->StatusCode();
    EXPECT_THAT(r.error().Text(),
                HasSubstr("refused a redirect from " + fake_.BaseURL() + " to " + other.BaseURL() +
                          ": it would send the request's body to another origin"));
    // One marker each for the redirect target's query, the request body and the bearer token.
    for (const char* hidden : {"from=fake", "pw-s3cret", "tok-123"}) {
      EXPECT_THAT(r.error().Text(), Not(HasSubstr(hidden)));
    }
    // Quick allows four attempts, so a single request shows that the refusal was not retried.
    EXPECT_EQ(fake_.Requests().size(), 1u);
    EXPECT_TRUE(other.Requests().empty());
  }
}

// The refusal comes from building the client, so no call is needed to provoke it, and the fake
// must have seen nothing at the end.
TEST(NewWithOptions, RefusesLineBreaksInTheToken) {
  fakeapi::FakePlatform fake;
  ASSERT_TRUE(fake.Start());
  // These values come from C strings, which end at the first NUL, so that character is tested on
  // HeaderEditor with an explicit length instead.
  for (std::string token : {"tok\r\nX-Injected: 1", "tok\nx", "tok\rx"}) {
    auto c = NewWithOptions(fake.BaseURL(), token, kVersion, Quick());
    ASSERT_FALSE(c);
    EXPECT_THAT(c.error().Text(), HasSubstr("token"));
    EXPECT_THAT(c.error().Text(), Not(HasSubstr("tok\r")));
    EXPECT_THAT(c.error().Text(), Not(HasSubstr("tok\n")));
  }
  EXPECT_TRUE(fake.Requests().empty());
}

// The key of a create whose inputs hold a secret: providers configured with
// the same token seal its fingerprint alike, another token otherwise.
TEST(NewWithOptions, SealsFingerprintsUnderAKeyOfTheToken) {
  fakeapi::FakePlatform fake;
  ASSERT_TRUE(fake.Start());
  auto a = NewWithOptions(fake.BaseURL(), "tok-A", kVersion, Quick());
  auto again = NewWithOptions(fake.BaseURL(), "tok-A", kVersion, Quick());
  auto b = NewWithOptions(fake.BaseURL(), "tok-B", kVersion, Quick());
  ASSERT_TRUE(a && again && b);
  const std::string secret = "cf-token-7f3a|cloudflare";
  // Holds only for a token that is not empty: without a key, Seal returns a fresh random text each
  // time and two clients would never agree.
  EXPECT_EQ(a->Sealing.Seal(secret), again->Sealing.Seal(secret));
  EXPECT_NE(a->Sealing.Seal(secret), b->Sealing.Seal(secret));
  // Pins the key to the token alone; endpoint, version and options must not enter into it.
  EXPECT_EQ(a->Sealing.Seal(secret), SealingKey::FromToken("tok-A").Seal(secret));
}

class ClientOverTLS : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fake_.Start({.tls = true})); }
  fakeapi::FakePlatform fake_;
  TempDir dir_;
};

// Each row first builds a client and, if that succeeds, makes one call. A bad bundle therefore
// fails at build time, while an untrusted server shows only at the call.
TEST_F(ClientOverTLS, TrustsTheCABundleOrSkipsVerification) {
  const std::string ca = fake_.CAPEM();
  ASSERT_FALSE(ca.empty());
  // A second block that looks like a certificate but does not parse.
  const std::string broken =
      "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";
  const std::string good = dir_.Write("ca.pem", ca);
  // One certificate that parses is enough; the broken block after it is skipped rather than
  // failing the whole bundle.
  const std::string mixed = dir_.Write("mixed.pem", ca + broken);
  const std::string junk = dir_.Write("junk.pem", "just some text\n");
  const std::string only_broken = dir_.Write("broken.pem", broken);
  const std::string missing = (dir_.path() / "missing.pem").string();

  struct Case {
    std::string name;
    bool insecure;
    std::string bundle;
    std::string want_build_error;  // "" when NewWithOptions succeeds
    // Not looked at in rows that expect a build error, as there is no client to call with.
    bool want_call_ok;
  };
  // The first row fails at the call because the fake's own authority is not among the system
  // roots. The junk bundle is refused even with verification off, so a wrong path or file does not
  // go unnoticed.
  const std::vector<Case> cases = {
      {"SystemRootsOnly", false, "", "", false},
      {"CABundle", false, good, "", true},
      {"CABundleWithABrokenBlock", false, mixed, "", true},
      {"Insecure", true, "", "", true},
      {"InsecureWithBundle", true, good, "", true},
      {"TextWithoutPEM", false, junk,
       "ca_bundle_file " + junk + ": no certificates parsed (expected PEM)", false},
      {"OnlyABrokenBlock", false, only_broken,
       "ca_bundle_file " + only_broken + ": no certificates parsed (expected PEM)", false},
      {"InsecureStillReadsTheBundle", true, junk,
       "ca_bundle_file " + junk + ": no certificates parsed (expected PEM)", false},
      {"MissingFile", false, missing,
       "read ca_bundle_file " + missing + ": open " + missing + ": no such file or directory",
       false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ClientOpts o = Quick();
    o.Insecure = tc.insecure;
    o.CABundleFile = tc.bundle;
    auto c = NewWithOptions(fake_.BaseURL(), kToken, kVersion, o);
    if (!tc.want_build_error.empty()) {
      ASSERT_FALSE(c);
      EXPECT_EQ(c.error().Text(), tc.want_build_error);
      continue;
    }
    ASSERT_TRUE(c) << c.error().Text();
    auto r = c->API.GetHealthzWithResponse(base::Context::Background());
    if (tc.want_call_ok) {
      ASSERT_TRUE(r) << r.error().Text();
      EXPECT_EQ(r->StatusCode(), 200);
    } else {
      ASSERT_FALSE(r);
      // An untrusted certificate surfaces as an error of the TLS kind, not as a response with a
      // status.
      EXPECT_TRUE(r.error().Is(base::ErrorKind::kTls)) << r.error().Text();
    }
  }
}

// The counterpart of the plain HTTP test: here the redirect also drops from HTTPS to HTTP, which
// would send the body unencrypted.
TEST_F(ClientOverTLS, ARedirectToHttpIsRefusedAndNothingReachesIt) {
  fakeapi::FakePlatform plain;
  ASSERT_TRUE(plain.Start());
  const std::string there = plain.BaseURL() + "/v1/projects/p1/compute/instances?from=tls";
  fake_.Handle("POST", "/v1/projects/{project}/compute/instances", [&](const fakeapi::Request&) {
    return std::optional<fakeapi::Reply>(
        fakeapi::Reply{.status = 307, .body = "", .headers = {{"Location", there}}});
  });
  ClientOpts o = Quick();
  // Without the bundle the handshake would fail first and the redirect would never be reached.
  o.CABundleFile = dir_.Write("ca.pem", fake_.CAPEM());
  auto made = MakeClient(fake_.BaseURL(), o);
  ASSERT_TRUE(made);
  auto r = made->API.CreateInstanceWithBodyWithResponse(
      base::Context::Background(), "p1", "application/json",
      base::http::BytesBody(R"({"name":"a","adminPassword":"pw-s3cret"})"));
  ASSERT_FALSE(r) << r->StatusCode();
  EXPECT_THAT(r.error().Text(), HasSubstr("refused a redirect from " + fake_.BaseURL() + " to " +
                                          plain.BaseURL() + ": "));
  for (const char* hidden : {"from=tls", "pw-s3cret", "tok-123"}) {
    EXPECT_THAT(r.error().Text(), Not(HasSubstr(hidden)));
  }
  EXPECT_EQ(fake_.Requests().size(), 1u);
  EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
}  // namespace velmoraclient
