// The fixture of velmora_instance's tests against the fake platform over
// loopback HTTP, which the instance_*integration_test.cpp units share: the
// resource configured with the area's client view over the fake and a
// clock that only moves when the waits sleep, a planned new instance, and
// the framework's create and update of it with plans and states made from
// models. Its calls are made in instance_test_fixture.cpp, and the reads
// and writes of the instance's model in instance_test_model.cpp, both built
// into the integration tests only.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TEST_FIXTURE_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TEST_FIXTURE_H_

#include <cstdint>
#include <memory>

#include "codegen/generated/resource_instance_api.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_test_model.h"

namespace compute {

class InstanceAgainstFake : public common::testing::AgainstFake {
 protected:
  // velmora_instance's schema and the size unit of its volumes and memory:
  // InstanceSchema and kGiB of test_support.h, which a unit of these tests
  // thus need not include with the instance type's declarations.
  static const tf::schema::Schema& Schema();
  static const std::int64_t kGiB;

  // Metadata options with `http_tokens` as given and the rest unknown.
  static MetadataOptionsValue Options(tf::types::StringValue tokens);

  void SetUp() override;

  // A plan as the framework makes it for a new instance: inputs as given,
  // computed attributes unknown.
  InstanceModel NewPlan();

  tf::resource::CreateResponse Create(const InstanceModel& m);

  // The model a create of NewPlan() stored; a create that fails fails the
  // test.
  InstanceModel Created();

  tf::resource::UpdateResponse Update(const InstanceModel& prior, const InstanceModel& planned);

  std::unique_ptr<tf::resource::Resource> resource_;
};

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TEST_FIXTURE_H_
