// velmora_admin_meta_fip_pool's create against the fake platform's admin
// paths: what it sends, the PATCH that sets a planned state, and refusals.
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_admin_meta_fip_pool_resource.h"
#include "internal/resources/network/meta_fip_pool.h"
#include "internal/resources/network/meta_fip_pool_test_fixture.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using testing::Json;
using testing::MetaPoolOverHTTP;
using tf::types::Int64Value;
using tf::types::StringValue;

TEST_F(MetaPoolOverHTTP, CreateSendsOnlyWhatIsKnownAndSetsAPlannedState) {
  Subject s = Make(resource_admin_meta_fip_pool::NewResourceForTest(client_, clock_));
  auto created = s.Create(Plan(s, "198.51.100.0/22"));
  metaFipPoolModel got = Stored<metaFipPoolModel>(created);
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  EXPECT_EQ(*Sent("POST", kPools)[0].JsonBody(), Json({{"cidr", "198.51.100.0/22"}}));
  EXPECT_EQ(got.Region, StringValue::Known("region-1"));
  EXPECT_EQ(got.CarvePrefix, Int64Value::Known(24));
  EXPECT_EQ(got.State, StringValue::Known("active"));
  EXPECT_TRUE(Sent("PATCH", kPools).empty());

  // The create cannot ask for "draining": the PATCH that follows does, so
  // that the state is what was planned.
  metaFipPoolModel draining = Plan(s, "198.51.104.0/22");
  draining.Region = StringValue::Known("region-2");
  draining.CarvePrefix = Int64Value::Known(26);
  draining.State = StringValue::Known("draining");
  fake_.ClearRequests();
  metaFipPoolModel drained = Stored<metaFipPoolModel>(s.Create(draining));
  EXPECT_EQ(drained.State, StringValue::Known("draining"));
  EXPECT_EQ(*Sent("POST", kPools)[0].JsonBody(),
            Json({{"cidr", "198.51.104.0/22"}, {"region", "region-2"}, {"carvePrefix", 26}}));
  auto patch = Sent("PATCH", kPools + std::string("/") + drained.Id.ValueString());
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_EQ(*patch[0].JsonBody(), Json({{"state", "draining"}}));

  // A PATCH that fails keeps the new pool tracked, with the error.
  metaFipPoolModel third = Plan(s, "198.51.108.0/22");
  third.State = StringValue::Known("draining");
  fake_.AddFault({.method = "PATCH", .path_prefix = kPools, .status = 500, .body = "down"});
  auto failed = s.Create(third);
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].summary, "Create meta FIP pool");
  EXPECT_EQ(failed.diagnostics[0].detail, "http 500: down");
  metaFipPoolModel tracked;
  ASSERT_FALSE(failed.state.Get(tracked).HasError());
  EXPECT_EQ(tracked.State, StringValue::Known("active"));
  EXPECT_TRUE(failed.state.Raw().IsWhollyKnown());

  // An overlapping supply is the platform's to refuse.
  auto overlap = s.Create(Plan(s, "198.51.101.0/24"));
  ASSERT_TRUE(overlap.diagnostics.HasError());
  EXPECT_TRUE(overlap.diagnostics[0].detail.starts_with("http 409: ")) << overlap.diagnostics[0].detail;
}

}  // namespace
}  // namespace network
