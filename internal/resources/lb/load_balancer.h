// velmora_load_balancer: a load balancer of a project. Create does not wait
// for it to become active; security_group_ids changes in place (PATCH),
// every other input replaces it; Delete does not wait either; ImportState
// takes "<project_id>/<id>" (or "<id>" with a default project).
//
// The steps below are declared for tests; none keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_LOAD_BALANCER_H_
#define VELMORA_INTERNAL_RESOURCES_LB_LOAD_BALANCER_H_

#include <memory>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_load_balancer.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace lb {

using resource_load_balancer::LoadBalancerModel;

// Copies the platform's load balancer into `model`. A configured "" of
// description or display_name that the answer leaves out stays; the two
// lists keep the model's order while they hold the same members.
tf::diag::Diagnostics syncLBState(const base::Context& ctx, LoadBalancerModel& model, const gen::LoadBalancer& lb);

// Create: scope "velmora_load_balancer/<project>/<name>", fingerprint
// name|vpc_id|scheme, then the other replacement-forcing inputs the create
// sends (description, display_name, region, type, subnet_ids) when set.
common::IdempotencyInputs loadBalancerCreateIdempotency(const LoadBalancerModel& plan);

// A configured velmora_load_balancer; for tests.
std::unique_ptr<tf::resource::Resource> NewLoadBalancerResourceForTest(std::shared_ptr<const common::clientAPI> client);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_LOAD_BALANCER_H_
