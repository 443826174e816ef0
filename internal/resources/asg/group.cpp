#include "internal/resources/asg/group.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "base/error.h"
#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using types::Known;

namespace {

constexpr std::string_view kMarkdownDescription =
    "Manages an auto scaling group (SPEC-028 D-ASG-2): the `asg` controller keeps `desired_size` instances launched "
    "from the launch template across `subnet_ids`, replaces unhealthy ones, and binds them to `target_group_ids`. "
    "`desired_size` is Optional+Computed: leave it unset and scaling policies and `velmora_asg_attachment` steer it "
    "without a diff. `suspended_processes` is read-only here (use `velmoractl asg suspend`). Destroy drains the "
    "instances (target-group deregistration delay included) and waits for the group to be gone.";

constexpr auto kDrainInterval = std::chrono::seconds(5);
constexpr auto kDrainTimeout = std::chrono::minutes(15);

}  // namespace

base::Status drainGroup(const base::Context& ctx, const clientAPI& client, const velmoraclient::WaitClock& clock,
                        std::string_view project, std::string_view group_id) {
  const auto deadline = clock.Now() + kDrainTimeout;
  while (true) {
    if (clock.Now() >= deadline) {
      return std::unexpected(base::Error("the group is still draining after 15m0s; it will finish on its own — run "
                                         "destroy again to confirm"));
    }
    if (auto slept = clock.SleepFor(ctx, kDrainInterval); !slept) return slept;
    auto got = client.GetAutoScalingGroupWithResponse(ctx, project, group_id);
    if (!got) return std::unexpected(got.error());
    if (got->StatusCode() == 404) return {};
  }
}

namespace {

class groupResource final : public resource::Resource,
                            public resource::ResourceWithImportState,
                            public resource::ResourceWithModifyPlan {
 public:
  groupResource() = default;
  groupResource(std::shared_ptr<const clientAPI> c, const velmoraclient::WaitClock& clock)
      : client(std::move(c)), clock_(&clock) {}

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_asg_auto_scaling_group";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_asg_auto_scaling_group::AsgAutoScalingGroupResourceSchema(ctx);
    resp.schema.markdown_description = std::string(kMarkdownDescription);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    ConfigureClient(req, resp, client);
    if (req.logger != nullptr) logger_ = req.logger;
  }

  // A block left out of the configuration is planned away, not kept from
  // the state (it is Optional+Computed), so that removing it tears the
  // front door down and a group without one plans none.
  void ModifyPlan(const base::Context&, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    if (req.plan.IsNull()) return;
    LoadBalancerValue configured, planned;
    const auto path = tf::tftypes::AttributePath().WithAttributeName("load_balancer");
    resp.diagnostics.Append(req.config.GetAttribute(path, configured));
    resp.diagnostics.Append(resp.plan.GetAttribute(path, planned));
    if (resp.diagnostics.HasError() || !configured.IsNull() || planned.IsNull()) return;
    resp.diagnostics.Append(resp.plan.SetAttribute(path, LoadBalancerValue()));
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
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

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    AsgAutoScalingGroupModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    std::string project = model.ProjectId.IsNull() ? "" : model.ProjectId.ValueString();
    std::string id = model.Id.IsNull() ? "" : model.Id.ValueString();
    if (auto parts = splitImportID(id, 2)) {
      project = (*parts)[0];
      id = (*parts)[1];
      model.ProjectId = types::StringValue::Known(project);
    }
    auto answer = client->GetAutoScalingGroupWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Read auto scaling group", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404 || (answer->JSON200 && answer->JSON200->State.Value() == "deleting")) {
      resp.state.RemoveResource();
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Read auto scaling group",
                                client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    syncGroup(model, *answer->JSON200, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    AsgAutoScalingGroupModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    plan.ProjectId = prior.ProjectId;
    plan.Id = prior.Id;
    gen::AutoScalingGroupUpdateRequest body = buildGroupUpdate(plan, prior, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = prior.ProjectId.ValueString();
    auto answer = client->UpdateAutoScalingGroupWithResponse(ctx, project, prior.Id.ValueString(), body);
    if (!answer) {
      resp.diagnostics.AddError("Update auto scaling group", answer.error().Text());
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Update auto scaling group",
                                client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    gen::AutoScalingGroup group = *answer->JSON200;
    if (body.LoadBalancer) {
      const bool teardown = body.LoadBalancer->Create && !*body.LoadBalancer->Create;
      auto settled = waitOwnedLB(ctx, *client, *clock_, group.ProjectId, group.Id, teardown);
      if (!settled) {
        syncGroup(plan, group, resp.diagnostics);
        common::NullUnknowns(plan);
        resp.diagnostics.Append(resp.state.Set(plan));
        resp.diagnostics.AddError("Update auto scaling group front door", settled.error().Text());
        return;
      }
      group = std::move(*settled);
    }
    syncGroup(plan, group, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(plan));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    AsgAutoScalingGroupModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string id = model.Id.ValueString();
    auto answer = client->DeleteAutoScalingGroupWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Delete auto scaling group", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 404) return;
    if (status != 202) {
      resp.diagnostics.AddError("Delete auto scaling group", client->HTTPError(status, answer->Body).Text());
      return;
    }
    if (auto drained = drainGroup(ctx, *client, *clock_, project, id); !drained) {
      resp.diagnostics.AddError("Delete auto scaling group", drained.error().Text());
    }
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resource::ImportStatePassthroughID(ctx, tf::tftypes::AttributePath().WithAttributeName("id"), req, resp);
  }

 private:
  // One create under `editor`'s key, its read-back and, for a front door,
  // the wait: `made` the answer (none when refused, with `error`); `gone`
  // when the read-back found it gone or deleting (a replayed answer);
  // `settled` the last group read; `wait_error` when the front door did
  // not come up; `error` when the read-back failed otherwise.
  struct created {
    std::optional<gen::AutoScalingGroup> made;
    std::optional<gen::AutoScalingGroup> settled;
    bool gone = false;
    std::string wait_error;
    std::string error;
  };
  created createOnce(const base::Context& ctx, const std::string& project,
                     const gen::AutoScalingGroupCreateRequest& body, bool front_door,
                     const gen::RequestEditorFn& editor) const {
    created out;
    auto answer = client->CreateAutoScalingGroupWithResponse(ctx, project, body, {editor});
    // An answer that came but cannot be read: the same request under the
    // same key gets the answer the platform kept, and makes nothing more.
    if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
      answer = client->CreateAutoScalingGroupWithResponse(ctx, project, body, {editor});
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
    auto read = client->GetAutoScalingGroupWithResponse(ctx, project, out.made->Id);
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

  std::shared_ptr<const clientAPI> client;
  const velmoraclient::WaitClock* clock_ = &velmoraclient::SystemWaitClock();
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewGroupResource() { return std::make_unique<groupResource>(); }

std::unique_ptr<resource::Resource> NewGroupResourceForTest(std::shared_ptr<const clientAPI> client,
                                                            const velmoraclient::WaitClock& clock) {
  return std::make_unique<groupResource>(std::move(client), clock);
}

}  // namespace asg
