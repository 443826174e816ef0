// The organization's and project's creates and updates against the fake
// platform over loopback HTTP, which keeps every answer under its
// Idempotency-Key: an object destroyed and created again from the same
// configuration is made anew, a lost or unreadable answer never leaves the
// object untracked, and a change repeated after others (A to B, back to A,
// then B again) is applied each time.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/platform/platform.h"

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
        {"organization", NewOrganizationResource, {{"name", S("globex")}, {"display_name", S("Globex")}},
         "/v1/organizations", "/v1/organizations"},
        {"project", NewProjectResource,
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

}  // namespace
}  // namespace platform
