// velmora_instance's test fixture against the fake platform
// (instance_test_fixture.h): the resource it makes and the framework's
// calls of it.
#include "internal/resources/compute/instance_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "codegen/generated/resource_instance_resource.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/compute/test_support.h"

namespace compute {

const tf::schema::Schema& InstanceAgainstFake::Schema() { return InstanceSchema(); }
const std::int64_t InstanceAgainstFake::kGiB = compute::kGiB;

MetadataOptionsValue InstanceAgainstFake::Options(tf::types::StringValue tokens) {
  using tf::types::Int64Value;
  using tf::types::StringValue;
  return resource_instance::NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(),
                                                        {{"http_endpoint", StringValue::Unknown()},
                                                         {"http_put_response_hop_limit", Int64Value::Unknown()},
                                                         {"http_tokens", tokens},
                                                         {"instance_metadata_tags", StringValue::Unknown()}});
}

void InstanceAgainstFake::SetUp() {
  AgainstFake::SetUp();
  if (HasFatalFailure()) return;
  resource_ = resource_instance::NewResourceForTest(client_, clock_);
}

InstanceModel InstanceAgainstFake::NewPlan() {
  using tf::types::BoolValue;
  using tf::types::StringValue;
  InstanceModel m = common::testing::NewPlan<InstanceModel>(Schema());
  m.Name = StringValue::Known("web");
  m.ImageId = StringValue::Known("img-ubuntu-24-04-amd64");
  m.InstanceType = StringValue::Known("m1.small");
  m.DesiredState = StringValue::Known("running");
  m.AgentEnabled = BoolValue::Known(true);
  m.SecurityGroupIds = common::testing::Strings({"sg-a"});
  return m;
}

tf::resource::CreateResponse InstanceAgainstFake::Create(const InstanceModel& m) {
  return common::testing::CreateWith(*resource_, Schema(), common::testing::PlanValueOf(Schema(), m));
}

InstanceModel InstanceAgainstFake::Created() {
  auto resp = Create(NewPlan());
  EXPECT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  InstanceModel m;
  EXPECT_FALSE(resp.state.Get(m).HasError());
  return m;
}

tf::resource::UpdateResponse InstanceAgainstFake::Update(const InstanceModel& prior, const InstanceModel& planned) {
  return common::testing::UpdateWith(*resource_, Schema(), common::testing::StateOf(Schema(), prior),
                                     common::testing::PlanValueOf(Schema(), planned));
}

}  // namespace compute
