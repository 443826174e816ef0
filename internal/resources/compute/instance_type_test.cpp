#include "internal/resources/compute/instance_type.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "internal/resources/compute/compute.h"
#include "internal/resources/compute/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace compute {
namespace {

namespace types = tf::types;
using resource_instance_type::InstanceTypeModel;

types::MapValue Tags(std::map<std::string, std::string> entries) {
  std::map<std::string, types::AnyValue> values;
  for (auto& [k, v] : entries) values.emplace(k, types::StringValue::Known(v));
  return types::MapValue::Must(types::StringType(), std::move(values));
}

// A planned entry with the five required inputs and the rest left open.
InstanceTypeModel Planned() { return PlannedInstanceType("m1.large"); }

TEST(InstanceTypeIdempotency, ListsTheIdentityFirstThenEveryOtherInput) {
  const IdempotencyInputs in = instanceTypeIdempotency(Planned());
  EXPECT_EQ(in.scope, "velmora_instance_type/m1.large");
  EXPECT_EQ(in.fingerprint, "m1.large|2|4294967296|amd64|libvirt-kvm|0||0|0|||0|");
  EXPECT_THAT(in.fingerprint, ::testing::StartsWith("m1.large|2|4294967296|amd64|libvirt-kvm|"));
}

TEST(InstanceTypeIdempotency, EveryInputTheCreateSendsChangesTheKey) {
  const auto key = [](const InstanceTypeModel& m) {
    const IdempotencyInputs in = instanceTypeIdempotency(m);
    return velmoraclient::DeterministicKey(in.scope, in.fingerprint);
  };
  const std::string base = key(Planned());
  EXPECT_EQ(key(Planned()), base);
  const std::vector<std::pair<std::string, std::function<void(InstanceTypeModel&)>>> changes = {
      {"name", [](auto& m) { m.Name = types::StringValue::Known("m1.xlarge"); }},
      {"vcpus", [](auto& m) { m.Vcpus = types::Int64Value::Known(4); }},
      {"memory_bytes", [](auto& m) { m.MemoryBytes = types::Int64Value::Known(1); }},
      {"architecture", [](auto& m) { m.Architecture = types::StringValue::Known("arm64"); }},
      {"hypervisor_driver", [](auto& m) { m.HypervisorDriver = types::StringValue::Known("fake"); }},
      {"default_root_volume_bytes", [](auto& m) { m.DefaultRootVolumeBytes = types::Int64Value::Known(10); }},
      {"description", [](auto& m) { m.Description = types::StringValue::Known("d"); }},
      {"disk_iops", [](auto& m) { m.DiskIops = types::Int64Value::Known(100); }},
      {"disk_throughput_mbps", [](auto& m) { m.DiskThroughputMbps = types::Int64Value::Known(100); }},
      {"display_name", [](auto& m) { m.DisplayName = types::StringValue::Known("Large"); }},
      {"network_performance", [](auto& m) { m.NetworkPerformance = types::StringValue::Known("fast"); }},
      {"network_throughput_mbps", [](auto& m) { m.NetworkThroughputMbps = types::Int64Value::Known(10); }},
      {"tags", [](auto& m) { m.Tags = Tags({{"team", "a"}}); }},
      {"empty tags", [](auto& m) { m.Tags = Tags({}); }},
  };
  for (const auto& [name, change] : changes) {
    InstanceTypeModel m = Planned();
    change(m);
    EXPECT_NE(key(m), base) << name;
  }
}

TEST(InstanceTypeIdempotency, TagsAreWrittenInKeyOrderAndQuoted) {
  InstanceTypeModel m = Planned();
  m.Tags = Tags({{"b", "2"}, {"a", "1|x"}});
  EXPECT_THAT(instanceTypeIdempotency(m).fingerprint, ::testing::EndsWith(R"(|{"a":"1|x","b":"2"})"));
}

TEST(InstanceTypeSync, AbsentOptionalsAreNullAndTagsKeepTheirShape) {
  gen::InstanceType it;
  it.Id = "itype-1";
  it.Name = "m1.large";
  it.Vcpus = 2;
  it.MemoryBytes = 4;
  it.Architecture = "amd64";
  it.HypervisorDriver = "kvm";
  it.DiskIops = 0;
  InstanceTypeModel m = Planned();
  tf::diag::Diagnostics diags;
  syncInstanceTypeState(base::Context::Background(), m, it, diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(m.Id, types::StringValue::Known("itype-1"));
  EXPECT_TRUE(m.DisplayName.IsNull());
  EXPECT_TRUE(m.DiskThroughputMbps.IsNull());
  EXPECT_EQ(m.DiskIops, types::Int64Value::Known(0));
  EXPECT_TRUE(m.Tags.IsNull());

  it.Tags = gen::Tags::Empty();
  syncInstanceTypeState(base::Context::Background(), m, it, diags);
  EXPECT_FALSE(m.Tags.IsNull());
  EXPECT_TRUE(m.Tags.Elements().empty());
}

TEST(InstanceTypeSchema, ValidatesTheNameAndTheCounts) {
  auto r = NewInstanceTypeResource();
  tf::resource::SchemaResponse schema;
  r->Schema(base::Context::Background(), {}, schema);
  ASSERT_TRUE(schema.schema.Validate());
  const auto refused = [&](const std::string& attribute, tf::tftypes::Value value) {
    tf::validator::Response resp;
    for (const auto& v : schema.schema.attributes.at(attribute).options.validators) {
      v->Validate(base::Context::Background(),
                  {.path = tf::tftypes::AttributePath().WithAttributeName(attribute), .config_value = value}, resp);
    }
    return resp.diagnostics.HasError();
  };
  using tf::tftypes::Value;
  struct Case {
    std::string attribute;
    Value value;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"name", Value::String("m1.large"), false},   {"name", Value::String("M1.large"), true},
      {"name", Value::String("m1"), true},          {"name", Value::String("m1.large.x"), true},
      {"name", Value::String("1m.large"), true},    {"vcpus", Value::Number(tf::tftypes::Number::FromInt64(0)), true},
      {"vcpus", Value::Number(tf::tftypes::Number::FromInt64(1)), false},
      {"memory_bytes", Value::Number(tf::tftypes::Number::FromInt64(0)), true},
      {"disk_iops", Value::Number(tf::tftypes::Number::FromInt64(0)), true},
  };
  for (const Case& c : cases) EXPECT_EQ(refused(c.attribute, c.value), c.refused) << c.attribute << " " << c.value.ToDebugString();
}

}  // namespace
}  // namespace compute
