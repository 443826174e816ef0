// The fixture of the catalogue resources' tests against the fake platform
// over loopback HTTP (velmora_instance_type, velmora_key_pair and
// velmora_ssh_ca), which catalog_integration_test.cpp,
// instance_type_integration_test.cpp, key_pair_integration_test.cpp and
// ssh_ca_integration_test.cpp use: the resources configured with the
// provider's Client, the body and key of a create's POST, and a planned
// instance type. Its calls are made in catalog_test_fixture.cpp, and the
// reads and writes of the resources' models in catalog_test_model.cpp,
// both built into the integration tests only.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_CATALOG_TEST_FIXTURE_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_CATALOG_TEST_FIXTURE_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "codegen/generated/resource_instance_type.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/compute/catalog_test_model.h"

namespace compute {

// The resources configured with the provider's Client, in the default
// project "p-1" unless given another.
class CatalogOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  common::testing::TestClientOptions ClientOptions() const override {
    return {.project = "", .retry_max = std::nullopt, .version = "0.0.1"};
  }
  Configured Make(std::unique_ptr<tf::resource::Resource> r, std::string default_project = "p-1") {
    return MakeWithProject(std::move(r), std::move(default_project));
  }

  // The body and Idempotency-Key of the only POST to `path`.
  std::pair<nlohmann::json, std::string> OnlyPost(const std::string& path);

  // A planned velmora_instance_type named `name`: PlannedInstanceType of
  // test_support.h, which a unit of these tests thus need not include with
  // the instance's declarations.
  static resource_instance_type::InstanceTypeModel PlannedInstanceType(std::string name);
};

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_CATALOG_TEST_FIXTURE_H_
