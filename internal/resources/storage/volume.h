// The hooks of velmora_volume, a block volume of a project, created and
// deleted asynchronously: its description's Frame (codegen/volume.yaml)
// names the read, the import and the update (keyed to the update time),
// and these for the schema, the create and the growth that comes before an
// update. The delete, a wait of its own, is the resource's (volume.cpp);
// the constructor is in storage.h.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_

#include <chrono>
#include <memory>

#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_volume.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/wait_clock.h"

namespace storage {

inline constexpr std::chrono::seconds kVolumeWaitTimeout{120};
inline constexpr std::chrono::seconds kVolumeWaitInterval{1};

// The area's idempotency keys are made of the core's inputs.
using common::IdempotencyInputs;

// The schema: the generated one with the rule that a volume never shrinks.
tf::schema::Schema volumeSchema(const base::Context& ctx);

// The create under the description's key, waiting until the volume is
// "available" or "attached": at once, then once a second for at most 120
// seconds; a transport error or the state "error" ends the wait, and a
// volume that did not settle is kept as the wait last read it.
common::CreatedObject<gen::Volume> createVolume(const common::frameTools& t, const base::Context& ctx,
                                                resource_volume::VolumeModel& m, tf::diag::Diagnostics& diags);

// Grows the volume to the planned size when it is larger than the prior
// one, and waits for it ("Resize volume" on failure).
void growVolume(const common::frameTools& t, const base::Context& ctx, const resource_volume::VolumeModel& plan,
                const resource_volume::VolumeModel& prior, tf::diag::Diagnostics& diags);

// The resource over `client`, waiting on `clock` (the constructor in
// storage.h takes the provider's client and the system clock).
std::unique_ptr<tf::resource::Resource> NewVolumeResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                 const velmoraclient::WaitClock& clock);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
