// The hooks of velmora_instance_type, whose resource is the generated unit
// (resource_instance_type::NewResource): the steps no form of the
// description says.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TYPE_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TYPE_H_

#include "api/gen/hosts.api.gen.h"
#include "api/gen/hosts.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_instance_type.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace compute {

// The area's idempotency keys are made of the core's inputs.
using common::IdempotencyInputs;
using instanceTypeModel = resource_instance_type::InstanceTypeModel;

// The create under the description's key, read back by the entry's name; a
// 201 whose body cannot be read even when asked for again still made the
// entry, which the read by its name then gives.
common::CreatedObject<gen::InstanceType> createInstanceType(const common::frameTools& t, const base::Context& ctx,
                                                            instanceTypeModel& m, tf::diag::Diagnostics& diags);
// The catalogue answers a removal with the removed entry: any other answer
// but a 404 left it in place.
base::Result<gen::RemoveInstanceTypeResponse> removeInstanceType(const common::frameTools& t,
                                                                 const base::Context& ctx, const instanceTypeModel& m);
// No call changes an entry: an update only reads it again.
base::Result<gen::GetInstanceTypeResponse> rereadInstanceType(const common::frameTools& t, const base::Context& ctx,
                                                              const instanceTypeModel& plan,
                                                              const instanceTypeModel& prior,
                                                              tf::diag::Diagnostics& diags);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TYPE_H_
