// The observability area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_OBSERVABILITY_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_OBSERVABILITY_H_

#include <memory>

#include "framework/resource/resource.h"

namespace observability {

std::unique_ptr<tf::resource::Resource> NewLogGroupResource();
std::unique_ptr<tf::resource::Resource> NewAlarmResource();
std::unique_ptr<tf::resource::Resource> NewDashboardResource();
std::unique_ptr<tf::resource::Resource> NewNotificationChannelResource();

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_OBSERVABILITY_H_
