// The observability area's hand-written resources, in the order the provider
// lists them (velmora_log_group's is resource_log_group::NewResource).
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_OBSERVABILITY_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_OBSERVABILITY_H_

#include <memory>

#include "framework/resource/resource.h"

namespace observability {

std::unique_ptr<tf::resource::Resource> NewAlarmResource();
std::unique_ptr<tf::resource::Resource> NewDashboardResource();
std::unique_ptr<tf::resource::Resource> NewNotificationChannelResource();

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_OBSERVABILITY_H_
