// Construction, the editor pipeline, builders and parsers of the client,
// without a network (the wire is tested in client_integration_test.cpp).
#include <gtest/gtest.h>

#include "api/gen/client.gen.h"
#include "api/gen/foundation.gen.h"
#include "api/gen/json.h"

namespace gen {
namespace {

using base::http::Request;
using base::http::Response;

// A sender that records what it was given and answers `answer`.
struct Recorder {
  std::vector<Request> sent;
  Response answer;
  // The sender captures this, so the Recorder must outlive each client that holds the sender.
  // Requests are copied into sent, which lets a test inspect them after the call has returned.
  std::shared_ptr<HttpRequestDoer> Doer() {
    return std::make_shared<HttpRequestDoerFunc>([this](const Request& r) -> base::Result<Response> {
      sent.push_back(r);
      return answer;
    });
  }
};

RequestEditorFn SetHeader(std::string name, std::string value) {
  // Name and value are captured by copy, because the editor runs long after the arguments of
  // SetHeader are gone.
  return [=](const base::Context&, Request& r) -> base::Status {
    r.header.Set(name, value);
    return {};
  };
}

// Construction adds a missing slash and judges nothing else: an empty server becomes "/", and even
// text that is no URL is accepted.
TEST(NewClient, ServerGetsATrailingSlash) {
  struct Case { const char* in; const char* want; } cases[] = {
      {"http://h/api", "http://h/api/"}, {"http://h/api/", "http://h/api/"}, {"", "/"}, {"::not a url", "::not a url/"},
  };
  for (const auto& c : cases) {
    auto client = NewClient(c.in);
    ASSERT_TRUE(client) << c.in;
    EXPECT_EQ(client->Server, c.want);
    EXPECT_NE(client->Client, nullptr);  // the default sender
    EXPECT_TRUE(client->RequestEditors.empty());
  }
}

TEST(NewClient, AFailingOptionStopsConstruction) {
  int later = 0;
  auto fail = [](Client&) -> base::Status { return base::Fail("option broke"); };
  auto count = [&](Client&) -> base::Status {
    ++later;
    return {};
  };
  // Options run in the order given. fail comes first, so count must not run and later stays 0.
  auto client = NewClientWithResponses("http://h", {fail, count});
  ASSERT_FALSE(client);
  EXPECT_EQ(client.error().Text(), "option broke");
  EXPECT_EQ(later, 0);
}

TEST(Client, EditorsRunClientWideFirstAndAFailureStopsTheCall) {
  Recorder rec;
  rec.answer.status_code = 200;
  // Two client-wide editors set different headers, and the call below adds its own for one of
  // them. "fixed" replaces "random" because the call's editor runs last, while Accept has no rival
  // and keeps its value.
  auto client = NewClientWithResponses("http://h/base", {WithHTTPClient(rec.Doer()), WithRequestEditorFn(SetHeader("Idempotency-Key", "random")),
                                                         WithRequestEditorFn(SetHeader("Accept", "application/json"))});
  ASSERT_TRUE(client);
  auto ctx = base::Context::Background().WithCancel();
  auto rsp = client->GetHealthzWithResponse(ctx, {SetHeader("Idempotency-Key", "fixed")});
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_EQ(rec.sent.size(), 1u);
  EXPECT_EQ(rec.sent[0].url, "http://h/base/healthz");
  EXPECT_EQ(rec.sent[0].header.Get("Idempotency-Key"), "fixed");
  EXPECT_EQ(rec.sent[0].header.Get("Accept"), "application/json");
  // Cancelling after the call still shows in the recorded copy, so the copy shares the context's
  // state instead of holding a snapshot.
  ctx.Cancel();
  EXPECT_TRUE(rec.sent[0].context.Done());  // the request carries the call's context

  int after = 0;
  auto failing = [](const base::Context&, Request&) -> base::Status { return base::Fail("no token"); };
  auto counting = [&](const base::Context&, Request&) -> base::Status {
    ++after;
    return {};
  };
  // failing stands before counting, so after staying 0 proves that the chain ends at the first
  // error.
  auto raw = client->GetVersion(base::Context::Background(), {failing, counting});
  ASSERT_FALSE(raw);
  EXPECT_EQ(raw.error().Text(), "no token");
  auto typed = client->GetVersionWithResponse(base::Context::Background(), {failing});
  ASSERT_FALSE(typed);
  EXPECT_EQ(typed.error().Text(), "no token");
  EXPECT_EQ(after, 0);
  // The one entry is the successful GetHealthz call from the first half of the test.
  EXPECT_EQ(rec.sent.size(), 1u);  // nothing more was sent
}

TEST(Client, SenderAndBuilderErrorsAreReturnedUnchanged) {
  auto failing_sender = std::make_shared<HttpRequestDoerFunc>(
      [](const Request&) -> base::Result<Response> { return base::Fail("connection refused", base::ErrorKind::kNetwork); });
  auto client = NewClientWithResponses("http://h/", {WithHTTPClient(failing_sender)});
  auto rsp = client->GetLivezWithResponse(base::Context::Background());
  ASSERT_FALSE(rsp);
  EXPECT_EQ(rsp.error().Text(), "connection refused");
  EXPECT_TRUE(rsp.error().Is(base::ErrorKind::kNetwork));

  // The port is not a number, which goes unnoticed until a request is built. The sender would
  // answer "connection refused", so the "invalid port" text shows that it was not reached.
  auto bad = NewClientWithResponses("http://h:port", {WithHTTPClient(failing_sender)});
  ASSERT_TRUE(bad);  // accepted at construction
  auto built = bad->GetLivezWithResponse(base::Context::Background());
  ASSERT_FALSE(built);
  EXPECT_NE(built.error().Text().find("invalid port"), std::string::npos) << built.error().Text();
}

Response Answer(int status, std::string content_type, std::string body) {
  Response r;
  r.status_code = status;
  r.status = std::to_string(status) + " X";
  // An empty content type leaves the header unset, which gives the "no content type" case a
  // response without the header and not one with a blank value.
  if (!content_type.empty()) r.header.Set("Content-Type", content_type);
  r.body = std::move(body);
  return r;
}

TEST(Parse, FillsTheTypedFieldOfTheStatusWhenTheContentIsJSON) {
  struct Case {
    const char* what;
    Response rsp;
    // ok is whether parsing succeeds; the other two tell which typed field must be filled. All but
    // the malformed body succeed, even with both fields empty: "application/JSON" is not
    // recognised because of its case, and 404 has no field here.
    bool ok, json200, problem503;
  } cases[] = {
      {"200 json", Answer(200, "application/json; charset=utf-8", R"({"status":"ready","components":{}})"), true, true, false},
      {"503 problem", Answer(503, "application/problem+json", R"({"code":"unavailable","status":503})"), true, false, true},
      {"200 text", Answer(200, "text/plain", "ready"), true, false, false},
      {"200 JSON upper", Answer(200, "application/JSON", "{}"), true, false, false},
      {"404 undeclared", Answer(404, "application/problem+json", R"({"code":"x"})"), true, false, false},
      {"200 malformed", Answer(200, "application/json", "{"), false, false, false},
      {"no content type", Answer(200, "", "{}"), true, false, false},
  };
  for (auto& c : cases) {
    auto parsed = ParseGetReadyzResponse(c.rsp);
    // parsed is dereferenced below, so a mismatch here has to end the test.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(parsed->JSON200.has_value(), c.json200) << c.what;
    EXPECT_EQ(parsed->ApplicationproblemJSON503.has_value(), c.problem503) << c.what;
    // The raw body is kept whether or not a typed field was filled.
    EXPECT_EQ(parsed->Body, c.rsp.body) << c.what;
    EXPECT_EQ(parsed->StatusCode(), c.rsp.status_code);
  }
  // A default-constructed response has no HTTP answer behind it, and its accessors must give
  // neutral values.
  GetReadyzResponse empty;
  EXPECT_EQ(empty.Status(), "");
  EXPECT_EQ(empty.StatusCode(), 0);
  EXPECT_EQ(empty.ContentType(), "");
}

}  // namespace
}  // namespace gen
