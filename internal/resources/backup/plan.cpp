#include "internal/resources/backup/plan.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/backup.api.gen.h"
#include "codegen/generated/resource_backup_plan_api.h"
#include "internal/resources/backup/backup.h"
#include "internal/resources/backup/values.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"

namespace backup {

namespace resource = tf::resource;

gen::CreateBackupPlanRequest buildBackupPlanCreateBody(const base::Context&, const backupPlanModel& m,
                                                       tf::diag::Diagnostics& diags) {
  gen::CreateBackupPlanRequest body = resource_backup_plan::CreateBody(m, diags);
  if (auto volumes = stringListValue(m.VolumeIds); volumes && !volumes->empty()) body.VolumeIds = std::move(*volumes);
  return body;
}

gen::UpdateBackupPlanRequest buildBackupPlanUpdateBody(const base::Context& ctx, const backupPlanModel& m,
                                                       tf::diag::Diagnostics& diags) {
  gen::UpdateBackupPlanRequest body = resource_backup_plan::UpdateBody(m, diags);
  // The platform reads a null volumeIds as "unchanged": a removed list is
  // sent empty, as a removed selector or tag map is.
  body.VolumeIds = stringListValue(m.VolumeIds).value_or(gen::List<std::string>::Empty());
  body.TagSelector = mapValue(ctx, m.TagSelector, diags).value_or(gen::Map<std::string>::Empty());
  body.Tags = mapValue(ctx, m.Tags, diags).value_or(gen::Tags::Empty());
  return body;
}

void planAPIToModel(const base::Context& ctx, const gen::BackupPlan& p, backupPlanModel& m,
                    tf::diag::Diagnostics& diags) {
  resource_backup_plan::Sync(m, p, diags);
  m.VolumeIds = listToState(ctx, p.VolumeIds, diags, m.VolumeIds);
}

namespace {

// The volume list's copy and bodies, and the import's prefix; the read's
// call and the delete are the description's.
struct backupPlanShape : resource_backup_plan::Frame {
  static void Sync(const base::Context& ctx, Model& m, const gen::BackupPlan& r, tf::diag::Diagnostics& diags) {
    planAPIToModel(ctx, r, m, diags);
  }

  static void Import(const base::Context& ctx, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importProjectScoped(ctx, req, resp, "velmora_backup_plan", "bp");
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kCreate = "Create backup plan";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateBackupPlanRequest body = buildBackupPlanCreateBody(ctx, m, diags);
    if (diags.HasError()) return common::CreatedObject<gen::BackupPlan>{};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger, {.noun = "backup plan", .keyed = common::KeyChoice::kOwnRandom, .status = 201},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.backup->CreateBackupPlanWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateBackupPlanResponse::JSON201, common::kAsAnswered);
  }

  static constexpr const char* kUpdate = "Update backup plan";
  static base::Result<gen::UpdateBackupPlanResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                            const Model& plan, const Model& prior,
                                                            tf::diag::Diagnostics& diags) {
    const gen::UpdateBackupPlanRequest body = buildBackupPlanUpdateBody(ctx, plan, diags);
    if (diags.HasError()) return base::Fail("the plan's maps do not convert: nothing is sent");
    return t.client.backup->UpdateBackupPlanWithResponse(ctx, plan.ProjectId.ValueString(), prior.Id.ValueString(),
                                                         body);
  }
};

using backupPlanResource = common::resourceFrame<backupPlanShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewBackupPlanResource() { return std::make_unique<backupPlanResource>(); }

}  // namespace backup
