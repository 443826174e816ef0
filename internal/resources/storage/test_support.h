// What the storage resources' tests against the fake platform share: the
// common fixture (`common/over_http_test_support.h`: a started fake, the area's client
// view over it with the default project "p-one", a clock that only moves
// when a wait sleeps, the fake's control routes, the framework calls of one
// resource) and the area's check of the stale replays a deterministic key
// meets. Header-only, so that the area's library (every .cpp here) leaves it
// out.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"

namespace storage::testing {

class AgainstFake : public common::testing::AgainstFake {
 protected:
  // The two stale replays a deterministic key meets, against the fake that
  // keeps every answer by key: `plan` created, deleted behind Terraform's
  // back and created again with the same inputs must give a new, live
  // object (`collection` + "/" + its `path_attr`, "id" unless given); then the text member `member` changed
  // A→B→A→B through `set` must reach the platform every time.
  template <typename M, typename Set>
  void ExpectStaleReplaysResent(tf::resource::Resource& r, const tf::schema::Schema& schema, const M& plan,
                                const std::string& collection, const char* member, Set set,
                                const char* path_attr = "id") {
    auto first = Create(r, schema, plan);
    ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
    ASSERT_FALSE(Delete(r, first.state).diagnostics.HasError());
    auto second = Create(r, schema, plan);
    ASSERT_FALSE(second.diagnostics.HasError()) << second.diagnostics[0].detail;
    M state;
    ASSERT_FALSE(second.state.Get(state).HasError());
    const std::string id = second.state.Raw().Attribute("id").AsString();
    EXPECT_NE(id, first.state.Raw().Attribute("id").AsString());
    const std::string path = collection + "/" + second.state.Raw().Attribute(path_attr).AsString();
    EXPECT_TRUE(fake_.Get(path).has_value()) << path;
    for (const char* text : {"B", "A", "B"}) {
      M next = state;
      set(next, text);
      auto updated = Update(r, schema, state, next);
      ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
      ASSERT_FALSE(updated.state.Get(state).HasError());
      auto live = fake_.Get(path);
      ASSERT_TRUE(live.has_value());
      EXPECT_EQ((*live)[member], text) << "the change to " << text << " was not applied";
    }
  }
};

}  // namespace storage::testing

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_TEST_SUPPORT_H_
