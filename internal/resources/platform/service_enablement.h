// velmora_service_enablement: the install-wide switch of one managed
// service, a generated unit (its description's write:) whose hooks these
// are. The read (its description's) and the write name the service by its
// key.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_

#include "api/gen/tenancy.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_service_enablement.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace platform {

using serviceEnablementModel = resource_service_enablement::ServiceEnablementModel;

// Whether destroying the resource switches the service back on: only a
// disabled service that is available and switchable.
bool serviceNeedsSwitchOn(const gen::ServiceState& state);

// Destroy: the service switched back on where serviceNeedsSwitchOn holds,
// by the PATCH its description's write sends (under the client's random
// idempotency key); only a refusal of it matters.
void switchServiceBackOn(const common::frameTools& t, const base::Context& ctx, serviceEnablementModel& model,
                         tf::diag::Diagnostics& diags);

// The import (the frame's Import): the service's key, also the id; an empty
// one refused.
void importServiceEnablement(const base::Context&, const tf::resource::ImportStateRequest& req,
                             tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_SERVICE_ENABLEMENT_H_
