// What the auto scaling resources' integration tests share: the common
// fixture (`common/over_http_test_support.h`: a fake platform, the area's
// client view over it, a clock that only moves when the waits sleep, and the
// framework's calls of a resource with plans and states built from models),
// with the resources configured by the provider's Client as the framework
// hands it. Header-only, so that the area's library does not take it in.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_TEST_SUPPORT_H_

#include <memory>
#include <utility>

#include "codegen/generated/resource_asg_launch_template.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
#include "codegen/generated/resource_asg_lifecycle_hook.h"
#include "codegen/generated/resource_asg_scaling_policy.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"

namespace asg {

// The children a group keys by name, whose `notification_metadata` and
// `config` are JSON texts.
using hookModel = resource_asg_lifecycle_hook::AsgLifecycleHookModel;
using policyModel = resource_asg_scaling_policy::AsgScalingPolicyModel;
// A launch template's version of its own.
using versionModel = resource_asg_launch_template_version::AsgLaunchTemplateVersionModel;

}  // namespace asg

namespace asg::testing {

using common::testing::Json;
using tf::tftypes::Value;

class AsgOverHTTP : public common::testing::AgainstFake {
 protected:
  // `r` configured with the Client over the fake, with its schema.
  Subject Make(std::unique_ptr<tf::resource::Resource> r) const {
    return common::testing::MakeSubject(std::move(r), inner_);
  }
};

// A known launch template `version` block whose every member is null, for a
// test to set some of.
inline resource_asg_launch_template::VersionValue NullVersionBlock() {
  using resource_asg_launch_template::VersionValue;
  tf::types::AttrValues nulls;
  for (const auto& [name, type] : VersionValue::AttributeTypes()) nulls.emplace(name, type.ValueType());
  return resource_asg_launch_template::NewVersionValueMust(VersionValue::AttributeTypes(), nulls);
}

}  // namespace asg::testing

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_TEST_SUPPORT_H_
