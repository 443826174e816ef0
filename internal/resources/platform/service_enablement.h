// velmora_service_enablement: the install-wide switch of one managed
// service. The constructor is in platform.h; these are the steps tests look
// at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_

#include <tuple>

#include "api/gen/tenancy.gen.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace platform {

struct serviceEnablementModel {
  tf::types::StringValue ID;
  tf::types::StringValue Key;
  tf::types::BoolValue Enabled;
  tf::types::BoolValue Available;
  tf::types::BoolValue Switchable;
  tf::types::StringValue Summary;
  tf::types::StringValue Reason;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &serviceEnablementModel::ID},
      tf::types::Field{"key", &serviceEnablementModel::Key},
      tf::types::Field{"enabled", &serviceEnablementModel::Enabled},
      tf::types::Field{"available", &serviceEnablementModel::Available},
      tf::types::Field{"switchable", &serviceEnablementModel::Switchable},
      tf::types::Field{"summary", &serviceEnablementModel::Summary},
      tf::types::Field{"reason", &serviceEnablementModel::Reason}};
};

// Copies a service's state into `model`; an absent reason is "".
void syncServiceState(serviceEnablementModel& model, const gen::ServiceState& state);

// Whether destroying the resource switches the service back on: only a
// disabled service that is available and switchable.
bool serviceNeedsSwitchOn(const gen::ServiceState& state);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_
