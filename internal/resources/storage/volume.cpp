#include "internal/resources/storage/volume.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_volume_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/volume_size.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_volume::VolumeModel;

tf::schema::Schema volumeSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_volume::VolumeResourceSchema(ctx);
  if (auto it = s.attributes.find("size_bytes"); it != s.attributes.end()) {
    it->second.options.plan_modifiers.push_back(common::VolumeNeverShrinks(
        {.attribute = "size_bytes",
         .summary = "Volume cannot shrink",
         .remedy = "to get a smaller volume, replace it (terraform apply -replace=...)",
         .description = "A volume never shrinks: a smaller size is refused."}));
  }
  return s;
}

namespace {

// The wait of a create: the volume once "available" or "attached", nullopt
// once it reads 404 or a gone state, and the last volume it read.
common::SettledSeen<gen::Volume> waitStable(const common::frameTools& t, const base::Context& ctx,
                                            const std::string& project, const std::string& id) {
  common::SettledSeen<gen::Volume> out{.settled = std::optional<gen::Volume>(), .last_seen = {}};
  const auto failed = [&out](base::Error error) {
    out.settled = std::unexpected(std::move(error));
    return out;
  };
  const auto deadline = t.clock.Now() + kVolumeWaitTimeout;
  std::string last_state;
  while (t.clock.Now() < deadline) {
    auto got = t.client.images->GetVolumeWithResponse(ctx, project, id);
    if (!got) return failed(got.error());
    if (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value()))) {
      return out;
    }
    if (got->JSON200) {
      out.last_seen = *got->JSON200;
      last_state = out.last_seen->State.Value();
      if (last_state == gen::VolumeState::kAvailable || last_state == gen::VolumeState::kAttached) {
        out.settled = out.last_seen;
        return out;
      }
      if (last_state == gen::VolumeState::kError) {
        return failed(base::Error("volume entered `error` state during create reconciliation"));
      }
    }
    if (auto slept = t.clock.SleepFor(ctx, kVolumeWaitInterval); !slept) return failed(slept.error());
  }
  return failed(base::Error(fmt::format("volume {} never reached a stable state (last seen: {}) within {}", id,
                                        last_state, base::FormatDuration(kVolumeWaitTimeout))));
}

}  // namespace

common::CreatedObject<gen::Volume> createVolume(const common::frameTools& t, const base::Context& ctx,
                                                VolumeModel& model, tf::diag::Diagnostics& diags) {
  const gen::CreateVolumeRequest body = resource_volume::CreateBody(model, diags);
  if (diags.HasError()) return {};
  const std::string project = model.ProjectId.ValueString();
  // A volume that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: the core sends the create
  // once more under a fresh key.
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_volume create",
       .key = resource_volume::CreateKey(model),
       .noun = "volume",
       .status = 202,
       .gone = "volume {id} is gone after its create",
       .settle_failed = "",
       .gone_answer = common::GoneAnswer::kTracked},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.images->CreateVolumeWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateVolumeResponse::JSON202,
      [&](const gen::Volume& made) { return waitStable(t, ctx, project, made.Id); });
}

void growVolume(const common::frameTools& t, const base::Context& ctx, const VolumeModel& plan,
                const VolumeModel& prior, tf::diag::Diagnostics& diags) {
  if (!types::Known(plan.SizeBytes) || !types::Known(prior.SizeBytes)) return;
  const std::int64_t target = plan.SizeBytes.ValueInt64();
  if (target <= prior.SizeBytes.ValueInt64()) return;
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  common::resizeVolume(ctx, t.client, t.clock, project, id, target, "Resize volume", diags);
}

namespace {

// The read, the import, the create and the update are the description's.
class volumeResource final : public common::resourceFrame<resource_volume::Frame> {
 public:
  using resourceFrame::resourceFrame;

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override;
};

void volumeResource::Delete(const base::Context& ctx, const resource::DeleteRequest& req,
                            resource::DeleteResponse& resp) {
  auto& diags = resp.diagnostics;
  VolumeModel model;
  diags.Append(req.state.Get(model));
  if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  auto answer = client->images->DeleteVolumeWithResponse(ctx, project, id);
  if (!answer) {
    diags.AddError("Delete volume", answer.error().Text());
    return;
  }
  if (answer->StatusCode() == 404) return;
  if (!answer->JSON202) {
    diags.AddError("Delete volume", client->HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  const auto deadline = clock_->Now() + kVolumeWaitTimeout;
  for (;;) {
    if (!(clock_->Now() < deadline)) {
      diags.AddError("Delete volume", fmt::format("volume {} did not reach `deleted` within {}", id,
                                                  base::FormatDuration(kVolumeWaitTimeout)));
      return;
    }
    if (auto slept = clock_->SleepFor(ctx, kVolumeWaitInterval); !slept) {
      diags.AddError("Delete volume", slept.error().Text());
      return;
    }
    auto got = client->images->GetVolumeWithResponse(ctx, project, id);
    if (!got) {
      diags.AddError("Delete volume (poll)", got.error().Text());
      return;
    }
    if (got->StatusCode() == 404) return;
  }
}

}  // namespace

std::unique_ptr<resource::Resource> NewVolumeResource() { return std::make_unique<volumeResource>(); }

std::unique_ptr<resource::Resource> NewVolumeResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                             const velmoraclient::WaitClock& clock) {
  return std::make_unique<volumeResource>(std::move(client), clock);
}

}  // namespace storage
