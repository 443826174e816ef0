// The group's create: under the project-and-name key, read back, and for a
// front door waited on.
#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/asg/group_resource.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using types::Known;

void groupResource::Create(const base::Context& ctx, const resource::CreateRequest& req,
                           resource::CreateResponse& resp) {
  AsgAutoScalingGroupModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  gen::AutoScalingGroupCreateRequest body = buildGroupCreate(model, resp.diagnostics);
  if (body.LoadBalancer && body.LoadBalancer->Create && !*body.LoadBalancer->Create) {
    resp.diagnostics.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName("load_balancer"),
                                       "Invalid block",
                                       "create = false only makes sense on an existing group; remove the block "
                                       "instead");
  }
  if (resp.diagnostics.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  const common::IdempotencyInputs key = groupIdempotency(model);
  const bool front_door = body.LoadBalancer.has_value();
  created got = velmoraclient::SendIdempotent(
      {.what = "velmora_asg_auto_scaling_group create", .scope = key.scope, .fingerprint = key.fingerprint},
      logger_, [&](const gen::RequestEditorFn& editor) { return createOnce(ctx, project, body, front_door, editor); },
      [](const created& c) { return c.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
  if (!got.made) {
    resp.diagnostics.AddError("Create auto scaling group", got.error);
    return;
  }
  syncGroup(model, got.settled.value_or(*got.made), resp.diagnostics);
  if (!got.error.empty()) resp.diagnostics.AddError("Create auto scaling group", got.error);
  if (!got.wait_error.empty()) resp.diagnostics.AddError("Create auto scaling group front door", got.wait_error);
  // The group exists: whatever failed after its create, it goes into
  // state with the error, so that the next apply replaces it.
  if (resp.diagnostics.HasError()) {
    model.Id = types::StringValue::Known(got.made->Id);
    common::NullUnknowns(model);
  }
  resp.diagnostics.Append(resp.state.Set(model));
}

groupResource::created groupResource::createOnce(const base::Context& ctx, const std::string& project,
                                                 const gen::AutoScalingGroupCreateRequest& body, bool front_door,
                                                 const gen::RequestEditorFn& editor) const {
  created out;
  auto answer = client->autoscaling->CreateAutoScalingGroupWithResponse(ctx, project, body, {editor});
  // An answer that came but cannot be read: the same request under the
  // same key gets the answer the platform kept, and makes nothing more.
  if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
    answer = client->autoscaling->CreateAutoScalingGroupWithResponse(ctx, project, body, {editor});
  }
  if (!answer) {
    out.error = answer.error().Text();
    return out;
  }
  if (!answer->JSON201) {
    out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
    return out;
  }
  out.made = *answer->JSON201;
  auto read = client->autoscaling->GetAutoScalingGroupWithResponse(ctx, project, out.made->Id);
  if (!read) {
    out.error = read.error().Text();
    return out;
  }
  if (read->StatusCode() == 404 || (read->JSON200 && velmoraclient::IsGoneState(read->JSON200->State.Value()))) {
    out.gone = true;
    out.error = "auto scaling group " + out.made->Id + " is gone: it reads " +
                (read->StatusCode() == 404 ? std::string("404 (not found)") : std::string("deleting")) +
                " after its create";
    out.made.reset();
    return out;
  }
  if (!read->JSON200) {
    out.error = client->HTTPError(read->StatusCode(), read->Body).Text();
    return out;
  }
  out.settled = *read->JSON200;
  if (front_door) {
    auto waited = waitOwnedLB(ctx, *client, *clock_, out.made->ProjectId, out.made->Id, false);
    if (waited) {
      out.settled = std::move(*waited);
    } else {
      out.wait_error = waited.error().Text();
      out.settled.reset();
    }
  }
  return out;
}

}  // namespace asg
