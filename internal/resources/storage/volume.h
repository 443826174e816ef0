// velmora_volume: a block volume of a project, created and deleted
// asynchronously. The constructor is in storage.h; the class and the steps
// are here for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_

#include <chrono>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_volume.h"
#include "codegen/generated/resource_volume_api.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/resource_frame.h"

namespace storage {

inline constexpr std::chrono::seconds kVolumeWaitTimeout{120};
inline constexpr std::chrono::seconds kVolumeWaitInterval{1};

// The area's idempotency keys are made of the core's inputs.
using common::IdempotencyInputs;

// The schema: the generated one with the rule that a volume never shrinks.
tf::schema::Schema volumeSchema(const base::Context& ctx);

// The read and the import are the description's. A create waits until the
// volume is "available" or "attached": at once, then once a second for at
// most 120 seconds; a transport error or the state "error" ends the wait,
// and a volume that did not settle is kept as the wait last read it. An
// update grows the volume first when the plan is larger, and waits for that
// ("Resize volume" on failure).
struct volumeShape : resource_volume::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) { return volumeSchema(ctx); }

  static constexpr const char* kCreate = "Create volume";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::Volume> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                   tf::diag::Diagnostics& diags);

  static constexpr const char* kUpdate = "Update volume";
  static base::Result<gen::UpdateVolumeResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                        const Model& plan, const Model& prior,
                                                        tf::diag::Diagnostics& diags);
};

class volumeResource final : public common::resourceFrame<volumeShape> {
 public:
  using resourceFrame::resourceFrame;

  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;
};

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
