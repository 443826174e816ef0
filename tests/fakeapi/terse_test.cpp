// The terse switch over real HTTP: the same answers before and after
// PUT /__fake/terse, member by member, for the project's own API
// description and for a small one that declares a default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fakeapi/test_fixture.h"

namespace fakeapi {
namespace {

// One member of one answer: its value with the switch off, and on (a
// discarded value: left out).
struct Member {
  std::string what;
  std::string method;
  std::string path;  // a placeholder {alarm}, {plan}, {check} for the ids made below
  std::string pointer;
  Json off;
  Json on;
};

// Stands for absence. Null would not do, since it is a value a JSON member can really have, while
// a discarded value cannot be part of parsed JSON.
const Json kLeftOut = Json(Json::value_t::discarded);

// Creates its records anew for each test, with the switch still off, and the rows then read the
// same records in both states. So a difference between a row's two values comes from the switch
// and not from other data.
class TerseAnswers : public FakeFixture {
 protected:
  void SetUp() override {
    FakeFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before requests go to a fake that did not start.
    if (HasFatalFailure()) return;
    // false, "" and 0 are sent explicitly so that the answer has something to leave out; three
    // different actions make a reversed order visible.
    alarm_ = CallJSON("POST", "/v1/projects/p-1/observability/alarms",
                      Json{{"name", "cpu"},
                           {"periodSeconds", 60},
                           {"evaluationPeriods", 1},
                           {"datapointsToAlarm", 1},
                           {"enabled", false},
                           {"compositeExpression", ""},
                           {"threshold", 0},
                           {"alarmActions", {"a", "b", "c"}}},
                      201)
                 .value("id", "");
    // A second alarm gives the list page an order to reverse. It has no alarmActions, so the
    // nested list shows which of the two alarms stands at an index.
    CallJSON("POST", "/v1/projects/p-1/observability/alarms",
             Json{{"name", "mem"}, {"periodSeconds", 60}, {"evaluationPeriods", 2}, {"datapointsToAlarm", 2}},
             201);
    plan_ = CallJSON("POST", "/v1/projects/p-1/backup/plans",
                     Json{{"name", "nightly"},
                          {"scheduleCron", "0 3 * * *"},
                          {"retentionCount", 7},
                          {"enabled", false},
                          {"volumeIds", {"vol-1", "vol-2"}}},
                     201)
                .value("id", "");
    const Json check = CallJSON("POST", "/v1/projects/p-1/dns/health-checks",
                                Json{{"name", "web"},
                                     {"address", "192.0.2.1"},
                                     {"port", 80},
                                     {"protocol", "http"},
                                     {"path", ""},
                                     {"enabled", false}},
                                201);
    // dump() gives the id as JSON text, so a numeric id such as 7 becomes "7" and fits into the
    // path; a string id would bring its quotes along.
    check_ = check.contains("id") ? check["id"].dump() : "";
    ASSERT_FALSE(check_.empty()) << check.dump();
  }

  // The answer of `m`, its placeholders filled.
  Json Answer(const Member& m) {
    std::string path = m.path;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{alarm}", alarm_},
                                     {"{plan}", plan_},
                                     {"{check}", check_}}) {
      // Replaces the first place where a key is found; a path without placeholders, such as the
      // list page's, goes out as it is.
      if (auto at = path.find(key); at != std::string::npos) path.replace(at, key.size(), value);
    }
    return CallJSON(m.method, path);
  }

  // Sends one request per row and compares one member. `terse` only picks the column to compare
  // with: the caller has to turn the switch to that state first.
  void ExpectMembers(const std::vector<Member>& members, bool terse) {
    for (const Member& m : members) {
      SCOPED_TRACE(m.what + (terse ? " (terse)" : ""));
      const Json answer = Answer(m);
      const Json::json_pointer pointer(m.pointer);
      const Json& want = terse ? m.on : m.off;
      if (want.is_discarded()) {
        EXPECT_FALSE(answer.contains(pointer)) << answer.dump();
      } else {
        // at() throws on a missing member, so this has to stop first. It also ends the loop: rows
        // after a missing member are not checked.
        ASSERT_TRUE(answer.contains(pointer)) << answer.dump();
        EXPECT_EQ(answer.at(pointer), want) << answer.dump();
      }
    }
  }

  std::string alarm_, plan_, check_;
};

TEST_F(TerseAnswers, LeaveOutEmptyOptionalMembersAndReverseListsOnlyWhileOn) {
  const std::string alarm = "/v1/projects/p-1/observability/alarms/{alarm}";
  const std::string alarms = "/v1/projects/p-1/observability/alarms";
  const std::string plan = "/v1/projects/p-1/backup/plans/{plan}";
  const std::string check = "/v1/projects/p-1/dns/health-checks/{check}";
  // Indexes count positions in the answer as sent: /items/0 is cpu while the switch is off and mem
  // while it is on. So cpu's actions move from /items/0 to /items/1 and are turned round on the
  // way: a, b, c becomes c, b, a.
  const std::vector<Member> members = {
      {"an optional empty text", "GET", alarm, "/compositeExpression", "", kLeftOut},
      {"an optional zero", "GET", alarm, "/threshold", 0, kLeftOut},
      {"a required false flag", "GET", alarm, "/enabled", false, false},
      {"the id", "GET", alarm, "/id", Json(alarm_), Json(alarm_)},
      {"a list", "GET", alarm, "/alarmActions", {"a", "b", "c"}, {"c", "b", "a"}},
      {"a list page", "GET", alarms, "/items/0/name", "cpu", "mem"},
      {"an item of a list page", "GET", alarms, "/items/0/compositeExpression", "", kLeftOut},
      {"a list nested in a page", "GET", alarms, "/items/1/alarmActions", kLeftOut, {"c", "b", "a"}},
      {"a list nested in a page", "GET", alarms, "/items/0/alarmActions", {"a", "b", "c"}, kLeftOut},
      {"a required empty map", "GET", plan, "/tagSelector", Json::object(), Json::object()},
      {"a required false flag", "GET", plan, "/enabled", false, false},
      {"a required list", "GET", plan, "/volumeIds", {"vol-1", "vol-2"}, {"vol-2", "vol-1"}},
      {"an optional empty text", "GET", check, "/path", "", kLeftOut},
      {"a required false flag", "GET", check, "/enabled", false, false},
      {"a required member", "GET", check, "/port", 80, 80},
  };
  // The first page item with the switch off is "cpu", the alarm with
  // actions; terse, the page comes reversed.
  ExpectMembers(members, false);

  EXPECT_EQ(CallJSON("GET", "/__fake/terse"), Json({{"enabled", false}}));
  EXPECT_EQ(CallJSON("PUT", "/__fake/terse", Json{{"enabled", true}}), Json({{"enabled", true}}));
  EXPECT_EQ(CallJSON("GET", "/__fake/terse"), Json({{"enabled", true}}));
  // Has to come before the disk alarm is made: with three alarms the reversed page would start
  // with disk, and /items/0/name would not be mem.
  ExpectMembers(members, true);

  // Only answers are terse: the store keeps what it kept.
  const Json stored = CallJSON("GET", "/__fake/objects/v1/projects/p-1/observability/alarms/" + alarm_);
  // The fallback "?" appears only when the member is missing, so this tells a stored empty text
  // from one that was dropped.
  EXPECT_EQ(stored.value("compositeExpression", "?"), "");
  EXPECT_EQ(stored["alarmActions"], Json({"a", "b", "c"}));

  // A create's answer is terse too.
  const Json created = CallJSON("POST", "/v1/projects/p-1/observability/alarms",
                                Json{{"name", "disk"},
                                     {"periodSeconds", 60},
                                     {"evaluationPeriods", 1},
                                     {"datapointsToAlarm", 1},
                                     {"threshold", 0},
                                     {"alarmActions", {"x", "y"}}},
                                201);
  EXPECT_FALSE(created.contains("threshold")) << created.dump();
  EXPECT_EQ(created["alarmActions"], Json({"y", "x"}));

  EXPECT_EQ(CallJSON("PUT", "/__fake/terse", Json{{"enabled", false}}), Json({{"enabled", false}}));
  // The page now holds disk as well, but the rows look only at items 0 and 1, which are still cpu
  // and mem in the unreversed order.
  ExpectMembers(members, false);
}

// Three ways to lack a boolean `enabled`: no such member, a text in its place, and a body that is
// not an object. None of them may move the switch.
TEST_F(TerseAnswers, ControlRefusesABodyWithoutAFlag) {
  for (const Json& body : {Json::object(), Json{{"enabled", "yes"}}, Json::array()}) {
    auto r = Call("PUT", "/__fake/terse", body);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->status_code, 400) << body.dump();
  }
  EXPECT_EQ(CallJSON("GET", "/__fake/terse"), Json({{"enabled", false}}));
}

// The generic store under a description of its own, with declared defaults
// (an empty value that is not its default stays), a required member that is
// empty, and arrays of records at two depths.
constexpr const char* kWidgets = R"(openapi: 3.0.3
info: { title: widgets, version: "1" }
paths:
  /v1/widgets:
    post:
      operationId: CreateWidget
      responses:
        "201": { $ref: "#/components/responses/Widget" }
  /v1/widgets/{id}:
    get:
      operationId: GetWidget
      responses:
        "200":
          description: The widget.
          content:
            application/json:
              schema: { $ref: "#/components/schemas/Widget" }
components:
  responses:
    Widget:
      description: The widget.
      content:
        application/json:
          schema: { $ref: "#/components/schemas/Widget" }
  schemas:
    Widget:
      type: object
      required: [id, label]
      properties:
        id: { type: string }
        label: { type: string }
        size: { type: integer, default: 3 }
        mode: { type: string, default: "fast" }
        enabled: { type: boolean, default: true }
        retries: { type: integer, default: 2 }
        note: { type: string }
        labels: { type: object, additionalProperties: { type: string } }
        document: { type: object }
        parts:
          type: array
          items:
            type: object
            required: [name]
            properties:
              name: { type: string }
              spare: { type: boolean }
              sizes: { type: array, items: { type: integer } }
)";

TEST(TerseDefaults, DeclaredDefaultsAndNestedRecordsFollowTheDescription) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("terse-widgets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the description is complete on
  // disk before the fake can read it.
  std::ofstream(dir / "widgets.yaml") << kWidgets;

  FakePlatform fake;
  ASSERT_TRUE(fake.Start({.terse = true, .openapi_dir = dir.string()}));
  base::http::Client client{base::http::ClientOptions{}};
  auto call = [&](const std::string& method, const std::string& path, const Json& body) {
    base::http::Request req;
    req.method = method;
    req.url = fake.BaseURL() + path;
    if (!body.is_null()) {
      req.header.Set("Content-Type", "application/json");
      req.body = base::http::BytesBody(body.dump());
    }
    auto r = client.Do(req);
    EXPECT_TRUE(r) << r.error().Text();
    Json answer = r ? Json::parse(r->body, nullptr, false) : Json();
    if (answer.is_object()) answer.erase("createdAt");  // the store's own
    return answer;
  };
  const Json widget = {{"id", "w-1"},
                       {"label", ""},
                       {"size", 3},
                       {"mode", "slow"},
                       {"enabled", false},
                       {"retries", 0},
                       {"note", ""},
                       {"labels", {{"empty", ""}, {"k", "v"}}},
                       {"document", {{"off", false}, {"list", {1, 2}}}},
                       {"parts",
                        {{{"name", ""}, {"spare", false}, {"sizes", {1, 2, 3}}},
                         {{"name", "b"}, {"spare", true}, {"sizes", Json::array()}}}},
                       {"undeclared", 0},
                       {"kept", "x"}};
  // size goes because 3 is its default, while retries 0 stays because its default is 2, and
  // likewise enabled false against true. undeclared goes although the schema does not list it.
  // Inside parts both the records and the sizes list are reversed; the array in the free-form
  // document is not.
  const Json want = {{"id", "w-1"},
                     {"label", ""},
                     {"mode", "slow"},
                     {"enabled", false},
                     {"retries", 0},
                     {"labels", {{"empty", ""}, {"k", "v"}}},
                     {"document", {{"off", false}, {"list", {1, 2}}}},
                     {"parts", {{{"name", "b"}, {"spare", true}}, {{"name", ""}, {"sizes", {3, 2, 1}}}}},
                     {"kept", "x"}};
  // The POST's 201 reaches the Widget schema through a referenced response, the GET's 200 through
  // one written in place.
  EXPECT_EQ(call("POST", "/v1/widgets", widget), want);
  // Had the POST stored its terse form, this answer would turn parts round a second time and
  // differ from want.
  EXPECT_EQ(call("GET", "/v1/widgets/w-1", nullptr), want);
  // An answer the description does not have comes as it is.
  EXPECT_EQ(call("POST", "/v1/gadgets", {{"id", "g-1"}, {"note", ""}})["note"], "");

  ASSERT_TRUE(fake.SetTerse(false));
  // size was left out of both widget answers above, so its return shows that the stored widget
  // kept it.
  EXPECT_EQ(call("GET", "/v1/widgets/w-1", nullptr)["size"], 3);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fakeapi
