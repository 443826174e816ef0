// velmora_instance_type against the fake platform over loopback HTTP: the
// body and idempotency key of a create.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "codegen/generated/resource_instance_type_api.h"
#include "codegen/generated/resource_instance_type_resource.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/compute/catalog_test_fixture.h"
#include "internal/resources/compute/instance_type.h"
#include "internal/velmoraclient/idempotency.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using nlohmann::json;

TEST_F(CatalogOverHTTP, InstanceTypeCreateSendsTheKnownInputsUnderItsKey) {
  struct Case {
    std::string name;
    void (*change)(resource_instance_type::InstanceTypeModel&);
    json want;
  };
  const std::vector<Case> cases = {
      {"only.required", [](auto&) {},
       json::parse(R"({"architecture":"amd64","hypervisorDriver":"libvirt-kvm","memoryBytes":4294967296,
                       "name":"only.required","vcpus":2})")},
      {"with.limits",
       [](auto& m) {
         m.DiskIops = types::Int64Value::Known(500);
         m.DisplayName = types::StringValue::Known("");
         m.Tags = types::MapValue::Must(types::StringType(), {});
       },
       json::parse(R"({"architecture":"amd64","diskIops":500,"displayName":"","hypervisorDriver":"libvirt-kvm",
                       "memoryBytes":4294967296,"name":"with.limits","tags":{},"vcpus":2})")},
  };
  auto c = Make(resource_instance_type::NewResource());
  for (const Case& tc : cases) {
    auto m = PlannedInstanceType(tc.name);
    tc.change(m);
    resource::CreateResponse resp = Create(c, m);
    ASSERT_FALSE(resp.diagnostics.HasError()) << tc.name << ": " << resp.diagnostics[0].detail;
    auto [body, key] = OnlyPost("/v1/compute/instance-types");
    EXPECT_EQ(body, tc.want) << tc.name;
    const IdempotencyInputs in = resource_instance_type::CreateKey(m);
    EXPECT_EQ(key, velmoraclient::DeterministicKey(in.scope, in.fingerprint)) << tc.name;
    resource_instance_type::InstanceTypeModel state;
    ASSERT_FALSE(resp.state.Get(state).HasError());
    EXPECT_FALSE(state.Id.IsUnknown()) << tc.name;
    EXPECT_FALSE(state.Description.IsUnknown()) << tc.name;
    fake_.ClearRequests();
  }
}

}  // namespace
}  // namespace compute
