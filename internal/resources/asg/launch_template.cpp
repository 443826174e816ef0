#include "internal/resources/asg/launch_template.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_asg_launch_template::VersionValue;
using types::Known;

namespace {

constexpr std::string_view kLaunchTemplateMarkdownDescription =
    "Manages a launch template (SPEC-028 D-ASG-1) — the versioned instance blueprint an auto scaling group "
    "launches from. The `version` block is the blueprint the resource keeps current: every change to it creates a "
    "**new immutable version** and moves `latest_version_id`; groups referencing `$LATEST` launch from it from then "
    "on, a running `velmora_asg_instance_refresh` is what rolls existing instances. Use "
    "`velmora_asg_launch_template_version` for additional versions you want to address by id. Destroy fails while "
    "a group references the template.";

}  // namespace

versionFields fieldsOfVersion(const VersionValue& b) {
  versionFields f;
  if (!Known(b)) return f;
  f.AgentEnabled = b.AgentEnabled;
  f.Description = b.Description;
  f.FloatingIpPool = b.FloatingIpPool;
  f.IamInstanceProfileId = b.IamInstanceProfileId;
  f.ImageId = b.ImageId;
  f.InstanceType = b.InstanceType;
  f.KeyPairName = b.KeyPairName;
  f.MetadataOptions = b.MetadataOptions;
  f.PlacementGroupName = b.PlacementGroupName;
  f.RootStorageClass = b.RootStorageClass;
  f.RootVolumeSizeBytes = b.RootVolumeSizeBytes;
  f.SecurityGroupIds = b.SecurityGroupIds;
  f.SubnetId = b.SubnetId;
  f.SubnetIdStrategy = b.SubnetIdStrategy;
  f.TagsAtLaunch = b.TagsAtLaunch;
  f.UserData = b.UserData;
  return f;
}

VersionValue versionValueFromAPI(const gen::LaunchTemplateVersion& version, const VersionValue& prior,
                                 tf::diag::Diagnostics& diags) {
  tf::diag::Diagnostics local;
  versionFields got = versionFieldsFromAPI(version, fieldsOfVersion(prior), local);
  diags.Append(local);
  if (local.HasError()) return VersionValue();
  return resource_asg_launch_template::NewVersionValue(VersionValue::AttributeTypes(), got.Attributes(), diags);
}

void syncLaunchTemplate(AsgLaunchTemplateModel& model, const gen::LaunchTemplate& t, tf::diag::Diagnostics& diags) {
  model.Id = types::StringValue::Known(t.Id);
  model.Arn = types::StringValue::Known(t.Arn);
  model.ProjectId = types::StringValue::Known(t.ProjectId);
  model.Name = types::StringValue::Known(t.Name);
  model.LatestVersionId = types::StringValue::Known(t.LatestVersionId);
  model.DefaultVersionId = types::StringValue::Known(t.DefaultVersionId);
  model.Description = common::TextKeepingEmpty(model.Description, t.Description);
  if (!t.Tags.empty() || Known(model.Tags)) {
    model.Tags = common::TagsToModel(t.Tags, diags);
  } else {
    model.Tags = types::MapValue::Null(types::StringType());
  }
}

gen::LaunchTemplateUpdateRequest buildLaunchTemplateUpdate(const AsgLaunchTemplateModel& plan,
                                                           tf::diag::Diagnostics& diags) {
  gen::LaunchTemplateUpdateRequest body;
  body.Description = common::OptionalString(plan.Description);
  body.Tags = common::TagsFromModel(plan.Tags, diags);
  return body;
}

common::IdempotencyInputs launchTemplateIdempotency(const AsgLaunchTemplateModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_asg_launch_template/" + StringOrEmpty(m.ProjectId) + "/" + name,
          .fingerprint = velmoraclient::Fingerprint({name})};
}

namespace {

class launchTemplateResource final : public resource::Resource,
                                     public resource::ResourceWithImportState,
                                     public resource::ResourceWithModifyPlan {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_asg_launch_template";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_asg_launch_template::AsgLaunchTemplateResourceSchema(ctx);
    resp.schema.markdown_description = std::string(kLaunchTemplateMarkdownDescription);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    if (req.logger != nullptr) logger_ = req.logger;
  }

  // A version is made only for what the configuration asks: when every
  // configured blueprint attribute equals the stored one, the stored block
  // is planned whole (the attributes left to the platform would otherwise
  // show unknown, and a change of tags alone would make a version); else
  // the apply makes a new version, so latest_version_id is open.
  void ModifyPlan(const base::Context&, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    if (req.state.IsNull() || req.plan.IsNull()) return;
    AsgLaunchTemplateModel plan, prior, config;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    resp.diagnostics.Append(req.config.Get(config));
    if (resp.diagnostics.HasError()) return;
    if (!Known(plan.Version) || !Known(prior.Version)) {
      plan.LatestVersionId = types::StringValue::Unknown();
    } else if (sameConfiguredBlueprint(fieldsOfVersion(plan.Version), fieldsOfVersion(prior.Version),
                                       fieldsOfVersion(config.Version))) {
      plan.Version = prior.Version;
    } else {
      plan.LatestVersionId = types::StringValue::Unknown();
    }
    resp.diagnostics.Append(resp.plan.Set(plan));
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    AsgLaunchTemplateModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::LaunchTemplateCreateRequest body;
    body.Name = model.Name.ValueString();
    body.Description = common::OptionalString(model.Description);
    body.Tags = common::TagsFromModel(model.Tags, resp.diagnostics);
    body.Version = fieldsOfVersion(model.Version).toSpec(resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const common::IdempotencyInputs key = launchTemplateIdempotency(model);
    created got = velmoraclient::SendIdempotent(
        {.what = "velmora_asg_launch_template create", .scope = key.scope, .fingerprint = key.fingerprint},
        logger_, [&](const gen::RequestEditorFn& editor) { return createOnce(ctx, project, body, editor); },
        [](const created& c) { return c.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
    if (!got.made) {
      resp.diagnostics.AddError("Create launch template", got.error);
      return;
    }
    gen::LaunchTemplate t;
    if (got.read) {
      t = *got.read;
    } else {
      const auto& m = *got.made;
      t = gen::LaunchTemplate{m.Arn,  m.CreatedAt, m.CreatedBy,       m.DefaultVersionId, m.Description, m.Id,
                              m.LatestVersionId, m.Name, m.ProjectId, m.Tags,              m.UpdatedAt};
    }
    syncLaunchTemplate(model, t, resp.diagnostics);
    VersionValue block = versionValueFromAPI(got.made->Version, model.Version, resp.diagnostics);
    if (!resp.diagnostics.HasError()) model.Version = block;
    if (!got.error.empty()) resp.diagnostics.AddError("Create launch template", got.error);
    // The template exists: whatever failed after its create, it goes into
    // state with the error, so that the next apply replaces it.
    if (resp.diagnostics.HasError()) {
      model.Id = types::StringValue::Known(got.made->Id);
      common::NullUnknowns(model);
      if (model.Version.IsUnknown()) model.Version = VersionValue();
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    AsgLaunchTemplateModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    std::string project = model.ProjectId.IsNull() ? "" : model.ProjectId.ValueString();
    std::string id = model.Id.IsNull() ? "" : model.Id.ValueString();
    const auto parts = splitImportID(id, 2);
    if (parts) {
      project = (*parts)[0];
      id = (*parts)[1];
      model.ProjectId = types::StringValue::Known(project);
    }
    auto answer = client->autoscaling->GetLaunchTemplateWithResponse(ctx, project, id);
    const auto* got = common::ReadOrRemove(*client, answer, "Read launch template", resp);
    if (!got) return;
    syncLaunchTemplate(model, *got, resp.diagnostics);
    if (parts || !Known(model.Version)) {
      auto version = client->autoscaling->GetLaunchTemplateVersionWithResponse(ctx, project, got->Id,
                                                                               got->LatestVersionId);
      if (!version) {
        resp.diagnostics.AddError("Read launch template version", version.error().Text());
        return;
      }
      if (!version->JSON200) {
        resp.diagnostics.AddError("Read launch template version",
                                  client->HTTPError(version->StatusCode(), version->Body).Text());
        return;
      }
      model.Version = versionValueFromAPI(*version->JSON200, model.Version, resp.diagnostics);
    }
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    AsgLaunchTemplateModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    plan.ProjectId = prior.ProjectId;
    plan.Id = prior.Id;
    const std::string project = prior.ProjectId.ValueString();
    const std::string id = prior.Id.ValueString();
    gen::LaunchTemplateUpdateRequest body = buildLaunchTemplateUpdate(plan, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = client->autoscaling->UpdateLaunchTemplateWithResponse(ctx, project, id, body);
    const auto* got = common::Record(*client, answer, "Update launch template", resp.diagnostics);
    if (!got) return;
    syncLaunchTemplate(plan, *got, resp.diagnostics);
    if (plan.Version.Equal(prior.Version)) {
      plan.Version = prior.Version;
    } else {
      gen::LaunchTemplateVersionSpec request = fieldsOfVersion(plan.Version).toSpec(resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
      auto made = client->autoscaling->CreateLaunchTemplateVersionWithResponse(ctx, project, id, request);
      if (!made) {
        resp.diagnostics.AddError("Create launch template version", made.error().Text());
        return;
      }
      if (!made->JSON201) {
        resp.diagnostics.AddError("Create launch template version",
                                  client->HTTPError(made->StatusCode(), made->Body).Text());
        return;
      }
      plan.Version = versionValueFromAPI(*made->JSON201, plan.Version, resp.diagnostics);
      plan.LatestVersionId = types::StringValue::Known(made->JSON201->Id);
    }
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(plan));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<AsgLaunchTemplateModel>(
        req, resp, client, "Delete launch template", [&](const AsgLaunchTemplateModel& m) {
          return client->autoscaling->DeleteLaunchTemplateWithResponse(ctx, m.ProjectId.ValueString(),
                                                                       m.Id.ValueString());
        }, common::GoneOrNoContent);
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resource::ImportStatePassthroughID(ctx, tf::tftypes::AttributePath().WithAttributeName("id"), req, resp);
  }

 private:
  // One create under `editor`'s key and the read-back of the template it
  // names: `made` the answer (none when refused, with `error`); `gone` when
  // the read-back found it gone (a replayed answer); `read` the read-back;
  // `error` beside `made` when the read-back failed otherwise.
  struct created {
    std::optional<gen::LaunchTemplateWithVersion> made;
    std::optional<gen::LaunchTemplate> read;
    bool gone = false;
    std::string error;
  };
  created createOnce(const base::Context& ctx, const std::string& project, const gen::LaunchTemplateCreateRequest& body,
                     const gen::RequestEditorFn& editor) const {
    created out;
    auto answer = client->autoscaling->CreateLaunchTemplateWithResponse(ctx, project, body, {editor});
    // An answer that came but cannot be read: the same request under the
    // same key gets the answer the platform kept, and makes nothing more.
    if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
      answer = client->autoscaling->CreateLaunchTemplateWithResponse(ctx, project, body, {editor});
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
    auto read = client->autoscaling->GetLaunchTemplateWithResponse(ctx, project, out.made->Id);
    if (!read) {
      out.error = read.error().Text();
    } else if (read->StatusCode() == 404) {
      out.gone = true;
      out.error = "launch template " + out.made->Id + " is gone: it reads 404 (not found) after its create";
      out.made.reset();
    } else if (!read->JSON200) {
      out.error = client->HTTPError(read->StatusCode(), read->Body).Text();
    } else {
      out.read = *read->JSON200;
    }
    return out;
  }

  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewLaunchTemplateResource() { return std::make_unique<launchTemplateResource>(); }

}  // namespace asg
