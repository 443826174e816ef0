// velmora_floating_ip against the fake platform.
#include <gtest/gtest.h>

#include "codegen/generated/resource_floating_ip.h"
#include "codegen/generated/resource_floating_ip_resource.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using resource_floating_ip::FloatingIpModel;

namespace types = tf::types;
using testing::Json;
using types::StringValue;

// The fixture runs the generated floating IP resource with the shared client and clock. Path
// builds the project-scoped address of one floating IP from the model's id, and the tests use that
// same string to find recorded requests, to aim faults and to look into the fake's store.
class FIPOverHTTP : public testing::NetworkOverHTTP {
 protected:
  Subject fip() { return Make(resource_floating_ip::NewResourceForTest(client_, clock_)); }
  std::string Path(const FloatingIpModel& m) const {
    return "/v1/projects/p-one/network/floating-ips/" + m.Id.ValueString();
  }
};

TEST_F(FIPOverHTTP, AllocateTagReleaseWithoutWaits) {
  Subject s = fip();
  FloatingIpModel plan = s.NewPlan<FloatingIpModel>();
  FloatingIpModel got = Stored<FloatingIpModel>(s.Create(plan));
  EXPECT_EQ(got.Region, StringValue::Known("region-1"));
  EXPECT_TRUE(got.Address.ValueString().starts_with("203.0.113."));
  EXPECT_TRUE(got.Tags.IsNull());
  auto post = Sent("POST", "/network/floating-ips");
  ASSERT_EQ(post.size(), 1u);
  // Nothing is set in the plan, so the body is an empty object; the region and address checked
  // above come from the answer.
  EXPECT_EQ(*post[0].JsonBody(), Json::object());
  EXPECT_EQ(post[0].Header("Idempotency-Key").size(), 36u);  // the client's random key

  FloatingIpModel next = got;
  // An empty map is a known value, unlike the null tags stored by the create. The PATCH therefore
  // carries "tags": {}, and the state must keep the empty map rather than turn it back into null.
  next.Tags = types::MapValue::Must(types::StringType(), {});
  auto updated = s.Update(got, next);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  EXPECT_EQ(*Sent("PATCH", Path(got))[0].JsonBody(), Json({{"tags", Json::object()}}));
  FloatingIpModel after;
  ASSERT_FALSE(updated.state.Get(after).HasError());
  EXPECT_EQ(after.Tags, next.Tags);

  // An answer without projectId keeps the model's project.
  Json object = *fake_.Get(Path(got));
  object.erase("projectId");
  fake_.Put(Path(got), object);
  FloatingIpModel read;
  ASSERT_FALSE(s.Read(after).state.Get(read).HasError());
  EXPECT_EQ(read.ProjectId, StringValue::Known("p-one"));

  // A 404 counts as released, just like 200 and 204, so deleting an address that has already gone
  // succeeds.
  for (int status : {200, 204, 404}) {
    fake_.ClearFaults();
    fake_.AddFault({.method = "DELETE", .path_prefix = Path(got), .status = status,
                    .body = status == 404 ? R"({"code":"NOT_FOUND"})" : ""});
    EXPECT_FALSE(s.Delete(after).diagnostics.HasError()) << status;
  }
  fake_.ClearFaults();
  fake_.AddFault({.method = "DELETE", .path_prefix = Path(got), .status = 409, .body = R"({"code":"ASSOCIATED"})"});
  auto refused = s.Delete(after);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Release floating IP");
  EXPECT_EQ(refused.diagnostics[0].detail, R"(http 409: {"code":"ASSOCIATED"})");
  fake_.ClearFaults();
  EXPECT_FALSE(s.Delete(after).diagnostics.HasError());
  // Since a 404 would also pass as a release, the fake's own store is checked to show that the
  // address is gone.
  EXPECT_FALSE(fake_.Get(Path(got)).has_value());
}

TEST_F(FIPOverHTTP, RefusedAllocationsStoreNothing) {
  for (int status : {422, 429, 507}) {
    SCOPED_TRACE(status);
    // Drops the previous round's fault, so that each status is answered by its own.
    fake_.ClearFaults();
    fake_.AddFault({.method = "POST", .path_prefix = "/v1/projects/p-one/network/floating-ips", .status = status,
                    .body = R"({"code":"NO"})"});
    Subject s = fip();
    auto resp = s.Create(s.NewPlan<FloatingIpModel>());
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Allocate floating IP");
    EXPECT_EQ(resp.diagnostics[0].detail, "http " + std::to_string(status) + R"(: {"code":"NO"})");
    // A null state leaves no address tracked after a refusal.
    EXPECT_TRUE(resp.state.IsNull());
  }
}

}  // namespace
}  // namespace network
