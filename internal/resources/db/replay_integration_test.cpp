// The database resources' creates against the fake platform over loopback
// HTTP, which keeps every answer under its Idempotency-Key, with a clock
// that only moves when the waits sleep: an object destroyed and created
// again from the same configuration is made anew (the replayed answer names
// the gone object, and the wait says so at once), and an answer lost or
// unreadable after the platform acted never leaves the object untracked.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codegen/generated/resource_db_blue_green_deployment_resource.h"
#include "codegen/generated/resource_db_instance_resource.h"
#include "codegen/generated/resource_db_parameter_group_resource.h"
#include "codegen/generated/resource_db_snapshot_resource.h"
#include "codegen/generated/resource_db_subnet_group_resource.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/db/blue_green.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/snapshot.h"
#include "internal/velmoraclient/test_clock.h"

namespace db {
namespace {

using common::testing::StringList;
namespace resource = tf::resource;
using common::testing::ObjectOf;
using common::testing::Planned;
using common::testing::S;
using tf::tftypes::Value;

Value Int(std::int64_t n) { return Value::Number(tf::tftypes::Number::FromInt64(n)); }

class DatabaseCreatesOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  void SetUp() override {
    ResourcesOverHTTP::SetUp();
    // The instance that snapshots and deployments are made of.
    fake_.Put("/v1/projects/p-1/db/instances/db-seeded",
              {{"id", "db-seeded"}, {"status", "available"}, {"projectId", "p-1"}, {"name", "seeded"},
               {"engine", "postgres"}, {"engineVersion", "16.4"}, {"instanceClass", "db.m5.large"},
               {"allocatedStorage", 20}, {"pendingModifiedValues", fakeapi::Json::object()}});
  }

  velmoraclient::testing::FakeWaitClock clock_;
};

TEST_F(DatabaseCreatesOverHTTP, ReCreateWithTheSameInputsMakesANewObjectAndLostAnswersKeepTheFirst) {
  struct Case {
    std::string name;
    std::function<std::unique_ptr<resource::Resource>()> make;
    std::function<std::map<std::string, Value>(const tf::schema::Schema&)> config;
    std::string collection;  // where the creates are posted and the fake keeps the objects
  };
  const std::vector<Case> cases = {
      {"subnet group", resource_db_subnet_group::NewResource,
       [](const tf::schema::Schema&) {
         return std::map<std::string, Value>{{"name", S("app-subnets")}, {"subnet_ids", StringList({"subnet-a"})}};
       },
       "/v1/projects/p-1/db/subnet-groups"},
      {"parameter group", resource_db_parameter_group::NewResource,
       [](const tf::schema::Schema&) {
         return std::map<std::string, Value>{{"name", S("app-params")}, {"family", S("postgres16")}};
       },
       "/v1/projects/p-1/db/parameter-groups"},
      {"instance", [this] { return resource_db_instance::NewResourceForTest(nullptr, clock_); },
       [](const tf::schema::Schema&) {
         return std::map<std::string, Value>{{"name", S("orders")},
                                             {"engine", S("postgres")},
                                             {"engine_version", S("16")},
                                             {"instance_class", S("db.m5.large")},
                                             {"allocated_storage", Int(20)},
                                             {"master_username", S("app")},
                                             {"db_subnet_group_name", S("db-subnets")},
                                             {"skip_final_snapshot", Value::Bool(true)}};
       },
       "/v1/projects/p-1/db/instances"},
      {"snapshot", [this] { return resource_db_snapshot::NewResourceForTest(nullptr, clock_); },
       [](const tf::schema::Schema&) {
         return std::map<std::string, Value>{{"name", S("nightly")}, {"db_instance_id", S("db-seeded")}};
       },
       "/v1/projects/p-1/db/snapshots"},
      {"blue/green deployment",
       [this] { return resource_db_blue_green_deployment::NewResourceForTest(nullptr, clock_); },
       [](const tf::schema::Schema& s) {
         return std::map<std::string, Value>{
             {"db_instance_id", S("db-seeded")},
             {"target", ObjectOf(s.attributes.at("target").GetType(), {{"engine_version", S("17")}})}};
       },
       "/v1/projects/p-1/db/instances/db-seeded/blue-green-deployments"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Configured c = Make(tc.make());
    const Value planned = Planned(c.schema, tc.config(c.schema));
    const std::set<std::string> seeded = Live(tc.collection);

    resource::CreateResponse first = Create(c, planned);
    ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
    const std::string first_id = first.state.Raw().Attribute("id").AsString();
    Destroy(c, first.state);
    ASSERT_EQ(Live(tc.collection), seeded);

    // The platform replays the first answer, which names the destroyed
    // object: the create is sent once more, with another key.
    fake_.ClearRequests();
    resource::CreateResponse again = Create(c, planned);
    ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
    const std::vector<std::string> keys = Keys("POST", tc.collection);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    std::set<std::string> live = Live(tc.collection);
    EXPECT_EQ(live.size(), seeded.size() + 1);
    const std::string again_id = again.state.Raw().Attribute("id").AsString();
    if (tc.name != "subnet group" && tc.name != "parameter group") {  // named by their names
      EXPECT_NE(again_id, first_id);
      EXPECT_TRUE(live.contains(again_id));
    }
    Destroy(c, again.state);

    // The platform acts and its answer is lost, or comes unreadable: the
    // same request under the same key finds the one object it made.
    for (const auto action : {fakeapi::Fault::Action::kDropAnswer, fakeapi::Fault::Action::kMalformedBody}) {
      fake_.ClearIdempotencyRecords();
      FaultNextPost(action, tc.collection);
      fake_.ClearRequests();
      resource::CreateResponse lost = Create(c, planned);
      fake_.ClearFaults();
      ASSERT_FALSE(lost.diagnostics.HasError()) << lost.diagnostics[0].detail;
      EXPECT_EQ(Live(tc.collection).size(), seeded.size() + 1);
      const std::vector<std::string> sent = Keys("POST", tc.collection);
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(sent[0], sent[1]);
      Destroy(c, lost.state);
    }
  }
}

// A create whose answer names an object that shows a deleting status ends
// its wait at once and is sent again, rather than waiting out its deadline.
TEST_F(DatabaseCreatesOverHTTP, AnAnswerNamingAnObjectOnItsWayOutIsSentAgainAtOnce) {
  Configured c = Make(resource_db_snapshot::NewResourceForTest(nullptr, clock_));
  const Value planned = Planned(c.schema, {{"name", S("weekly")}, {"db_instance_id", S("db-seeded")}});
  resource::CreateResponse first = Create(c, planned);
  ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
  const std::string path = "/v1/projects/p-1/db/snapshots/" + first.state.Raw().Attribute("id").AsString();
  auto held = fake_.Get(path);
  ASSERT_TRUE(held);
  (*held)["status"] = "deleting";
  (*held)["name"] = "weekly-going";
  fake_.Put(path, *held);
  const std::size_t sleeps = clock_.Sleeps().size();
  resource::CreateResponse again = Create(c, planned);
  ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
  EXPECT_NE(again.state.Raw().Attribute("id").AsString(), first.state.Raw().Attribute("id").AsString());
  // Only the new snapshot's own wait slept.
  EXPECT_LE(clock_.Sleeps().size() - sleeps, 2u);
}

}  // namespace
}  // namespace db
