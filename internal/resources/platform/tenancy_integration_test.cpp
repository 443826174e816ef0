// The organization's and project's creates and updates against the fake
// platform over loopback HTTP, which keeps every answer under its
// Idempotency-Key: an object destroyed and created again from the same
// configuration is made anew, a lost or unreadable answer never leaves the
// object untracked, and a change repeated after others (A to B, back to A,
// then B again) is applied each time. A project's default_vpc follows the
// platform's default VPC record, and asking for one later is sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "codegen/generated/resource_organization_resource.h"
#include "codegen/generated/resource_project_resource.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/platform/project.h"

namespace platform {
namespace {

namespace resource = tf::resource;
using common::testing::Changed;
using common::testing::Planned;
using common::testing::S;
using tf::tftypes::Value;

class TenancyOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  void SetUp() override {
    ResourcesOverHTTP::SetUp();
    fake_.Put("/v1/organizations/o-1", {{"id", "o-1"}, {"name", "acme"}, {"displayName", "Acme"},
                                        {"ownerUserId", "u-1"}, {"state", "active"},
                                        {"createdAt", "2026-01-01T00:00:00Z"}, {"updatedAt", "2026-01-01T00:00:00Z"}});
  }

  struct Case {
    std::string name;
    std::function<std::unique_ptr<resource::Resource>()> make;
    std::map<std::string, Value> config;
    std::string collection;  // where the creates are posted
    std::string objects;     // where the fake keeps them
  };
  static std::vector<Case> Cases() {
    return {
        {"organization", resource_organization::NewResource, {{"name", S("globex")}, {"display_name", S("Globex")}},
         "/v1/organizations", "/v1/organizations"},
        {"project", resource_project::NewResource,
         {{"name", S("web-shop")}, {"organization_id", S("o-1")}, {"display_name", S("Web shop")}},
         "/v1/organizations/o-1/projects", "/v1/projects"},
    };
  }
};

TEST_F(TenancyOverHTTP, ReCreateWithTheSameInputsMakesANewObjectAndLostAnswersKeepTheFirst) {
  for (const Case& tc : Cases()) {
    SCOPED_TRACE(tc.name);
    Configured c = Make(tc.make());
    const Value planned = Planned(c.schema, tc.config);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysMakeOneObjectEach(c, planned, tc.objects, tc.collection));
  }
}

// Each update's key covers the object's update time, so a change that was
// made before (A to B, back to A, then B again) is a new request each time
// and reaches the platform; a retry of one update against the same
// revision keeps its key.
TEST_F(TenancyOverHTTP, RepeatedChangesEachReachThePlatform) {
  for (const Case& tc : Cases()) {
    SCOPED_TRACE(tc.name);
    Configured c = Make(tc.make());
    resource::CreateResponse created = Create(c, Planned(c.schema, tc.config));
    ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    const std::string path = tc.objects + "/" + created.state.Raw().Attribute("id").AsString();
    tf::tfsdk::State state = created.state;
    std::set<std::string> keys;
    for (const char* description : {"B", "A", "B"}) {
      SCOPED_TRACE(description);
      fake_.ClearRequests();
      resource::UpdateResponse updated = Update(c, state, Changed(c.schema, state.Raw(), {{"description", S(description)}}));
      ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
      const std::vector<std::string> patches = Keys("PATCH", path);
      ASSERT_EQ(patches.size(), 1u);
      EXPECT_TRUE(keys.insert(patches[0]).second) << "a key answered before";
      EXPECT_EQ(fake_.Get(path)->value("description", ""), description);
      EXPECT_EQ(updated.state.Raw().Attribute("description").AsString(), description);
      state = updated.state;
    }

    // The same change sent again while the object is unchanged (a retried
    // call) carries the same key, and the platform answers it once.
    fakeapi::Fault fault;
    fault.action = fakeapi::Fault::Action::kDropAnswer;
    fault.method = "PATCH";
    fault.path_prefix = path;
    fault.times = 1;
    fake_.AddFault(fault);
    fake_.ClearRequests();
    resource::UpdateResponse retried = Update(c, state, Changed(c.schema, state.Raw(), {{"description", S("C")}}));
    fake_.ClearFaults();
    ASSERT_FALSE(retried.diagnostics.HasError()) << retried.diagnostics[0].detail;
    const std::vector<std::string> patches = Keys("PATCH", path);
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0], patches[1]);
    EXPECT_EQ(retried.state.Raw().Attribute("description").AsString(), "C");
    Destroy(c, retried.state);
  }
}

// default_vpc reads where the platform's record stands, so that an import
// plans nothing; a change to true asks the network API for the default VPC
// before the project's own update, and one already asked for is not asked
// again.
TEST_F(TenancyOverHTTP, ProjectDefaultVpcFollowsTheRecordAndIsAskedForLater) {
  Configured c = Make(resource_project::NewResource());
  const std::map<std::string, Value> config = {{"name", S("vpcs")}, {"organization_id", S("o-1")},
                                               {"default_vpc", Value::Bool(false)}};
  resource::CreateResponse created = Create(c, Planned(c.schema, config));
  ASSERT_FALSE(created.diagnostics.HasError()) << common::testing::FirstError(created.diagnostics);
  const std::string id = created.state.Raw().Attribute("id").AsString();
  const std::string record = "/v1/projects/" + id + "/network/default-vpc";
  const std::string ask = "/v1/projects/" + id + "/network/actions/create-default-vpc";
  const auto default_vpc = [](const tf::tfsdk::State& state) { return state.Raw().Attribute("default_vpc"); };
  const auto read = [&](const tf::tfsdk::State& state) {
    resource::ReadResponse got = common::testing::ReadWith(*c.r, state, ctx_);
    EXPECT_FALSE(got.diagnostics.HasError()) << common::testing::FirstError(got.diagnostics);
    return got.state;
  };
  EXPECT_EQ(read(created.state).Raw(), created.state.Raw()) << "declined reads false";

  // false to true: the network API's call, then the project's update.
  fake_.ClearRequests();
  resource::UpdateResponse asked =
      Update(c, created.state, Changed(c.schema, created.state.Raw(), {{"default_vpc", Value::Bool(true)}}));
  ASSERT_FALSE(asked.diagnostics.HasError()) << common::testing::FirstError(asked.diagnostics);
  EXPECT_EQ(common::testing::Changes(fake_),
            (std::vector<std::string>{"POST " + ask, "PATCH /v1/projects/" + id}));
  EXPECT_EQ(default_vpc(asked.state), Value::Bool(true));
  EXPECT_EQ(fake_.Get(record)->value("state", ""), "creating");
  EXPECT_EQ(default_vpc(read(asked.state)), Value::Bool(true));

  // Asked for already: another change sends no second request.
  fake_.ClearRequests();
  resource::UpdateResponse again =
      Update(c, asked.state, Changed(c.schema, asked.state.Raw(), {{"description", S("more")}}));
  ASSERT_FALSE(again.diagnostics.HasError()) << common::testing::FirstError(again.diagnostics);
  EXPECT_EQ(common::testing::Changes(fake_), (std::vector<std::string>{"PATCH /v1/projects/" + id}));

  // An import reads the record; without one (an install that builds no
  // default VPCs) default_vpc stays as it was, and a refused request
  // changes nothing.
  struct Case {
    const char* what;
    std::optional<std::string> state;  // of the record; nullopt: none
    Value want;
  };
  const std::vector<Case> cases = {
      {"available", "available", Value::Bool(true)},
      {"being built", "creating", Value::Bool(true)},
      {"failed", "error", Value::Bool(true)},
      {"declined", "declined", Value::Bool(false)},
      {"deleted", "deleted", Value::Bool(false)},
      {"no record", std::nullopt, Value::Null(tf::tftypes::Type::Bool())},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    fake_.Delete(record);
    if (tc.state) fake_.Put(record, {{"projectId", id}, {"state", *tc.state}, {"createdAt", "2026-01-01T00:00:00Z"},
                                     {"updatedAt", "2026-01-01T00:00:00Z"}});
    resource::ImportStateResponse imported = common::testing::ImportWith(*c.r, c.schema, id);
    ASSERT_FALSE(imported.diagnostics.HasError());
    EXPECT_EQ(default_vpc(read(imported.state)), tc.want);
  }
  fake_.Put(record, {{"projectId", id}, {"state", "available"}, {"createdAt", "2026-01-01T00:00:00Z"},
                     {"updatedAt", "2026-01-01T00:00:00Z"}});
  fake_.ClearRequests();
  resource::UpdateResponse refused =
      Update(c, created.state, Changed(c.schema, created.state.Raw(), {{"default_vpc", Value::Bool(true)},
                                                                        {"description", S("other")}}));
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_THAT(common::testing::FirstError(refused.diagnostics), ::testing::AllOf(::testing::StartsWith("Update project: "), ::testing::HasSubstr("http 409")));
  EXPECT_EQ(common::testing::Changes(fake_), (std::vector<std::string>{"POST " + ask}));
  Destroy(c, again.state);
}

}  // namespace
}  // namespace platform
