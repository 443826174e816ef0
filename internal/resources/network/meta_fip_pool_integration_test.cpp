// velmora_admin_meta_fip_pool against the fake platform's admin paths.
#include <gtest/gtest.h>

#include <string>

#include "internal/resources/network/meta_fip_pool.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using testing::Json;
using tf::types::Int64Value;
using tf::types::StringValue;

class MetaPoolOverHTTP : public testing::NetworkOverHTTP {
 protected:
  metaFipPoolModel Plan(const Subject& s, const char* cidr) {
    metaFipPoolModel m = s.NewPlan<metaFipPoolModel>();
    m.Cidr = StringValue::Known(cidr);
    return m;
  }
  static constexpr const char* kPools = "/v1/admin/network/meta-fip-pools";
};

TEST_F(MetaPoolOverHTTP, CreateSendsOnlyWhatIsKnownAndSetsAPlannedState) {
  Subject s = Make(NewMetaFipPoolResourceForTest(client_));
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
  auto patch = Sent("PATCH", kPools + std::string("/") + drained.ID.ValueString());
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

TEST_F(MetaPoolOverHTTP, ReadsListTheStatesRegionAndUpdatesAndDeletesSetTheState) {
  Subject s = Make(NewMetaFipPoolResourceForTest(client_));
  metaFipPoolModel pool = Stored<metaFipPoolModel>(s.Create(Plan(s, "198.51.100.0/22")));
  fake_.ClearRequests();
  metaFipPoolModel read;
  ASSERT_FALSE(s.Read(pool).state.Get(read).HasError());
  EXPECT_EQ(read.ID, pool.ID);
  auto listed = Sent("GET", kPools);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].query, "region=region-1");

  // Another region's list does not hold it; an import (no region) lists all.
  metaFipPoolModel elsewhere = pool;
  elsewhere.Region = StringValue::Known("region-2");
  EXPECT_TRUE(s.Read(elsewhere).state.Raw().IsNull());
  metaFipPoolModel imported;
  imported.ID = pool.ID;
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
    auto patch = Sent("PATCH", "/" + pool.ID.ValueString());
    ASSERT_EQ(patch.size(), 1u);
    EXPECT_EQ(*patch[0].JsonBody(), Json({{"state", c.sent}}));
    metaFipPoolModel after;
    ASSERT_FALSE(updated.state.Get(after).HasError());
    EXPECT_EQ(after.State, StringValue::Known(c.sent));
  }

  // Destroy drains and leaves the pool on the platform.
  ASSERT_FALSE(s.Delete(pool).diagnostics.HasError());
  auto kept = fake_.Get(kPools + std::string("/") + pool.ID.ValueString());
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
