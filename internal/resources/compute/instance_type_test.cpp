#include "internal/resources/compute/instance_type.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/resource_instance_type_api.h"
#include "codegen/generated/resource_instance_type_resource.h"
#include "codegen/generated/resource_key_pair_resource.h"
#include "codegen/generated/resource_ssh_ca_resource.h"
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
  const IdempotencyInputs in = resource_instance_type::CreateKey(Planned());
  EXPECT_EQ(in.scope, "velmora_instance_type/m1.large");
  // The five named inputs alone while nothing else is set.
  EXPECT_EQ(in.fingerprint, "m1.large|2|4294967296|amd64|libvirt-kvm");
  InstanceTypeModel m = Planned();
  m.DiskIops = types::Int64Value::Known(100);
  m.Description = types::StringValue::Known("");
  EXPECT_EQ(resource_instance_type::CreateKey(m).fingerprint, "m1.large|2|4294967296|amd64|libvirt-kvm|description=|disk_iops=100");
}

TEST(InstanceTypeIdempotency, EveryInputTheCreateSendsChangesTheKey) {
  const auto key = [](const InstanceTypeModel& m) {
    const IdempotencyInputs in = resource_instance_type::CreateKey(m);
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
  EXPECT_THAT(resource_instance_type::CreateKey(m).fingerprint, ::testing::EndsWith(R"(|tags={"a":"1|x","b":"2"})"));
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
  resource_instance_type::Sync(m, it, diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(m.Id, types::StringValue::Known("itype-1"));
  EXPECT_TRUE(m.DisplayName.IsNull());
  EXPECT_TRUE(m.DiskThroughputMbps.IsNull());
  EXPECT_EQ(m.DiskIops, types::Int64Value::Known(0));
  EXPECT_TRUE(m.Tags.IsNull());

  it.Tags = gen::Tags::Empty();
  resource_instance_type::Sync(m, it, diags);
  EXPECT_FALSE(m.Tags.IsNull());
  EXPECT_TRUE(m.Tags.Elements().empty());
}

// The plan-time refusals of the catalogue resources' validators.
TEST(CatalogSchemas, RefuseBadValuesAtPlanTime) {
  using tf::tftypes::Value;
  const auto number = [](std::int64_t n) { return Value::Number(tf::tftypes::Number::FromInt64(n)); };
  const auto tags = [](int n) {
    std::map<std::string, Value> entries;
    for (int i = 0; i < n; ++i) entries.emplace("k" + std::to_string(i), Value::String("v"));
    return Value::Map(tf::tftypes::Type::String(), std::move(entries));
  };
  const std::map<std::string, tf::schema::Schema> schemas = [] {
    std::map<std::string, tf::schema::Schema> out;
    using Factory = std::unique_ptr<tf::resource::Resource> (*)();
    const std::vector<std::pair<std::string, Factory>> resources = {
        {"instance_type", &resource_instance_type::NewResource},
        {"key_pair", &resource_key_pair::NewResource},
        {"ssh_ca", &resource_ssh_ca::NewResource}};
    for (const auto& [name, make] : resources) {
      tf::resource::SchemaResponse resp;
      make()->Schema(base::Context::Background(), {}, resp);
      EXPECT_TRUE(resp.schema.Validate()) << name;
      out.emplace(name, std::move(resp.schema));
    }
    return out;
  }();
  const auto refused = [&](const std::string& resource, const std::string& attribute, const Value& value) {
    tf::validator::Response resp;
    for (const auto& v : schemas.at(resource).attributes.at(attribute).options.validators) {
      v->Validate(base::Context::Background(),
                  {.path = tf::tftypes::AttributePath().WithAttributeName(attribute), .config_value = value}, resp);
    }
    return resp.diagnostics.HasError();
  };
  struct Case {
    std::string resource;
    std::string attribute;
    Value value;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"instance_type", "name", Value::String("m1.large"), false},
      {"instance_type", "name", Value::String("M1.large"), true},
      {"instance_type", "name", Value::String("m1"), true},
      {"instance_type", "name", Value::String("m1.large.x"), true},
      {"instance_type", "name", Value::String("1m.large"), true},
      {"instance_type", "vcpus", number(0), true},
      {"instance_type", "vcpus", number(1), false},
      {"instance_type", "memory_bytes", number(0), true},
      {"instance_type", "disk_iops", number(0), true},
      {"instance_type", "tags", tags(50), false},
      {"instance_type", "tags", tags(51), true},
      {"key_pair", "tags", tags(51), true},
      {"key_pair", "project_id", Value::String("p-1"), false},
      {"key_pair", "project_id", Value::String("project-1"), true},
      {"ssh_ca", "rotation_grace_window_seconds", number(0), false},
      {"ssh_ca", "host_cert_max_validity_seconds", number(0), true},
      {"ssh_ca", "user_cert_default_validity_seconds", number(0), true},
      {"ssh_ca", "user_cert_max_validity_seconds", number(0), true},
      {"ssh_ca", "user_cert_max_validity_seconds", number(1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refused(c.resource, c.attribute, c.value), c.refused)
        << c.resource << "." << c.attribute << " " << c.value.ToDebugString();
  }
}

}  // namespace
}  // namespace compute
