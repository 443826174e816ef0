// velmora_admin_meta_fip_pool's reads, updates and deletes against the
// fake platform's admin paths: the region's list, the state each sets, and
// a caller who is no administrator.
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

TEST_F(MetaPoolOverHTTP, ReadsListTheStatesRegionAndUpdatesAndDeletesSetTheState) {
  Subject s = Make(resource_admin_meta_fip_pool::NewResourceForTest(client_, clock_));
  metaFipPoolModel pool = Stored<metaFipPoolModel>(s.Create(Plan(s, "198.51.100.0/22")));
  fake_.ClearRequests();
  metaFipPoolModel read;
  ASSERT_FALSE(s.Read(pool).state.Get(read).HasError());
  EXPECT_EQ(read.Id, pool.Id);
  auto listed = Sent("GET", kPools);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].query, "region=region-1");

  // Another region's list does not hold it; an import (no region) lists all.
  metaFipPoolModel elsewhere = pool;
  elsewhere.Region = StringValue::Known("region-2");
  EXPECT_TRUE(s.Read(elsewhere).state.Raw().IsNull());
  metaFipPoolModel imported;
  imported.Id = pool.Id;
  metaFipPoolModel found;
  ASSERT_FALSE(s.Read(imported).state.Get(found).HasError());
  EXPECT_EQ(found.Cidr, StringValue::Known("198.51.100.0/22"));
  listed = Sent("GET", kPools);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed.back().query, "");

  // Update: exactly "draining" drains; anything else activates.
  struct Case {
    StringValue planned;
    const char* sent;
  };
  for (const Case& c : {Case{StringValue::Known("draining"), "draining"}, Case{StringValue::Known("active"), "active"},
                        Case{StringValue(), "active"}, Case{StringValue::Unknown(), "active"}}) {
    metaFipPoolModel planned = pool;
    planned.State = c.planned;
    fake_.ClearRequests();
    auto updated = s.Update(pool, planned);
    ASSERT_FALSE(updated.diagnostics.HasError());
    auto patch = Sent("PATCH", "/" + pool.Id.ValueString());
    ASSERT_EQ(patch.size(), 1u);
    EXPECT_EQ(*patch[0].JsonBody(), Json({{"state", c.sent}}));
    metaFipPoolModel after;
    ASSERT_FALSE(updated.state.Get(after).HasError());
    EXPECT_EQ(after.State, StringValue::Known(c.sent));
  }

  // Destroy drains and leaves the pool on the platform.
  ASSERT_FALSE(s.Delete(pool).diagnostics.HasError());
  auto kept = fake_.Get(kPools + std::string("/") + pool.Id.ValueString());
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ((*kept)["state"], "draining");
  fake_.AddFault({.method = "PATCH", .path_prefix = kPools, .status = 404});
  EXPECT_FALSE(s.Delete(pool).diagnostics.HasError());
  fake_.AddFault({.method = "PATCH", .path_prefix = kPools, .status = 409, .body = "carved"});
  auto refused = s.Delete(pool);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Drain meta FIP pool");
  EXPECT_EQ(refused.diagnostics[0].detail, "http 409: carved");

  // A caller who is no administrator keeps the state and learns why.
  Control("network/admin", {{"admin", false}});
  auto forbidden = s.Read(pool);
  ASSERT_TRUE(forbidden.diagnostics.HasError());
  EXPECT_EQ(forbidden.diagnostics[0].summary, "Read meta FIP pool");
  EXPECT_TRUE(forbidden.diagnostics[0].detail.starts_with("http 403: ")) << forbidden.diagnostics[0].detail;
}

}  // namespace
}  // namespace network
