// The hooks of velmora_volume, whose resource is the generated unit
// (codegen/volume.yaml, resource_volume::NewResource): a block volume of a
// project, created and deleted asynchronously. The description names the
// read, the import, the create, the delete with its wait and the update
// (keyed to the update time), and these for the schema, the create's wait
// and the growth that comes before an update, and the waits' time.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_

#include <chrono>

#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_volume.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/resource_frame.h"

namespace storage {

// The create's and the delete's waits read once a second for at most two
// minutes.
inline constexpr std::chrono::seconds kVolumeWaitTimeout{120};
inline constexpr std::chrono::seconds kVolumeWaitInterval{1};

// The area's idempotency keys are made of the core's inputs.
using common::IdempotencyInputs;

// The schema: the generated one with the rule that a volume never shrinks.
tf::schema::Schema volumeSchema(const base::Context& ctx);

// The create's settle step: waits until the volume `made` is "available"
// or "attached": at once, then once a second for at most 120 seconds; a
// transport error or the state "error" ends the wait, and a volume that did
// not settle is kept as the wait last read it.
common::SettledSeen<gen::Volume> volumeSettled(const common::frameTools& t, const base::Context& ctx,
                                               const resource_volume::VolumeModel& m, const gen::Volume& made);

// Grows the volume to the planned size when it is larger than the prior
// one, and waits for it ("Resize volume" on failure).
void growVolume(const common::frameTools& t, const base::Context& ctx, const resource_volume::VolumeModel& plan,
                const resource_volume::VolumeModel& prior, tf::diag::Diagnostics& diags);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
