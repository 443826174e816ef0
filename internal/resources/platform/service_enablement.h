// velmora_service_enablement: the install-wide switch of one managed
// service. The constructor is in platform.h; these are the steps tests look
// at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_

#include "api/gen/tenancy.gen.h"
#include "codegen/generated/resource_service_enablement.h"
#include "framework/types/primitive.h"

namespace platform {

using serviceEnablementModel = resource_service_enablement::ServiceEnablementModel;

// Copies a service's state into `model`; an absent reason is "".
void syncServiceState(serviceEnablementModel& model, const gen::ServiceState& state);

// Whether destroying the resource switches the service back on: only a
// disabled service that is available and switchable.
bool serviceNeedsSwitchOn(const gen::ServiceState& state);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_
