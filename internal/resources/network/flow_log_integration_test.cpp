// velmora_flow_log against the fake platform: what its create sends and
// stores, refused answers, and reads that find the object changed or gone.
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_flow_log.h"
#include "codegen/generated/resource_flow_log_resource.h"
#include "internal/resources/network/flow_log_test_model.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using flowLogModel = resource_flow_log::FlowLogModel;

using testing::Json;
using tf::types::StringValue;

using FlowLogOverHTTP = testing::NetworkWithSubnet;

TEST_F(FlowLogOverHTTP, CreateSendsThePlannedScopeAndStoresTheAnswerAtOnce) {
  Subject s = Make(resource_flow_log::NewResourceForTest(client_, clock_));
  flowLogModel plan = s.NewPlan<flowLogModel>();
  plan.ResourceType = StringValue::Known("subnet");
  plan.ResourceId = StringValue::Known(subnet_id_);
  plan.LogGroupId = StringValue::Known("lg-audit");
  plan.TrafficType = StringValue::Known("reject");  // the schema's default
  auto created = s.Create(plan);
  flowLogModel got = Stored<flowLogModel>(created);
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  EXPECT_EQ(got.VpcId, StringValue::Known(vpc_id_)) << "derived from the subnet";
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  auto post = Sent("POST", "/network/flow-logs");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_EQ(*post[0].JsonBody(), Json({{"logGroupId", "lg-audit"},
                                       {"resourceId", subnet_id_},
                                       {"resourceType", "subnet"},
                                       {"trafficType", "reject"}}));
  EXPECT_TRUE(Sent("GET", "/network/flow-logs/" + got.Id.ValueString()).empty()) << "no wait after the create";

  // What this version of the platform refuses comes back as the answer.
  flowLogModel all = plan;
  all.TrafficType = StringValue::Known("all");
  auto refused = s.Create(all);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Create flow log");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 400: ")) << refused.diagnostics[0].detail;
  EXPECT_TRUE(refused.state.Raw().IsNull());

  // A flow log in a 201 is no accepted create.
  const std::string body = Json({{"id", "fl-x"}, {"projectId", "p-one"}, {"resourceType", "vpc"}}).dump();
  fake_.AddFault({.method = "POST", .path_prefix = "/v1/projects/p-one/network/flow-logs", .status = 201,
                  .body = body});
  auto created201 = s.Create(plan);
  ASSERT_TRUE(created201.diagnostics.HasError());
  EXPECT_EQ(created201.diagnostics[0].detail, "http 201: " + body);

  // A VPC's flow log without a vpcId in the answer stores vpc_id null.
  fake_.Put("/v1/projects/p-one/network/flow-logs/" + got.Id.ValueString(),
            Json({{"id", got.Id.ValueString()}, {"projectId", "p-one"}, {"resourceType", "subnet"},
                  {"resourceId", subnet_id_}, {"trafficType", "reject"}, {"logGroupId", "lg-audit"},
                  {"state", "active"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"updatedAt", "2026-01-01T00:00:00Z"}}));
  flowLogModel reread;
  ASSERT_FALSE(s.Read(got).state.Get(reread).HasError());
  EXPECT_TRUE(reread.VpcId.IsNull());
  fake_.Delete("/v1/projects/p-one/network/flow-logs/" + got.Id.ValueString());
  auto gone = s.Read(got);
  EXPECT_FALSE(gone.diagnostics.HasError());
  EXPECT_TRUE(gone.state.Raw().IsNull());
}

}  // namespace
}  // namespace network
