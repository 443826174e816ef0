// velmora_volume: a block volume of a project, created and deleted
// asynchronously. The constructor is in storage.h; the class and the steps
// are here for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_volume.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/wait_clock.h"

namespace storage {

inline constexpr std::chrono::seconds kVolumeWaitTimeout{120};
inline constexpr std::chrono::seconds kVolumeWaitInterval{1};

// What a create's or update's idempotency key is made of.
struct IdempotencyInputs {
  std::string scope;
  std::string fingerprint;
};

// Create: scope "velmora_volume/<project>/<name>"; fingerprint
// name|size_bytes|storage_class, then the replacing input the create also
// sends: availability_zone. `model` has its project filled.
IdempotencyInputs volumeCreateIdempotency(const resource_volume::VolumeModel& model);
// Update: scope "velmora_volume/update/<project>/<id>"; fingerprint
// display_name|description|iops_limit|throughput_limit_mbps, then the
// other input the update sends: tags.
IdempotencyInputs volumeUpdateIdempotency(const resource_volume::VolumeModel& model);

// The request bodies from the plan; a tags map that does not convert adds
// its diagnostics.
gen::CreateVolumeRequest volumeCreateBody(const resource_volume::VolumeModel& plan, tf::diag::Diagnostics& diags);
gen::UpdateVolumeRequest volumeUpdateBody(const resource_volume::VolumeModel& plan, tf::diag::Diagnostics& diags);

// Copies the volume into `model`. Optional members the record lacks become
// null, except a description of "" and an empty tags map that `model`
// already holds: the platform leaves those out, and they mean the same.
void syncVolumeState(const base::Context& ctx, resource_volume::VolumeModel& model, const gen::Volume& volume,
                     tf::diag::Diagnostics& diags);

// The schema: the generated attributes, the markdown description and the
// rule that a volume never shrinks.
tf::schema::Schema volumeSchema(const base::Context& ctx);

struct volumeShape {
  using Model = resource_volume::VolumeModel;
  static constexpr const char* kTypeSuffix = "_volume";
  static tf::schema::Schema Schema(const base::Context& ctx) { return volumeSchema(ctx); }

  static constexpr const char* kRead = "Read volume";
  static constexpr auto Sync = syncVolumeState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.images->GetVolumeWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr std::array kImportParts = {"id"};
};

class volumeResource final : public common::resourceFrame<volumeShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;

  // Reads the volume until its state is one of `wanted`: at once, then once a
  // second for at most 120 seconds. Fails at once on a transport error or
  // the state "error"; other answers go on. `last_seen` receives the last
  // volume read. With `gone` given, a 404 or a gone state ("deleting",
  // "deleted", ...) ends the wait at once and sets it.
  base::Result<gen::Volume> pollUntilStable(const base::Context& ctx, std::string_view project, std::string_view id,
                                            const std::set<std::string, std::less<>>& wanted,
                                            std::optional<gen::Volume>* last_seen = nullptr,
                                            bool* gone = nullptr) const;

 private:
  // One create under `editor`'s key and the wait for the volume it names.
  struct created {
    std::optional<std::string> id;  // set once the create was accepted
    std::optional<gen::Volume> stable;
    std::optional<gen::Volume> last_seen;
    bool gone = false;
    std::string error;
  };
  created createOnce(const base::Context& ctx, const std::string& project, const gen::CreateVolumeRequest& body,
                     const gen::RequestEditorFn& editor) const;

  // The two calls that send a change, each through one place.
  void createVolume(const base::Context& ctx, resource_volume::VolumeModel& model, tf::resource::CreateResponse& resp);
  void updateVolume(const base::Context& ctx, resource_volume::VolumeModel& model,
                    tf::resource::UpdateResponse& resp);
  // Grows the volume to the planned size when it is larger than the prior
  // one, and waits for it ("Resize volume" on failure).
  void growVolume(const base::Context& ctx, const resource_volume::VolumeModel& plan,
                  const resource_volume::VolumeModel& prior, tf::diag::Diagnostics& diags) const;
};

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_H_
