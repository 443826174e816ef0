// The generated client against the fake platform over loopback HTTP.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/client.gen.h"
#include "api/gen/compute.gen.h"
#include "api/gen/foundation.gen.h"
#include "api/gen/json.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so the health switch, the faults and the
// request log belong to one test and need no reset at its end. client_ is declared after fake_, so
// it is destroyed first, while the fake it points at still exists.
class ClientOverHTTP : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake starts first because the client is built from its base URL. A failed ASSERT in
    // SetUp is fatal and makes GoogleTest skip the test body, so no test runs with a
    // default-constructed client_.
    auto started = fake_.Start();
    ASSERT_TRUE(started) << started.error().Text();
    auto client = NewClientWithResponses(fake_.BaseURL());
    ASSERT_TRUE(client) << client.error().Text();
    client_ = std::move(*client);
  }

  base::Context ctx_ = base::Context::Background();
  fakeapi::FakePlatform fake_;
  ClientWithResponses client_;
};

TEST_F(ClientOverHTTP, EveryProbeHealthy) {
  auto dataplane = client_.GetDataplaneWithResponse(ctx_);
  ASSERT_TRUE(dataplane) << dataplane.error().Text();
  EXPECT_EQ(dataplane->StatusCode(), 200);
  ASSERT_TRUE(dataplane->JSON200);
  EXPECT_EQ(dataplane->JSON200->Status, DataplaneStatus::kOk);
  EXPECT_TRUE(dataplane->JSON200->Components.count("compute"));

  auto healthz = client_.GetHealthzWithResponse(ctx_);
  // The outer result is tested before JSON200 is touched: && stops at a failed call, which has no
  // response to look into.
  ASSERT_TRUE(healthz && healthz->JSON200);
  EXPECT_TRUE(healthz->JSON200->Status.Valid());
  auto livez = client_.GetLivezWithResponse(ctx_);
  ASSERT_TRUE(livez && livez->JSON200);
  EXPECT_EQ(livez->JSON200->Status, HealthStatus::kOk);
  auto ready = client_.GetReadyzWithResponse(ctx_);
  ASSERT_TRUE(ready && ready->JSON200);
  EXPECT_EQ(ready->JSON200->Status, ReadinessStatus::kReady);
  // The field of the other declared status must stay empty, or a caller could not tell ready from
  // not ready by which field is set.
  EXPECT_FALSE(ready->ApplicationproblemJSON503);

  auto startup = client_.GetStartupzWithResponse(ctx_);
  ASSERT_TRUE(startup && startup->JSON200);
  EXPECT_EQ(startup->JSON200->State, StartupReportState::kReady);
  // This has to be an ASSERT: with no phases, the index in the next statement would be undefined
  // behaviour.
  ASSERT_GE(startup->JSON200->Phases.size(), 1u);
  EXPECT_TRUE(startup->JSON200->Phases[0].EndedAt);

  auto version = client_.GetVersionWithResponse(ctx_);
  ASSERT_TRUE(version && version->JSON200);
  EXPECT_FALSE(version->JSON200->Commit.empty());
  EXPECT_TRUE(version->ContentType().find("json") != std::string::npos);
  EXPECT_TRUE(version->Status().starts_with("200"));
}

TEST_F(ClientOverHTTP, EveryProbeUnavailable) {
  // From here the probes answer 503. The calls below still succeed as calls, because an HTTP error
  // status is an answer; the outer result is not the place to look for it.
  fake_.SetHealthy(false);
  auto dataplane = client_.GetDataplaneWithResponse(ctx_);
  ASSERT_TRUE(dataplane) << dataplane.error().Text();
  EXPECT_EQ(dataplane->StatusCode(), 503);
  EXPECT_FALSE(dataplane->JSON200);
  ASSERT_TRUE(dataplane->ApplicationproblemJSON503);
  EXPECT_EQ(dataplane->ApplicationproblemJSON503->Status, DataplaneStatus::kDegraded);

  auto ready = client_.GetReadyzWithResponse(ctx_);
  ASSERT_TRUE(ready) << ready.error().Text();
  ASSERT_TRUE(ready->ApplicationproblemJSON503);
  // Two shapes of 503 body occur in this test. Readiness answers a problem record, whose Status is
  // the number 503 and whose Code is a text, while the data plane and startup answer a report
  // whose state is an enum value.
  EXPECT_EQ(ready->ApplicationproblemJSON503->Status, 503);
  EXPECT_EQ(ready->ApplicationproblemJSON503->Code, "NOT_READY");
  ASSERT_TRUE(ready->ApplicationproblemJSON503->Details);
  EXPECT_NE(ready->ApplicationproblemJSON503->Details->Find("components"), nullptr);

  auto startup = client_.GetStartupzWithResponse(ctx_);
  ASSERT_TRUE(startup && startup->ApplicationproblemJSON503);
  EXPECT_EQ(startup->ApplicationproblemJSON503->State, StartupReportState::kStarting);

  // Probes that declare no 503 keep the answer raw.
  auto healthz = client_.GetHealthzWithResponse(ctx_);
  ASSERT_TRUE(healthz);
  // Status and body stay readable although no typed field is filled, so a caller can still find
  // out what was answered.
  EXPECT_EQ(healthz->StatusCode(), 503);
  EXPECT_FALSE(healthz->JSON200);
  EXPECT_NE(healthz->Body.find("UNAVAILABLE"), std::string::npos);
  auto version = client_.GetVersionWithResponse(ctx_);
  ASSERT_TRUE(version);
  EXPECT_FALSE(version->JSON200);
  EXPECT_EQ(version->StatusCode(), 503);
}

TEST_F(ClientOverHTTP, ABasePathStaysInEveryRequest) {
  // The base has a path, a trailing slash and a query. The path must survive as the prefix, giving
  // /api/healthz, and the query must be dropped, so the log shows an empty one.
  auto client = NewClientWithResponses(fake_.BaseURL() + "/api/?ignored=1");
  ASSERT_TRUE(client);
  auto rsp = client->GetHealthzWithResponse(ctx_);
  ASSERT_TRUE(rsp) << rsp.error().Text();
  auto log = fake_.Requests();
  // SetUp sends nothing through the client, so the single entry is the call above. The size is
  // asserted because log[0] depends on it.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].path, "/api/healthz");
  EXPECT_EQ(log[0].query, "");
  // Without the trailing "/" the client adds it, and the path stays below /api.
  auto bare = NewClientWithResponses(fake_.BaseURL() + "/api");
  // This is the second request of the test, hence the size of 2 and the index 1 below.
  ASSERT_TRUE(bare && bare->GetStartupzWithResponse(ctx_));
  ASSERT_EQ(fake_.Requests().size(), 2u);
  EXPECT_EQ(fake_.Requests()[1].path, "/api/startupz");
}

TEST_F(ClientOverHTTP, ContentTypeWithoutJSONFillsNothing) {
  fakeapi::Fault f;
  // The fault changes the content type and leaves the JSON body in place, which shows that the
  // header, not the look of the body, decides whether the typed field is filled.
  f.action = fakeapi::Fault::Action::kContentType;
  f.content_type = "text/plain";
  fake_.AddFault(f);
  auto rsp = client_.GetVersionWithResponse(ctx_);
  ASSERT_TRUE(rsp) << rsp.error().Text();
  EXPECT_EQ(rsp->StatusCode(), 200);
  EXPECT_FALSE(rsp->JSON200);
  EXPECT_NE(rsp->Body.find("commit"), std::string::npos);
}

TEST_F(ClientOverHTTP, MalformedJSONFailsTheTypedCall) {
  fakeapi::Fault f;
  f.action = fakeapi::Fault::Action::kMalformedBody;
  fake_.AddFault(f);
  auto rsp = client_.GetReadyzWithResponse(ctx_);
  ASSERT_FALSE(rsp);
  // The prefix is the one ParseJSON puts on its errors, so the failure comes from reading the body
  // and not from the transport.
  EXPECT_TRUE(rsp.error().Text().starts_with("json: ")) << rsp.error().Text();
  // The raw call gives the answer as it came.
  fake_.AddFault(f);
  // GetReadyz hands back the answer without parsing it, so the kind of fault that fails the typed
  // call gives a plain 200 here.
  auto raw = client_.GetReadyz(ctx_);
  ASSERT_TRUE(raw) << raw.error().Text();
  EXPECT_EQ(raw->status_code, 200);
}

TEST_F(ClientOverHTTP, ACancelledCallIsNotAnswered) {
  auto cancelled = ctx_.WithCancel();
  // Cancelling before the call starts keeps the outcome independent of timing.
  cancelled.Cancel();
  auto rsp = client_.GetHealthzWithResponse(cancelled);
  ASSERT_FALSE(rsp);
  EXPECT_TRUE(rsp.error().Is(base::ErrorKind::kCanceled)) << rsp.error().Text();

  fakeapi::Fault slow;
  slow.action = fakeapi::Fault::Action::kDelay;
  // The three times tell the cases apart: the call may take 200 ms, the answer comes after 3000
  // ms, and the limit of 2500 ms lies between them. A client that waited for the answer would
  // exceed the limit, while a slow machine still has 2300 ms to spare.
  slow.delay = std::chrono::milliseconds(3000);
  fake_.AddFault(slow);
  auto started = std::chrono::steady_clock::now();
  auto late = client_.GetLivezWithResponse(ctx_.WithTimeout(std::chrono::milliseconds(200)));
  ASSERT_FALSE(late);
  EXPECT_TRUE(late.error().Is(base::ErrorKind::kDeadlineExceeded)) << late.error().Text();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
}

TEST_F(ClientOverHTTP, EditorHeadersReachTheServer) {
  auto client = NewClientWithResponses(
      fake_.BaseURL(), {WithRequestEditorFn([](const base::Context&, base::http::Request& r) -> base::Status {
        // The editor changes the request in place, and the empty Status it returns means success
        // and lets the call go on.
        r.header.Set("Authorization", "Bearer t");
        return {};
      })});
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->GetVersionWithResponse(ctx_));
  auto log = fake_.Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Header("Authorization"), "Bearer t");
  EXPECT_EQ(log[0].method, "GET");
}

// A path parameter that is empty would name no object
// (`GET /v1/projects//compute/instances/i-1`): the builders refuse it, and
// nothing reaches the platform.
TEST_F(ClientOverHTTP, AnEmptyPathParameterIsRefusedBeforeAnythingIsSent) {
  struct Case {
    std::string project;
    std::string instance;
    std::string want;
  };
  const Case cases[] = {
      {"", "i-1", "GetInstance: the path parameter projectId is empty; the request was not sent"},
      {"p1", "", "GetInstance: the path parameter instanceId is empty; the request was not sent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // The builder runs by itself first and then through the client, which shows that the client
    // passes the builder's error on word for word.
    auto built = NewGetInstanceRequest(fake_.BaseURL(), c.project, c.instance);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().Text(), c.want);
    EXPECT_EQ(built.error().Kind(), base::ErrorKind::kInvalidArgument);
    auto got = client_.GetInstanceWithResponse(ctx_, c.project, c.instance);
    ASSERT_FALSE(got) << got->StatusCode();
    EXPECT_EQ(got.error().Text(), c.want);
    // The text is not compared here because c.want names GetInstance; what counts is that this
    // operation refuses as well.
    auto deleted = client_.TerminateInstanceWithResponse(ctx_, c.project, c.instance);
    ASSERT_FALSE(deleted) << deleted->StatusCode();
  }
  // One check after both cases is enough, since a request sent by either of them would have left
  // an entry in the log.
  EXPECT_TRUE(fake_.Requests().empty());
}

// A read answered 200 with a body that is not the object's record (an empty
// listing, a proxy's page, another object) is an error that names the
// operation and the status; the object itself reads as it is.
TEST_F(ClientOverHTTP, AReadAnsweredWithSomethingElseThanTheObjectFails) {
  // A real record is needed first: the platform assigns its id, and two of the bad bodies below
  // are derived from it.
  CreateInstanceRequest body;
  body.Name = "web";
  body.ImageId = "img-ubuntu-24-04-amd64";
  body.InstanceType = "m1.small";
  auto made = client_.CreateInstanceWithResponse(ctx_, "p1", body);
  ASSERT_TRUE(made) << made.error().Text();
  ASSERT_TRUE(made->JSON202) << made->StatusCode() << " " << made->Body;
  const std::string id = made->JSON202->Id;
  const std::string path = "/v1/projects/p1/compute/instances/" + id;
  auto read = fake_.Get(path);
  ASSERT_TRUE(read);

  auto plain = client_.GetInstanceWithResponse(ctx_, "p1", id);
  ASSERT_TRUE(plain) << plain.error().Text();
  ASSERT_TRUE(plain->JSON200);
  EXPECT_EQ(plain->JSON200->Id, id);

  // Both copies differ from the real record in the id alone, so a refusal can be put down to the
  // id.
  fakeapi::Json other = *read;
  other["id"] = "i-other";
  fakeapi::Json missing_id = *read;
  missing_id.erase("id");
  struct Case {
    std::string name;
    std::string body;
    std::string want;
  };
  // want is the start of the expected text. It is empty for the page that is not JSON, where the
  // failure itself is all that is checked.
  const std::vector<Case> cases = {
      {"an empty listing", R"({"items":[]})",
       "GetInstance answered 200 with a body that is not its Instance record: it lacks \"id\", which the API requires of it"},
      {"a page that is not JSON", "<html>sign in</html>", ""},
      {"null", "null", "GetInstance answered 200 with a body that is not its Instance record: not a JSON object"},
      {"another object", other.dump(),
       "GetInstance answered 200 with the record of \"i-other\" when \"" + id + "\" was asked for"},
      {"the object without its id", missing_id.dump(),
       "GetInstance answered 200 with a body that is not its Instance record: it lacks \"id\", which the API requires of it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first keeps a fault left over from one case from answering the next; the new one is
    // limited to a single GET.
    fake_.ClearFaults();
    fakeapi::Fault fault;
    fault.action = fakeapi::Fault::Action::kMalformedBody;
    fault.method = "GET";
    fault.body = c.body;
    fault.times = 1;
    fake_.AddFault(fault);
    auto got = client_.GetInstanceWithResponse(ctx_, "p1", id);
    ASSERT_FALSE(got) << got->StatusCode();
    if (!c.want.empty()) {
      EXPECT_TRUE(got.error().Text().starts_with(c.want)) << got.error().Text();
    }
  }
}

}  // namespace
}  // namespace gen
