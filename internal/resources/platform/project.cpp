#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "codegen/generated/resource_project_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/platform/default_vpc.h"
#include "internal/resources/platform/platform.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace platform {

namespace types = tf::types;
using resource_project::ProjectModel;
using velmoraclient::StringOrEmpty;

void syncCreatedProject(const base::Context&, ProjectModel& m, const gen::Project& project,
                        tf::diag::Diagnostics& diags) {
  // Left out of the configuration, the platform builds the default VPC.
  if (m.DefaultVpc.IsUnknown()) m.DefaultVpc = types::BoolValue::Known(true);
  resource_project::Sync(m, project, diags);
}

void readProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx, ProjectModel& m,
                           tf::diag::Diagnostics& diags) {
  ReadDefaultVPC(ctx, t.client, StringOrEmpty(m.Id), m.DefaultVpc, "Read project", diags);
}

void updateProject(const common::frameTools& t, const base::Context& ctx, ProjectModel& model,
                   const ProjectModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  const types::BoolValue prior_default_vpc = prior.DefaultVpc;
  if (model.DefaultVpc.IsUnknown()) model.DefaultVpc = prior_default_vpc;
  gen::UpdateProjectRequest body = resource_project::UpdateBody(model, diags);
  if (diags.HasError()) return;
  const std::string id = StringOrEmpty(model.Id);
  // The project update carries no default VPC; the network API asks for
  // one. Asked first, a failed update leaves the state as it was, and the
  // next read finds the VPC the platform builds.
  const bool asks_default_vpc = types::Known(model.DefaultVpc) && model.DefaultVpc.ValueBool() &&
                                !(types::Known(prior_default_vpc) && prior_default_vpc.ValueBool());
  if (asks_default_vpc && !RequestDefaultVPC(ctx, t.client, id, "Update project", diags)) return;
  // The key covers the project's update time as it is now, so that a
  // change made once before (A to B, back to A, then B again) is a new
  // request and never gets the earlier answer replayed.
  common::IdempotencyInputs key = resource_project::UpdateKey(model);
  auto answer = velmoraclient::SendAtUpdateTime(
      {.what = "velmora_project update", .scope = std::move(key.scope), .fingerprint = std::move(key.fingerprint)},
      t.logger,
      [&] { return t.client.tenancy->GetProjectWithResponse(ctx, id); },
      [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return t.client.tenancy->UpdateProjectWithResponse(ctx, id, body, {editor});
      });
  const auto* got = common::Record(t.client, answer, "Update project", diags);
  if (!got) return;
  resource_project::Sync(model, *got, diags);
  if (diags.HasError()) return;
  diags.Append(state.Set(model));
}

}  // namespace platform
