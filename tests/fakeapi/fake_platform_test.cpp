// The fake platform over real HTTP, driven with the project's own client.
#include "tests/fakeapi/fake_platform.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

#include "base/http/http.h"
#include "base/timefmt.h"
#include "tests/fakeapi/test_fixture.h"

// Runs a fake HTTP platform in process and checks its answers with real client calls, then does
// the same to the standalone server executable. The fixture tests configure the fake through its
// C++ methods or its control routes, send requests through Call or CallJSON, and compare the
// replies with what the fake holds in memory. Both sides act on the same state, so an object made
// over HTTP shows up in Get and List, and an injected fault changes the next matching request. The
// executable tests go through Spawn, ReadLine and WaitFor, in that order, because the port is
// known only once the child has printed it.
extern char** environ;

namespace fakeapi {
namespace {

using base::ErrorKind;
using base::http::Client;
using base::http::ClientOptions;
using namespace std::chrono_literals;

using FakePlatformTest = FakeFixture;

// The store's own answers, on a collection no area of the fake simulates.
TEST_F(FakePlatformTest, CreateReadMergeReplaceDelete) {
  // The nested braces become JSON objects, not arrays, because each inner pair starts with a
  // string: tags is {"k":"v"}.
  auto r =
      Call("POST", "/v1/projects/p1/widgets", Json{{"name", "a"}, {"tags", {{"k", "v"}}}});
  ASSERT_TRUE(r) << r.error().Text();
  ASSERT_EQ(r->status_code, 201) << r->body;
  EXPECT_EQ(r->header.Get("Content-Type"), "application/json");
  const Json created = Json::parse(r->body);
  const std::string id = created["id"];
  // A UUID in text form has 36 characters, with hyphens at indexes 8, 13, 18 and 23, so index 14
  // holds the version digit; 4 marks a random UUID.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');
  EXPECT_TRUE(base::ParseRFC3339(created["createdAt"].get<std::string>()));
  const std::string path = "/v1/projects/p1/widgets/" + id;
  EXPECT_EQ(r->header.Get("Location"), path);

  EXPECT_EQ(CallJSON("GET", path), created);

  // The patch is merged member by member: the null removes k, n is added beside it, and the
  // attempt to overwrite id has no effect. Tags therefore go from {"k":"v"} to {"n":"1"}.
  const Json merged = CallJSON(
      "PATCH", path, Json{{"name", "b"}, {"tags", {{"k", nullptr}, {"n", "1"}}}, {"id", "x"}});
  EXPECT_EQ(merged["name"], "b");
  EXPECT_EQ(merged["tags"], (Json{{"n", "1"}}));
  EXPECT_EQ(merged["id"], id) << "PATCH keeps the id";
  EXPECT_EQ(CallJSON("GET", path), merged);

  // Unlike PATCH, PUT drops what the body leaves out, so tags disappear. Only id and createdAt
  // carry over from the old object, and the comparison of the whole object would expose any other
  // leftover.
  const Json replaced = CallJSON("PUT", path, Json{{"name", "c"}});
  EXPECT_EQ(replaced, (Json{{"createdAt", created["createdAt"]}, {"id", id}, {"name", "c"}}));

  r = Call("DELETE", path);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 204);
  EXPECT_EQ(r->body, "");
  r = Call("GET", path);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 404);
  // A second DELETE is a 404, not a repeated 204, and PATCH does not bring a missing object into
  // being.
  r = Call("DELETE", path);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 404);
  r = Call("PATCH", path, Json{{"name", "d"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 404);
}

// An id in the body takes the place of a generated one and becomes the last path segment. The
// duplicate is refused on the id alone: the second body has no name and still conflicts.
TEST_F(FakePlatformTest, CreateKeepsAGivenIdAndRefusesADuplicate) {
  Json a = CallJSON("POST", "/v1/keypairs", Json{{"id", "kp-1"}, {"name", "a"}}, 201);
  EXPECT_EQ(a["id"], "kp-1");
  EXPECT_EQ(CallJSON("GET", "/v1/keypairs/kp-1")["name"], "a");
  Json conflict = CallJSON("POST", "/v1/keypairs", Json{{"id", "kp-1"}}, 409);
  EXPECT_EQ(conflict["code"], "ALREADY_EXISTS");
  // A create needs a JSON object; an array is valid JSON but is still refused.
  EXPECT_EQ(CallJSON("POST", "/v1/keypairs", Json::array(), 400)["code"], "INVALID_ARGUMENT");
}

// PUT on a path with nothing behind it answers 201 and stores the body there. The object is read
// back twice, over HTTP and straight from the fake, to show that both see the same store.
TEST_F(FakePlatformTest, PutCreatesAMissingObject) {
  auto r = Call("PUT", "/v1/projects/p1/ssh-ca", Json{{"publicKey", "ssh-ed25519 AAA"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 201);
  EXPECT_EQ(CallJSON("GET", "/v1/projects/p1/ssh-ca")["publicKey"], "ssh-ed25519 AAA");
  EXPECT_EQ(fake_.Get("/v1/projects/p1/ssh-ca").value()["publicKey"], "ssh-ed25519 AAA");
}

// Five volumes at two a page come as 2, 2 and 1, so the walk takes three requests, and the names
// must keep the order of creation.
TEST_F(FakePlatformTest, ListsPageByLimitAndToken) {
  for (int i = 0; i < 5; ++i)
    CallJSON("POST", "/v1/volumes", Json{{"name", "v" + std::to_string(i)}}, 201);
  std::vector<std::string> names;
  std::string token;
  int pages = 0;
  // The loop ends at the first page without a token. The cap of ten pages keeps a token that never
  // runs out from hanging the test; the count of 3 below would then fail.
  do {
    std::string q = "/v1/volumes?limit=2";
    if (!token.empty()) q += "&page_token=" + token;
    const Json page = CallJSON("GET", q);
    ASSERT_TRUE(page.contains("items"));
    EXPECT_LE(page["items"].size(), 2u);
    for (const auto& item : page["items"]) names.push_back(item["name"]);
    // The last page has no nextPageToken member at all, so the default of an empty string is what
    // stops the loop.
    token = page.value("nextPageToken", "");
    ++pages;
  } while (!token.empty() && pages < 10);
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"v0", "v1", "v2", "v3", "v4"}));

  // Without a limit all five come in one page, and no token is offered.
  const Json all = CallJSON("GET", "/v1/volumes");
  EXPECT_EQ(all["items"].size(), 5u);
  EXPECT_FALSE(all.contains("nextPageToken"));

  // A limit that is not a number is reported against its field, while a page token the fake did
  // not issue is a plain invalid argument.
  const Json bad = CallJSON("GET", "/v1/volumes?limit=zero", std::nullopt, 400);
  EXPECT_EQ(bad["errors"][0]["field"], "limit");
  EXPECT_EQ(CallJSON("GET", "/v1/volumes?page_token=nope", std::nullopt, 400)["code"],
            "INVALID_ARGUMENT");
}

// An empty collection and an unknown one differ: /v1/images is a 404 until it is declared, and
// afterwards lists as an empty array. Paths that belong to no collection are 404 for reads and for
// creates alike.
TEST_F(FakePlatformTest, ListOfAnEmptyKnownCollectionAndUnknownPaths) {
  EXPECT_EQ(CallJSON("GET", "/v1/images", std::nullopt, 404)["code"], "NOT_FOUND");
  fake_.AddCollection("/v1/images");
  EXPECT_EQ(CallJSON("GET", "/v1/images"), (Json{{"items", Json::array()}}));
  EXPECT_EQ(CallJSON("GET", "/nothing/here", std::nullopt, 404)["code"], "NOT_FOUND");
  EXPECT_EQ(CallJSON("POST", "/elsewhere", Json::object(), 404)["code"], "NOT_FOUND");
}

// Errors use the problem details format with its own content type. The request id in the body has
// to equal the one in the X-Request-Id header, so that either can be used to find the call.
TEST_F(FakePlatformTest, ErrorsAreProblemDetails) {
  auto r = Call("GET", "/v1/instances/missing");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 404);
  EXPECT_EQ(r->status, "404 Not Found");
  EXPECT_EQ(r->header.Get("Content-Type"), "application/problem+json");
  const Json p = Json::parse(r->body);
  EXPECT_EQ(p["code"], "NOT_FOUND");
  EXPECT_EQ(p["status"], 404);
  EXPECT_EQ(p["title"], "Not Found");
  EXPECT_EQ(p["type"], "about:blank");
  EXPECT_EQ(p["instance"], "/v1/instances/missing");
  EXPECT_TRUE(p.contains("detail"));
  EXPECT_EQ(p["requestId"], r->header.Get("X-Request-Id"));
  EXPECT_FALSE(p["requestId"].get<std::string>().empty());
}

// The same key on the same request gives back the first answer byte for byte, marked by a header,
// and makes no second object. The same key on a different path is a misuse and gets 422.
TEST_F(FakePlatformTest, IdempotencyKeyReplaysTheFirstCreate) {
  base::http::Header h;
  h.Set("Idempotency-Key", "key-1");
  auto a = Call("POST", "/v1/buckets", Json{{"name", "b"}}, h);
  auto b = Call("POST", "/v1/buckets", Json{{"name", "b"}}, h);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->status_code, 201);
  EXPECT_EQ(b->status_code, 201);
  EXPECT_EQ(a->body, b->body);
  EXPECT_EQ(b->header.Get("Idempotent-Replayed"), "true");
  EXPECT_EQ(fake_.List("/v1/buckets").size(), 1u);
  auto c = Call("POST", "/v1/other", Json::object(), h);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->status_code, 422);
}

// A platform keeps an answer per key for as long as it keeps its records,
// whatever became of the object since: the deleted object comes back, a
// PATCH is answered without being applied. Clearing the records (over the
// control interface) makes the same key act anew.
TEST_F(FakePlatformTest, IdempotencyRecordsReplayStaleAnswersUntilCleared) {
  base::http::Header h;
  h.Set("Idempotency-Key", "key-create");
  const Json first = Json::parse(Call("POST", "/v1/buckets", Json{{"name", "b"}}, h)->body);
  const std::string path = "/v1/buckets/" + first["id"].get<std::string>();
  // The object is removed behind the client's back, so that the stored answer and the store now
  // disagree.
  ASSERT_TRUE(fake_.Delete(path));
  auto stale = Call("POST", "/v1/buckets", Json{{"name", "b"}}, h);
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->status_code, 201);
  EXPECT_EQ(Json::parse(stale->body)["id"], first["id"]);
  EXPECT_TRUE(fake_.List("/v1/buckets").empty()) << "a replay creates nothing";

  ASSERT_TRUE(fake_.Get(path) == std::nullopt);
  // The PATCH steps need an object to work on, so the first one is put back by hand under its old
  // path.
  fake_.Put(path, first);
  // The PATCH gets its own key, since key-create already belongs to a different request.
  base::http::Header p;
  p.Set("Idempotency-Key", "key-patch");
  EXPECT_EQ(Json::parse(Call("PATCH", path, Json{{"size", "B"}}, p)->body)["size"], "B");
  // Moving size to A in between makes a replay visible: had the second keyed PATCH been applied,
  // the store would say B.
  Call("PATCH", path, Json{{"size", "A"}});  // no key: applied
  auto replayed = Call("PATCH", path, Json{{"size", "B"}}, p);
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->header.Get("Idempotent-Replayed"), "true");
  EXPECT_EQ((*fake_.Get(path))["size"], "A") << "a replayed PATCH applies nothing";

  // With the records gone, key-patch and key-create count as new, so the same two requests are
  // carried out instead of replayed.
  EXPECT_EQ(Call("DELETE", "/__fake/idempotency")->status_code, 204);
  auto applied = Call("PATCH", path, Json{{"size", "B"}}, p);
  ASSERT_TRUE(applied);
  EXPECT_TRUE(applied->header.Get("Idempotent-Replayed").empty());
  EXPECT_EQ((*fake_.Get(path))["size"], "B");
  auto created = Call("POST", "/v1/buckets", Json{{"name", "b"}}, h);
  ASSERT_TRUE(created);
  EXPECT_NE(Json::parse(created->body)["id"], first["id"]);
  // The two are the object put back by hand and the one just created with a new id.
  EXPECT_EQ(fake_.List("/v1/buckets").size(), 2u);
}

// The count is the number of reads that still show the old value. Pending with 2 is seen on reads
// one and two, building with 1 on read three, and running from read four on. The answer to the
// create does not count as a read.
TEST_F(FakePlatformTest, TransitionsMoveAStatusAfterReads) {
  fake_.SetCreateDefaults("/v1/instances", {{"status", "pending"}});
  fake_.SetTransition("/v1/instances", "status", "pending", "building", 2);
  fake_.SetTransition("/v1/instances", "status", "building", "running", 1);
  const Json created = CallJSON("POST", "/v1/instances", Json{{"name", "vm"}}, 201);
  EXPECT_EQ(created["status"], "pending");
  const std::string path = "/v1/instances/" + created["id"].get<std::string>();
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(CallJSON("GET", path)["status"]);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"pending", "pending", "building", "running", "running"}));
  // A status the request sets is not overridden by the defaults.
  EXPECT_EQ(CallJSON("POST", "/v1/instances", Json{{"status", "stopped"}}, 201)["status"],
            "stopped");
}

// With a count of 2, DELETE answers 202 and leaves the object readable as deleting for two reads;
// the third read is a 404. The answer to the DELETE itself uses up none of them.
TEST_F(FakePlatformTest, AsynchronousDeleteShowsDeletingThenGone) {
  fake_.SetDeletion({"/v1/volumes", 2, "status", "deleting"});
  const Json v = CallJSON("POST", "/v1/volumes", Json{{"status", "available"}}, 201);
  const std::string path = "/v1/volumes/" + v["id"].get<std::string>();
  EXPECT_EQ(CallJSON("DELETE", path, std::nullopt, 202)["status"], "deleting");
  EXPECT_EQ(CallJSON("GET", path)["status"], "deleting");
  EXPECT_EQ(CallJSON("GET", path)["status"], "deleting");
  EXPECT_EQ(CallJSON("GET", path, std::nullopt, 404)["code"], "NOT_FOUND");
}

// A test's handlers are asked before the store. One that returns a Reply ends the request there,
// and one that returns nullopt passes it on, which lets a handler take over a single id and leave
// the rest alone.
TEST_F(FakePlatformTest, SpecialisedHandlersComeBeforeTheStore) {
  fake_.Handle("POST", "/v1/instances/{id}/actions/{action}",
               [this](const Request& r) -> std::optional<Reply> {
                 const std::string path = "/v1/instances/" + r.vars.at("id");
                 auto obj = fake_.Get(path);
                 if (!obj)
                   return ProblemReply(404, "NOT_FOUND", "no instance " + r.vars.at("id"), r.path);
                 (*obj)["status"] = r.vars.at("action") == "stop" ? "stopped" : "running";
                 // Writing the changed object back is what makes the action last; the later GET of
                 // this id falls through to the store and finds it stopped.
                 fake_.Put(path, *obj);
                 return Reply::JSON(202, *obj);
               });
  fake_.Handle("GET", "/v1/instances/{id}", [](const Request& r) -> std::optional<Reply> {
    if (r.vars.at("id") == "special") return Reply::JSON(200, {{"special", true}});
    return std::nullopt;  // on to the store
  });
  // The star matches any method, and a variable ending in three dots takes the whole remaining
  // path, slashes included: /v1/files/a/b/c gives a/b/c.
  fake_.Handle("*", "/v1/files/{rest...}", [](const Request& r) -> std::optional<Reply> {
    return Reply::JSON(200, {{"rest", r.vars.at("rest")}, {"method", r.method}});
  });
  const Json vm = CallJSON("POST", "/v1/instances", Json{{"status", "running"}}, 201);
  const std::string id = vm["id"];
  EXPECT_EQ(
      CallJSON("POST", "/v1/instances/" + id + "/actions/stop", Json::object(), 202)["status"],
      "stopped");
  EXPECT_EQ(CallJSON("GET", "/v1/instances/" + id)["status"], "stopped");
  EXPECT_EQ(CallJSON("GET", "/v1/instances/special")["special"], true);
  EXPECT_EQ(CallJSON("POST", "/v1/instances/none/actions/start", Json::object(), 404)["code"],
            "NOT_FOUND");
  EXPECT_EQ(CallJSON("DELETE", "/v1/files/a/b/c")["rest"], "a/b/c");
}

// A fault with a count answers that many matching requests and then removes itself. The first two
// creates get 503 and the third gets 201, so the store ends up with one object.
TEST_F(FakePlatformTest, FailNextAnswersStatusWithRetryAfter) {
  fake_.FailNext(2, 503, "1");
  for (int i = 0; i < 2; ++i) {
    auto r = Call("POST", "/v1/vpcs", Json::object());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status_code, 503);
    EXPECT_EQ(r->header.Get("Retry-After"), "1");
    EXPECT_EQ(r->header.Get("Content-Type"), "application/problem+json");
    EXPECT_EQ(Json::parse(r->body)["code"], "UNAVAILABLE");
  }
  auto r = Call("POST", "/v1/vpcs", Json::object());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 201);
  EXPECT_TRUE(fake_.Faults().empty());
  EXPECT_EQ(fake_.List("/v1/vpcs").size(), 1u) << "faulted calls do not reach the store";
}

TEST_F(FakePlatformTest, FaultStatusesAndBodies) {
  for (int status : {429, 500, 502, 504, 501, 409}) {
    // Each fault is used up by the one call after it, so the statuses do not pile up from one
    // round to the next.
    fake_.FailNext(1, status);
    auto r = Call("GET", "/healthz");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status_code, status);
    EXPECT_EQ(Json::parse(r->body)["status"], status);
  }
  // Retry-After may be an HTTP date as well as a number of seconds. The cast gives FormatHTTPDate
  // a nanosecond time point whatever tick the platform's system_clock uses.
  const std::string date =
      base::FormatHTTPDate(std::chrono::time_point_cast<std::chrono::nanoseconds>(
          std::chrono::system_clock::now() + 3s));
  Fault f;
  f.status = 409;
  f.retry_after = date;
  // A body set on the fault is sent unchanged and as application/json, in place of the problem
  // document the fake would otherwise build.
  f.body = R"({"code":"FAILOVER_CAPACITY"})";
  fake_.AddFault(f);
  auto r = Call("POST", "/v1/instances", Json::object());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 409);
  EXPECT_EQ(r->header.Get("Retry-After"), date);
  EXPECT_EQ(r->body, R"({"code":"FAILOVER_CAPACITY"})");
  EXPECT_EQ(r->header.Get("Content-Type"), "application/json");
}

// Both the prefix and the method have to match. The requests that do not match pass through
// without using the fault up, so it is still waiting for the first POST to networks, and the
// second POST succeeds.
TEST_F(FakePlatformTest, FaultsMatchByPathPrefixAndMethod) {
  fake_.FailNext(1, 500, "", "/v1/networks", "POST");
  EXPECT_EQ(Call("GET", "/healthz")->status_code, 200);
  EXPECT_EQ(Call("POST", "/v1/volumes", Json::object())->status_code, 201);
  fake_.AddCollection("/v1/networks");
  EXPECT_EQ(Call("GET", "/v1/networks")->status_code, 200);
  EXPECT_EQ(Call("POST", "/v1/networks", Json::object())->status_code, 500);
  EXPECT_EQ(Call("POST", "/v1/networks", Json::object())->status_code, 201);
}

TEST_F(FakePlatformTest, FaultUntilCleared) {
  // A count of -1 never runs out: three calls fail and the fault is still listed, until
  // ClearFaults removes it.
  fake_.FailNext(-1, 502);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("GET", "/healthz")->status_code, 502);
  EXPECT_EQ(fake_.Faults().size(), 1u);
  fake_.ClearFaults();
  EXPECT_EQ(Call("GET", "/healthz")->status_code, 200);
}

TEST_F(FakePlatformTest, DropClosesTheConnectionWithoutAnswer) {
  Fault f;
  f.action = Fault::Action::kDrop;
  fake_.AddFault(f);
  // A fresh transport: a client retries a request that died on a connection
  // it had reused, which would hide the drop.
  auto transport = base::http::NewCurlTransport({});
  ASSERT_TRUE(transport);
  Client fresh(ClientOptions{.transport = *transport});
  auto r = Call("GET", "/v1/anything", std::nullopt, {}, &fresh);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kNetwork) << r.error().Text();
  // The dropped request is still in the log, so a test can tell one that arrived from one that was
  // never sent. The count of one also shows that the client did not retry.
  EXPECT_EQ(fake_.Requests().size(), 1u);
  EXPECT_EQ(Call("GET", "/healthz", std::nullopt, {}, &fresh)->status_code, 200);
}

// Here the request is carried out and only its answer is lost, unlike kDrop. This is the case an
// idempotency key exists for: the client cannot know whether the bucket was made.
TEST_F(FakePlatformTest, DropAnswerActsThenLosesTheAnswer) {
  Fault f;
  f.action = Fault::Action::kDropAnswer;
  f.method = "POST";
  fake_.AddFault(f);
  auto transport = base::http::NewCurlTransport({});
  ASSERT_TRUE(transport);
  // As in the test above, a new connection keeps the client from hiding the loss behind a retry of
  // its own.
  Client fresh(ClientOptions{.transport = *transport});
  base::http::Header h;
  h.Set("Idempotency-Key", "lost-1");
  auto lost = Call("POST", "/v1/buckets", Json{{"name", "b"}}, h, &fresh);
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.error().Kind(), ErrorKind::kNetwork) << lost.error().Text();
  ASSERT_EQ(fake_.List("/v1/buckets").size(), 1u) << "the object was made";
  // Sent again under its key, the request gets the answer it lost.
  auto again = Call("POST", "/v1/buckets", Json{{"name", "b"}}, h, &fresh);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->header.Get("Idempotent-Replayed"), "true");
  EXPECT_EQ(Json::parse(again->body)["id"], fake_.List("/v1/buckets")[0]["id"]);
  EXPECT_EQ(fake_.List("/v1/buckets").size(), 1u);
}

TEST_F(FakePlatformTest, DelayHoldsTheAnswer) {
  Fault f;
  f.action = Fault::Action::kDelay;
  f.delay = 300ms;
  // Two uses are needed, one for the patient call and one for the hasty client.
  f.times = 2;
  fake_.AddFault(f);
  const auto start = base::Clock::now();
  auto r = Call("GET", "/healthz");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 200);
  EXPECT_GE(base::Clock::now() - start, 300ms);

  // The timeout of 100 ms has to stay well below the delay of 300 ms, or the call could succeed.
  Client hasty(ClientOptions{.timeout = 100ms});
  r = Call("GET", "/healthz", std::nullopt, {}, &hasty);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kDeadlineExceeded);

  // A delay can precede a status too.
  f.action = Fault::Action::kStatus;
  f.status = 504;
  f.delay = 100ms;
  f.times = 1;
  fake_.AddFault(f);
  r = Call("GET", "/healthz");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 504);
}

// A malformed body spoils only the payload: status and content type still claim a normal JSON
// create. A wrong content type is the reverse, valid JSON under a header that does not say so.
TEST_F(FakePlatformTest, MalformedBodyAndWrongContentType) {
  Fault f;
  f.action = Fault::Action::kMalformedBody;
  fake_.AddFault(f);
  auto r = Call("POST", "/v1/vpcs", Json{{"name", "x"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 201);
  EXPECT_EQ(r->header.Get("Content-Type"), "application/json");
  // With exceptions turned off, parse returns a discarded value for bad input instead of throwing,
  // so the expectation can test for it.
  EXPECT_TRUE(Json::parse(r->body, nullptr, false).is_discarded()) << r->body;

  f.action = Fault::Action::kContentType;
  fake_.AddFault(f);
  r = Call("GET", "/healthz");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 200);
  EXPECT_EQ(r->header.Get("Content-Type").find("json"), std::string::npos);
  EXPECT_EQ(Json::parse(r->body), (Json{{"status", "ok"}}));
}

TEST_F(FakePlatformTest, RequestLogKeepsWhatEachRequestCarried) {
  base::http::Header h;
  h.Set("Authorization", "Bearer tok");
  h.Set("User-Agent", "terraform-provider-velmora/0.16.5");
  h.Set("Accept", "application/json");
  h.Set("Idempotency-Key", "6f1c-key");
  Call("POST", "/v1/vpcs?dry_run=true&x=a%20b", Json{{"name", "n"}}, h);
  Call("GET", "/__fake/requests");  // control calls are not logged
  // A request answered by a fault is logged like any other, which is why /readyz is the second
  // entry.
  fake_.FailNext(1, 500);
  Call("GET", "/readyz", std::nullopt, h);
  auto log = fake_.Requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].path, "/v1/vpcs");
  // The query is kept as it was sent, percent signs and all, while Param decodes: a%20b reads as
  // "a b".
  EXPECT_EQ(log[0].query, "dry_run=true&x=a%20b");
  EXPECT_EQ(log[0].Param("x"), "a b");
  // Header lookup ignores case, as HTTP header names do.
  EXPECT_EQ(log[0].Header("authorization"), "Bearer tok");
  EXPECT_EQ(log[0].Header("User-Agent"), "terraform-provider-velmora/0.16.5");
  EXPECT_EQ(log[0].Header("Accept"), "application/json");
  EXPECT_EQ(log[0].Header("Idempotency-Key"), "6f1c-key");
  EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(log[0].Header("REMOTE_ADDR"), "") << "no server-made headers";
  EXPECT_EQ(Json::parse(log[0].body), (Json{{"name", "n"}}));
  EXPECT_EQ(log[1].path, "/readyz");
  fake_.ClearRequests();
  EXPECT_TRUE(fake_.Requests().empty());
}

TEST_F(FakePlatformTest, ProbesAnswerAndSwitchTo503) {
  EXPECT_EQ(CallJSON("GET", "/healthz"), (Json{{"status", "ok"}}));
  EXPECT_EQ(CallJSON("GET", "/livez"), (Json{{"status", "ok"}}));
  const Json ready = CallJSON("GET", "/readyz");
  EXPECT_EQ(ready["status"], "ready");
  EXPECT_TRUE(ready["components"].is_object());
  const Json dp = CallJSON("GET", "/dataplane");
  EXPECT_EQ(dp["status"], "ok");
  EXPECT_EQ(dp["components"]["network"]["status"], "ok");
  const Json startup = CallJSON("GET", "/startupz");
  EXPECT_EQ(startup["state"], "ready");
  EXPECT_TRUE(startup["uptimeMs"].is_number_integer());
  ASSERT_FALSE(startup["phases"].empty());
  EXPECT_TRUE(base::ParseRFC3339(startup["phases"][0]["startedAt"].get<std::string>()));
  const Json version = CallJSON("GET", "/version");
  EXPECT_TRUE(version["version"].is_string());
  EXPECT_TRUE(version["commit"].is_string());
  EXPECT_TRUE(base::ParseRFC3339(version["buildDate"].get<std::string>()));

  // The general switch turns every probe to 503, and each keeps a JSON body. The shape still
  // differs from probe to probe: readyz gives an error code, dataplane a status and startupz a
  // state.
  fake_.SetHealthy(false);
  for (const char* probe :
       {"/healthz", "/livez", "/readyz", "/startupz", "/dataplane", "/version"}) {
    auto r = Call("GET", probe);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status_code, 503) << probe;
    EXPECT_NE(r->header.Get("Content-Type").find("json"), std::string::npos);
  }
  EXPECT_EQ(CallJSON("GET", "/readyz", std::nullopt, 503)["code"], "NOT_READY");
  EXPECT_EQ(CallJSON("GET", "/dataplane", std::nullopt, 503)["status"], "degraded");
  EXPECT_EQ(CallJSON("GET", "/startupz", std::nullopt, 503)["state"], "starting");

  // Everything is made healthy again first, so that readyz is the only probe left failing and
  // healthz shows that the others are untouched.
  fake_.SetHealthy(true);
  fake_.SetProbeHealthy("readyz", false);
  EXPECT_EQ(Call("GET", "/readyz")->status_code, 503);
  EXPECT_EQ(Call("GET", "/healthz")->status_code, 200);
}

// The routes under /__fake do over HTTP what the C++ methods do, for callers in another process.
// Later steps build on earlier ones, for instance in what the log contains, so the order matters.
TEST_F(FakePlatformTest, ControlInterfaceOverHTTP) {
  CallJSON("POST", "/__fake/faults",
           Json{{"status", 429}, {"retryAfter", "2"}, {"times", 1}, {"pathPrefix", "/v1/"}}, 201);
  const Json faults = CallJSON("GET", "/__fake/faults");
  ASSERT_EQ(faults["faults"].size(), 1u);
  EXPECT_EQ(faults["faults"][0]["status"], 429);
  auto r = Call("POST", "/v1/vpcs", Json::object());
  EXPECT_EQ(r->status_code, 429);
  EXPECT_EQ(r->header.Get("Retry-After"), "2");
  EXPECT_EQ(CallJSON("POST", "/__fake/faults", Json{{"action", "explode"}}, 400)["code"],
            "INVALID_ARGUMENT");

  // This fault drops every request until it is cleared, yet the DELETE that clears it gets
  // through: faults do not apply to the control routes.
  CallJSON("POST", "/__fake/faults", Json{{"action", "drop"}, {"times", -1}}, 201);
  EXPECT_EQ(Call("DELETE", "/__fake/faults")->status_code, 204);
  EXPECT_TRUE(fake_.Faults().empty());

  base::http::Header h;
  h.Set("Authorization", "Bearer t");
  Call("GET", "/healthz", std::nullopt, h);
  const Json log = CallJSON("GET", "/__fake/requests");
  // The two are the create that got 429 and the health check; the control calls in between leave
  // no entry. Header names come out in lower case, each with an array of values.
  ASSERT_EQ(log["requests"].size(), 2u);
  EXPECT_EQ(log["requests"][1]["path"], "/healthz");
  EXPECT_EQ(log["requests"][1]["headers"]["authorization"], Json::array({"Bearer t"}));
  EXPECT_EQ(CallJSON("GET", "/__fake/requests?path_prefix=/v1/")["requests"].size(), 1u);
  EXPECT_EQ(Call("DELETE", "/__fake/requests")->status_code, 204);
  EXPECT_TRUE(fake_.Requests().empty());

  EXPECT_EQ(
      Call("POST", "/__fake/health", Json{{"healthy", false}, {"probe", "livez"}})->status_code,
      204);
  EXPECT_EQ(Call("GET", "/livez")->status_code, 503);
  // Without a probe name the call sets them all, so it also undoes the setting just made for livez
  // alone.
  EXPECT_EQ(Call("POST", "/__fake/health", Json{{"healthy", true}})->status_code, 204);
  EXPECT_EQ(Call("GET", "/livez")->status_code, 200);

  CallJSON("POST", "/__fake/defaults",
           Json{{"pathPrefix", "/v1/dbs"}, {"values", {{"status", "creating"}}}}, 201);
  // No field is named here, and the transition works on status. With afterReads 1 the first read
  // shows creating and the second ready.
  CallJSON(
      "POST", "/__fake/transitions",
      Json{{"pathPrefix", "/v1/dbs"}, {"from", "creating"}, {"to", "ready"}, {"afterReads", 1}},
      201);
  // With zero reads allowed, DELETE still answers 202 with deleting, but the very next read is a
  // 404.
  CallJSON("POST", "/__fake/deletions", Json{{"pathPrefix", "/v1/dbs"}, {"afterReads", 0}}, 201);
  const std::string db =
      "/v1/dbs/" + CallJSON("POST", "/v1/dbs", Json::object(), 201)["id"].get<std::string>();
  EXPECT_EQ(CallJSON("GET", db)["status"], "creating");
  EXPECT_EQ(CallJSON("GET", db)["status"], "ready");
  EXPECT_EQ(CallJSON("DELETE", db, std::nullopt, 202)["status"], "deleting");
  EXPECT_EQ(Call("GET", db)->status_code, 404);

  // The object's own path follows /__fake/objects, so this stores /v1/images/img-1. Storing it is
  // enough to make /v1/images listable.
  CallJSON("PUT", "/__fake/objects/v1/images/img-1", Json{{"id", "img-1"}, {"name", "debian"}},
           201);
  EXPECT_EQ(CallJSON("GET", "/v1/images")["items"][0]["name"], "debian");
  EXPECT_EQ(CallJSON("GET", "/__fake/objects/v1/images/img-1")["name"], "debian");
  EXPECT_TRUE(CallJSON("GET", "/__fake/objects")["objects"].contains("/v1/images/img-1"));
  CallJSON("POST", "/__fake/collections", Json{{"path", "/v1/flavors"}}, 201);
  EXPECT_EQ(CallJSON("GET", "/v1/flavors")["items"], Json::array());

  // A reset empties both the log and the store; the image put there above is gone.
  EXPECT_EQ(Call("POST", "/__fake/reset")->status_code, 204);
  EXPECT_TRUE(fake_.Requests().empty());
  EXPECT_EQ(Call("GET", "/v1/images/img-1")->status_code, 404);
  EXPECT_EQ(Call("GET", "/__fake/nope")->status_code, 404);
}

// Eight threads make 25 objects each, so 200 creates must succeed and leave 200 different ids. A
// lost update would lower the count, and a repeated id would shrink the set.
TEST_F(FakePlatformTest, ConcurrentCreates) {
  constexpr int kThreads = 8;
  constexpr int kEach = 25;
  std::vector<std::thread> threads;
  std::atomic<int> created = 0;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto r = Call("POST", "/v1/things", Json{{"n", i}});
        // The threads only count successes, and the check is made once on the main thread.
        if (r && r->status_code == 201) ++created;
      }
    });
  }
  // The threads hold references to locals of this test, so they must end before the results are
  // read or the locals go away.
  for (auto& th : threads) th.join();
  EXPECT_EQ(created.load(), kThreads * kEach);
  std::set<std::string> ids;
  for (const auto& o : fake_.List("/v1/things")) ids.insert(o["id"].get<std::string>());
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kEach));
}

// With TLS on, the fake serves a certificate from a CA of its own. A client with default roots has
// to refuse it, which proves that verification is on; the same request passes once that CA is
// added as an extra root.
TEST(FakePlatformTLS, ServesHTTPSWithItsOwnCA) {
  FakePlatform fake;
  auto ok = fake.Start({.tls = true});
  ASSERT_TRUE(ok) << ok.error().Text();
  EXPECT_TRUE(fake.BaseURL().starts_with("https://127.0.0.1:"));
  ASSERT_NE(fake.CAPEM().find("BEGIN CERTIFICATE"), std::string::npos);

  base::http::Request req;
  req.url = fake.BaseURL() + "/healthz";
  Client plain(ClientOptions{.transport = base::http::NewCurlTransport({}).value()});
  auto r = plain.Do(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kTls);

  base::http::TransportOptions options;
  options.tls.extra_roots_pem = fake.CAPEM();
  Client trusting(ClientOptions{.transport = base::http::NewCurlTransport(options).value()});
  r = trusting.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->status_code, 200);
}

// --- The server executable.

struct Child {
  pid_t pid = -1;
  // These are the parent's ends of the two pipes: this one writes to the child's standard input,
  // the next reads its standard output. Whoever calls Spawn closes both.
  int stdin_fd = -1;
  int stdout_fd = -1;
};

// Starts the server with its standard input and output on pipes and returns at once. Failures are
// recorded as test failures, not returned, so a caller sees a bad start as an empty first line.
Child Spawn(std::vector<std::string> args) {
  int in[2];
  int out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child must not keep the write end of its own standard input, or it would never see end of
  // file when the parent closes its copy.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The program name goes in before the pointers are taken, since inserting moves the strings and
  // would leave earlier pointers dangling. args must outlive the spawn for the same reason.
  args.insert(args.begin(), FAKEAPI_SERVER_PATH);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child c;
  EXPECT_EQ(posix_spawn(&c.pid, FAKEAPI_SERVER_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // If the parent kept this write end open, ReadLine would block forever on a child that exits
  // without printing.
  close(out[1]);
  c.stdin_fd = in[1];
  c.stdout_fd = out[0];
  return c;
}

// Reads one byte at a time, so nothing after the newline is taken from the pipe. End of file or an
// error also ends the line, and the result is then whatever came before, possibly empty.
std::string ReadLine(int fd) {
  std::string line;
  char ch;
  while (read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
  return line;
}

// Waits up to `limit` for the child; its exit status, or -1 on time-out.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = base::Clock::now() + limit;
  while (base::Clock::now() < end) {
    int status = 0;
    // waitpid gives 0 while the child is running. A child ended by a signal is reported as 128, so
    // it cannot be mistaken for a clean exit with 0.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(10ms);
  }
  // A child that overruns the limit is killed and reaped, so a hung server does not outlive the
  // test.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// The first line of output is the port number and nothing else. Closing the child's standard input
// is the only request to stop, and it must lead to an exit status of 0 within five seconds.
TEST(FakeAPIServer, PrintsItsPortAndStopsWhenStdinCloses) {
  Child c = Spawn({});
  const std::string port = ReadLine(c.stdout_fd);
  ASSERT_FALSE(port.empty());
  Client client(ClientOptions{});
  base::http::Request req;
  req.url = "http://127.0.0.1:" + port + "/healthz";
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->status_code, 200);
  close(c.stdin_fd);
  EXPECT_EQ(WaitFor(c.pid, 5s), 0);
  close(c.stdout_fd);
}

TEST(FakeAPIServer, StopsOnSigtermWithoutWatchingStdin) {
  // The process id in the name keeps test runs that share a temporary directory apart.
  const std::string ca_file =
      testing::TempDir() + "/fakeapi_ca_" + std::to_string(getpid()) + ".pem";
  Child c = Spawn({"--no-stdin", "--tls", "--ca-file", ca_file});
  const std::string port = ReadLine(c.stdout_fd);
  ASSERT_FALSE(port.empty());
  base::http::TransportOptions options;
  // The CA file is read only after the port line has arrived, so the server has to write it before
  // it prints. If reading fails, the empty string adds no root and the request below fails on TLS.
  options.tls.extra_roots_pem = base::http::ReadAll(*base::http::FileBody(ca_file)).value_or("");
  Client client(ClientOptions{.transport = base::http::NewCurlTransport(options).value()});
  base::http::Request req;
  // The host is a name here rather than the address, so the certificate has to cover localhost as
  // well.
  req.url = "https://localhost:" + port + "/version";
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->status_code, 200);
  // Standard input is still open at this point, so the signal alone is what ends the server.
  kill(c.pid, SIGTERM);
  EXPECT_EQ(WaitFor(c.pid, 5s), 0);
  close(c.stdin_fd);
  close(c.stdout_fd);
  std::remove(ca_file.c_str());
}

TEST(FakeAPIServer, StateFileKeepsObjectsFromOneRunToTheNext) {
  const std::string state_file =
      testing::TempDir() + "/fakeapi_state_" + std::to_string(getpid()) + ".json";
  // The first run has to start without saved objects, and the server must cope with a state file
  // that does not exist yet.
  std::remove(state_file.c_str());
  Client client(ClientOptions{});
  // Each call is one whole life of the server: start, a single request, SIGTERM, exit. Whatever
  // the second call finds can only have come through the state file.
  auto run = [&](const std::string& method, const std::string& path, std::string body) {
    Child c = Spawn({"--no-stdin", "--state-file", state_file});
    const std::string port = ReadLine(c.stdout_fd);
    EXPECT_FALSE(port.empty());
    base::http::Request req;
    req.method = method;
    req.url = "http://127.0.0.1:" + port + path;
    if (!body.empty()) {
      req.header.Set("Content-Type", "application/json");
      req.body = base::http::BytesBody(std::move(body));
    }
    auto r = client.Do(req);
    kill(c.pid, SIGTERM);
    // Waiting for the exit means the first server has finished with the file before the next one
    // opens it.
    EXPECT_EQ(WaitFor(c.pid, 5s), 0);
    close(c.stdin_fd);
    close(c.stdout_fd);
    return r;
  };
  auto created = run("POST", "/v1/things", R"({"id":"t-1","size":3})");
  ASSERT_TRUE(created) << created.error().Text();
  EXPECT_EQ(created->status_code, 201);
  auto read = run("GET", "/v1/things/t-1", "");
  ASSERT_TRUE(read) << read.error().Text();
  EXPECT_EQ(read->status_code, 200);
  // The default of 0 turns a missing size into a failed comparison instead of an exception.
  EXPECT_EQ(Json::parse(read->body).value("size", 0), 3);
  std::remove(state_file.c_str());
}

}  // namespace
}  // namespace fakeapi
