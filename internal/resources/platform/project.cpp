#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "api/gen/types.h"
#include "codegen/generated/resource_project_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/list_text.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/platform/default_vpc.h"
#include "internal/resources/platform/owner.h"
#include "internal/resources/platform/platform.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

namespace platform {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_project::ProjectModel;
using velmoraclient::StringOrEmpty;

namespace {

// The delete, import and create are the description's; the create is sent
// once more with a fresh key when the project the answer names is gone: the
// answer was the replay of an earlier create's.
struct projectShape : resource_project::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_project::ProjectResourceSchema(ctx);
    s.attributes.at("owner_user_id").options.plan_modifiers.push_back(OwnerFixedAfterCreate("project", {"name", "organization_id"}));
    s.attributes.at("default_vpc").options.plan_modifiers.push_back(DefaultVPCNotRemoved({"name", "organization_id"}));
    return s;
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static void SyncCreated(const base::Context&, Model& m, const gen::Project& project,
                          tf::diag::Diagnostics& diags) {
    // Left out of the configuration, the platform builds the default VPC.
    if (m.DefaultVpc.IsUnknown()) m.DefaultVpc = types::BoolValue::Known(true);
    resource_project::Sync(m, project, diags);
  }
};

class projectResource final : public common::resourceFrame<projectShape> {
 public:
  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    // default_vpc follows where the platform's record stands, so that an
    // import plans nothing and a deleted default VPC shows in the plan.
    const auto sync = [&](const base::Context& c, ProjectModel& m, const gen::Project& project,
                          tf::diag::Diagnostics& diags) {
      resource_project::Sync(m, project, diags);
      if (!diags.HasError()) ReadDefaultVPC(c, *client, project.Id, m.DefaultVpc, "Read project", diags);
    };
    common::ReadResource<ProjectModel>(ctx, req, resp, client, "Read project", sync, [&](const ProjectModel& m) {
      return client->tenancy->GetProjectWithResponse(ctx, m.Id.ValueString());
    });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    ProjectModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    types::BoolValue prior_default_vpc;
    resp.diagnostics.Append(
        req.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("default_vpc"), prior_default_vpc));
    if (resp.diagnostics.HasError()) return;
    if (model.DefaultVpc.IsUnknown()) model.DefaultVpc = prior_default_vpc;
    gen::UpdateProjectRequest body = resource_project::UpdateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string id = StringOrEmpty(model.Id);
    // The project update carries no default VPC; the network API asks for
    // one. Asked first, a failed update leaves the state as it was, and the
    // next read finds the VPC the platform builds.
    const bool asks_default_vpc = types::Known(model.DefaultVpc) && model.DefaultVpc.ValueBool() &&
                                  !(types::Known(prior_default_vpc) && prior_default_vpc.ValueBool());
    if (asks_default_vpc && !RequestDefaultVPC(ctx, *client, id, "Update project", resp.diagnostics)) return;
    // The key covers the project's update time as it is now, so that a
    // change made once before (A to B, back to A, then B again) is a new
    // request and never gets the earlier answer replayed.
    common::IdempotencyInputs key = resource_project::UpdateKey(model);
    auto answer = velmoraclient::SendAtUpdateTime(
        {.what = "velmora_project update", .scope = std::move(key.scope), .fingerprint = std::move(key.fingerprint)},
        logger_,
        [&] { return client->tenancy->GetProjectWithResponse(ctx, id); },
        [&](const auto& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); },
        [&](const gen::RequestEditorFn& editor) {
          return client->tenancy->UpdateProjectWithResponse(ctx, id, body, {editor});
        });
    const auto* got = common::Record(*client, answer, "Update project", resp.diagnostics);
    if (!got) return;
    resource_project::Sync(model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewProjectResource() { return std::make_unique<projectResource>(); }

}  // namespace platform
