// velmora_dashboard's own steps: the copy of the platform's record and the
// idempotency inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/gen/json.h"
#include "codegen/generated/resource_dashboard.h"
#include "codegen/generated/resource_dashboard_api.h"
#include "internal/resources/observability/json_bodies.h"

namespace observability {
namespace {

namespace types = tf::types;
using dashboardModel = resource_dashboard::DashboardModel;

// A model as a create plans it: the id, display name, tags and origin are unknown until the
// platform answers. Description is not set here, so a case that needs one sets it in its own
// `plan` step.
dashboardModel Planned(std::string body) {
  dashboardModel m;
  m.Id = types::StringValue::Unknown();
  m.ProjectId = types::StringValue::Known("p-1");
  m.Name = types::StringValue::Known("overview");
  m.DisplayName = types::StringValue::Unknown();
  m.BodyJson = types::StringValue::Known(std::move(body));
  m.Tags = types::MapValue::Unknown(types::StringType());
  m.Origin = types::StringValue::Unknown();
  return m;
}

// `members` is raw JSON text, given without a leading comma, that is spliced in before the closing
// brace; when it is empty no comma is added, so the text stays valid JSON. projectId and body are
// absent unless a case passes them.
gen::Dashboard AnsweredDashboard(const std::string& members) {
  const std::string json =
      R"({"id":"dash-1","name":"overview","displayName":"overview","origin":"customer","state":"active")" +
      (members.empty() ? std::string() : "," + members) + "}";
  gen::Dashboard d;
  auto v = gen::ParseJSON(json);
  EXPECT_TRUE(v) << json;
  EXPECT_TRUE(gen::DecodeJSON(*v, d, "")) << json;
  return d;
}

TEST(Dashboard, SyncCopiesTheRecord) {
  struct Case {
    std::string name;
    std::string planned_body;
    void (*plan)(dashboardModel&);
    std::string members;
    void (*check)(const dashboardModel&);
  };
  const std::vector<Case> cases = {
      {"a configured spelling of the same body stays", "{ \"widgets\": [ {\"w\": 12.0} ], \"n\": 9007199254740993 }",
       [](dashboardModel&) {}, R"("projectId":"p-1","body":{"n":9007199254740993,"widgets":[{"w":12}]})",
       [](const dashboardModel& m) {
         // The planned text must come back character for character. 9007199254740993 is 2^53 + 1,
         // which a double cannot hold, so a rewrite by way of doubles would show up here.
         EXPECT_EQ(m.BodyJson.ValueString(), "{ \"widgets\": [ {\"w\": 12.0} ], \"n\": 9007199254740993 }");
         EXPECT_EQ(m.Id.ValueString(), "dash-1");
         EXPECT_EQ(m.Origin.ValueString(), "customer");
         EXPECT_TRUE(m.Tags.IsNull());
         EXPECT_TRUE(m.Description.IsNull());
       }},
      {"another body is stored canonically", R"({"a":1})", [](dashboardModel&) {},
       R"("projectId":"p-1","body":{"b":"<x>","a":2})",
       [](const dashboardModel& m) { EXPECT_EQ(m.BodyJson.ValueString(), R"({"a":2,"b":"\u003cx\u003e"})"); }},
      {"no body is null", R"({"a":1})", [](dashboardModel&) {}, "",
       [](const dashboardModel& m) { EXPECT_EQ(m.BodyJson.ValueString(), "null"); }},
      {"no projectId keeps the model's", R"({})", [](dashboardModel&) {}, R"("body":{})",
       [](const dashboardModel& m) { EXPECT_EQ(m.ProjectId.ValueString(), "p-1"); }},
      {"an empty description with none planned", R"({})", [](dashboardModel&) {},
       R"("body":{},"description":"","tags":{})",
       [](const dashboardModel& m) {
         // The two empties differ: an empty description that nobody planned becomes null, while an
         // empty tags object in the answer becomes a known empty map.
         EXPECT_TRUE(m.Description.IsNull());
         EXPECT_EQ(m.Tags, types::MapValue::Must(types::StringType(), {}));
       }},
      {"configured empty values the platform leaves out", R"({})",
       [](dashboardModel& m) {
         m.Description = types::StringValue::Known("");
         m.Tags = types::MapValue::Must(types::StringType(), {});
       },
       R"("body":{})",
       [](const dashboardModel& m) {
         // The answer carries neither member, so these values can only come from the plan; null
         // would contradict what was configured.
         EXPECT_EQ(m.Description, types::StringValue::Known(""));
         EXPECT_EQ(m.Tags, types::MapValue::Must(types::StringType(), {}));
       }},
  };
  for (const Case& tc : cases) {
    dashboardModel m = Planned(tc.planned_body);
    tc.plan(m);
    tf::diag::Diagnostics diags;
    syncDashboard(m, AnsweredDashboard(tc.members), diags);
    EXPECT_FALSE(diags.HasError()) << tc.name;
    // The check is a plain function that cannot see `tc`, so the trace is what names the case when
    // one of its expectations fails.
    SCOPED_TRACE(tc.name);
    tc.check(m);
  }
}

TEST(Dashboard, Fingerprints) {
  dashboardModel m = Planned("{ \"a\": 1 }");
  auto create = resource_dashboard::CreateKey(m);
  // The create key rests on project and name alone; the planned body does not enter it.
  EXPECT_EQ(create.scope, "velmora_dashboard/p-1/overview");
  EXPECT_EQ(create.fingerprint, "p-1|overview");
  m.Id = types::StringValue::Known("dash-1");
  m.Description = types::StringValue::Known("d");
  auto update = resource_dashboard::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_dashboard/update/dash-1");
  // The display name is still unknown and leaves the first slot empty, hence the leading bar. The
  // body enters as its text, spaces included, so another spelling of the same JSON gives another
  // fingerprint.
  EXPECT_EQ(update.fingerprint, "|d|{ \"a\": 1 }");
  // Tags were unknown until now and added nothing; once known they are appended as a named part
  // after the fixed slots.
  m.Tags = types::MapValue::Must(types::StringType(), {{"k", types::StringValue::Known("v")}});
  EXPECT_EQ(resource_dashboard::UpdateKey(m).fingerprint, "|d|{ \"a\": 1 }|tags={\"k\":\"v\"}");
}

TEST(Dashboard, SchemaIsValid) {
  auto s = resource_dashboard::DashboardResourceSchema(base::Context::Background());
  EXPECT_TRUE(s.Validate()) << s.Validate().error().Text();
  // Were it computed, a description left out of the configuration could be planned as unknown
  // instead of null.
  EXPECT_FALSE(s.attributes.at("description").options.computed);
  EXPECT_TRUE(s.attributes.at("body_json").options.required);
}

}  // namespace
}  // namespace observability
