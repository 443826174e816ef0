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
    const std::set<std::string> seeded = Live(tc.objects);

    resource::CreateResponse first = Create(c, planned);
    ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
    const std::string first_id = first.state.Raw().Attribute("id").AsString();
    Destroy(c, first.state);
    ASSERT_EQ(Live(tc.objects), seeded);

    // The platform replays the first answer, which names the destroyed
    // object: the create is sent once more, with another key.
    fake_.ClearRequests();
    resource::CreateResponse again = Create(c, planned);
    ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
    const std::string again_id = again.state.Raw().Attribute("id").AsString();
    EXPECT_NE(again_id, first_id);
    const std::vector<std::string> keys = Keys("POST", tc.collection);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    std::set<std::string> live = Live(tc.objects);
    EXPECT_EQ(live.size(), seeded.size() + 1);
    EXPECT_TRUE(live.contains(again_id));
    Destroy(c, again.state);

    // The platform acts and its answer is lost, or comes unreadable: the
    // same request under the same key finds the one object it made.
    for (const auto action : {fakeapi::Fault::Action::kDropAnswer, fakeapi::Fault::Action::kMalformedBody}) {
      fake_.ClearIdempotencyRecords();
      fakeapi::Fault fault;
      fault.action = action;
      fault.method = "POST";
      fault.path_prefix = tc.collection;
      fault.times = 1;
      fake_.AddFault(fault);
      resource::CreateResponse lost = Create(c, planned);
      fake_.ClearFaults();
      ASSERT_FALSE(lost.diagnostics.HasError()) << lost.diagnostics[0].detail;
      live = Live(tc.objects);
      ASSERT_EQ(live.size(), seeded.size() + 1);
      EXPECT_TRUE(live.contains(lost.state.Raw().Attribute("id").AsString()));
      Destroy(c, lost.state);
    }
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
