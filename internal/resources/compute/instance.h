// The hooks of velmora_instance, one compute instance of a project, whose
// resource is the generated unit (resource_instance::NewResource):
//
// Create launches the instance and blocks until it reaches the wanted power
// state; Read mirrors the platform's view into state; Update applies the
// in-place changes; Delete terminates it and blocks until it is gone;
// ImportState adopts an existing instance by "<project_id>/<id>" (or "<id>"
// with a default project).
//
// Its waits for a power state read at once, then every kInstanceWaitInterval
// for at most kInstanceWaitTimeout (as its description's wait until it is
// gone), and end with the context's error when the operation is cancelled.
// None of the functions below keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_H_

#include <chrono>
#include <optional>

#include "api/gen/compute.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_instance.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/resource_frame.h"

namespace compute {

using InstanceModel = resource_instance::InstanceModel;
using MetadataOptionsValue = resource_instance::MetadataOptionsValue;

inline constexpr std::chrono::seconds kInstanceWaitTimeout{120};
inline constexpr std::chrono::seconds kInstanceWaitInterval{1};

// syncInstanceState as the frame's copy of an answer to a read or a write.
void syncInstanceAnswer(InstanceModel& model, const gen::Instance& instance, common::AnswerTo to,
                        tf::diag::Diagnostics& diags);
// The launch, its wait and the steps after it; the instance stays in the
// state once it exists, whatever fails later.
void createInstance(const common::frameTools& t, const base::Context& ctx, InstanceModel& plan,
                    tf::tfsdk::State& state, tf::diag::Diagnostics& diags);
// The in-place changes before the update's PATCH, one call after another;
// an error ends them, nothing done before undone.
void beforeInstanceUpdate(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                          const InstanceModel& prior, tf::diag::Diagnostics& diags);
// After the instance's copy (a read's, an update's, a create's), the
// values of its other objects: the security groups of its primary network
// interface (the same members in another order keep the model's) and the
// size of its root volume, each read while the model holds that object's
// id. A 404 leaves the model as it is; any other failure adds the error.
void readInstanceBack(const common::frameTools& t, const base::Context& ctx, InstanceModel& m,
                      tf::diag::Diagnostics& diags);
// readInstanceBack after the frame's update copied its answer.
void readUpdatedInstanceBack(const common::frameTools& t, const base::Context& ctx, InstanceModel& plan,
                             const InstanceModel& prior, tf::diag::Diagnostics& diags);
// The patched instance once it reached the planned power state, when the
// answer shows another.
void settleUpdatedInstance(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                           gen::Instance& instance, tf::diag::Diagnostics& diags);
// The plan's metadata options, sent by their own call (after the launch, and
// before the update's PATCH), and the plan's profile (the update's): the
// answered instance, or none with the error added.
std::optional<gen::Instance> modifyMetadataOptions(const common::frameTools& t, const base::Context& ctx,
                                                   const InstanceModel& plan, tf::diag::Diagnostics& diags);
std::optional<gen::Instance> replaceProfile(const common::frameTools& t, const base::Context& ctx,
                                            const InstanceModel& plan, tf::diag::Diagnostics& diags);
// The create request from the plan; the caller discards it when `diags`
// holds an error.
gen::CreateInstanceRequest instanceCreateBody(const base::Context& ctx, const InstanceModel& plan,
                                              tf::diag::Diagnostics& diags);
// The generated schema with the instance's own plan rules: the pool under
// either spelling, no_network and a root volume that never shrinks, and
// use-state-for-unknown in front of each computed input that only replaces.
tf::schema::Schema instanceSchema(const base::Context& ctx);
// The check of the configuration: a set instance_type refuses the inputs of
// a custom shape beside it, which the platform would ignore ("Custom shape
// with an instance type" at each).
void validateInstance(const InstanceModel& config, tf::diag::Diagnostics& diags);
// Copies the platform's instance into `model`; inputs the platform does not
// report keep the model's value (unknown becoming null), but for the agent
// flag and the desired state, which an answer to a read (`to`) without them
// leaves null, and for subnet_ids, which a model holding none takes from
// the primary interface.
tf::diag::Diagnostics syncInstanceState(const base::Context& ctx, InstanceModel& model, const gen::Instance& instance,
                                        common::AnswerTo to);

// metadata_options as answered: a member the answer leaves out is the held
// one while that is the platform's default (endpoint "enabled", a hop limit
// of 1, tokens "required", tags "disabled"), else null; an object the
// answer leaves out is null unless the held one is known.
MetadataOptionsValue metadataOptionsWithDefaults(const std::optional<gen::MetadataOptions>& reported,
                                                 const MetadataOptionsValue& held, tf::diag::Diagnostics& diags);

// Every unknown value of the model made null (common::NullUnknowns); known
// metadata options keep their known members, only the unknown ones null.
void nullInstanceUnknowns(InstanceModel& model);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_H_
