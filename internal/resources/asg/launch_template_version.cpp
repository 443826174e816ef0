#include "internal/resources/asg/launch_template_version.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/provider_data.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_asg_launch_template_version::MetadataOptionsValue;
using types::Known;

namespace {

constexpr std::string_view kLaunchTemplateVersionMarkdownDescription =
    "Adds an immutable version to a `velmora_asg_launch_template` (SPEC-028 D-ASG-1). Every change replaces the "
    "resource with a new version; the template's `$LATEST` moves to it. Destroy removes the version unless a "
    "group's own reference, `$DEFAULT`, or the last version points at it — then the version stays on the platform "
    "and is only dropped from state.";

std::string Text(const types::StringValue& v) { return v.IsNull() || v.IsUnknown() ? "" : v.ValueString(); }

}  // namespace

versionFields versionModel::fields() const {
  versionFields f;
  f.AgentEnabled = AgentEnabled;
  f.Description = Description;
  f.FloatingIpPool = FloatingIpPool;
  f.IamInstanceProfileId = IamInstanceProfileId;
  f.ImageId = ImageId;
  f.InstanceType = InstanceType;
  f.KeyPairName = KeyPairName;
  tf::diag::Diagnostics ignored;
  types::ObjectValue options = MetadataOptions.ToObjectValue(ignored);
  if (!ignored.HasError()) f.MetadataOptions = std::move(options);
  f.PlacementGroupName = PlacementGroupName;
  f.RootStorageClass = RootStorageClass;
  f.RootVolumeSizeBytes = RootVolumeSizeBytes;
  f.SecurityGroupIds = SecurityGroupIds;
  f.SubnetId = SubnetId;
  f.SubnetIdStrategy = SubnetIdStrategy;
  f.TagsAtLaunch = TagsAtLaunch;
  f.UserData = UserData;
  return f;
}

void versionModel::sync(const gen::LaunchTemplateVersion& v, tf::diag::Diagnostics& diags) {
  tf::diag::Diagnostics local;
  versionFields got = versionFieldsFromAPI(v, fields(), local);
  diags.Append(local);
  if (local.HasError()) return;
  Id = types::StringValue::Known(v.Id);
  VersionNumber = types::Int64Value::Known(v.VersionNumber);
  LaunchTemplateId = types::StringValue::Known(v.TemplateId);
  AgentEnabled = got.AgentEnabled;
  Description = got.Description;
  FloatingIpPool = got.FloatingIpPool;
  IamInstanceProfileId = got.IamInstanceProfileId;
  ImageId = got.ImageId;
  InstanceType = got.InstanceType;
  KeyPairName = got.KeyPairName;
  PlacementGroupName = got.PlacementGroupName;
  RootStorageClass = got.RootStorageClass;
  RootVolumeSizeBytes = got.RootVolumeSizeBytes;
  SecurityGroupIds = got.SecurityGroupIds;
  SubnetId = got.SubnetId;
  SubnetIdStrategy = got.SubnetIdStrategy;
  TagsAtLaunch = got.TagsAtLaunch;
  UserData = got.UserData;
  if (got.MetadataOptions.IsNull()) {
    MetadataOptions = MetadataOptionsValue();
  } else {
    MetadataOptions = resource_asg_launch_template_version::NewMetadataOptionsValue(
        metadataOptionsAttrTypes(), got.MetadataOptions.Attributes(), diags);
  }
}

tf::schema::Schema launchTemplateVersionSchema(const base::Context& ctx) {
  namespace pm = tf::planmodifier;
  tf::schema::Schema s = resource_asg_launch_template_version::AsgLaunchTemplateVersionResourceSchema(ctx);
  s.markdown_description = std::string(kLaunchTemplateVersionMarkdownDescription);
  s.attributes.emplace("id", tf::schema::StringAttribute({.computed = true,
                                                          .description = "`ltv-…`",
                                                          .markdown_description = "`ltv-…`",
                                                          .plan_modifiers = {pm::UseStateForUnknown()}}));
  s.attributes.emplace("version_number",
                       tf::schema::Int64Attribute({.computed = true,
                                                   .description = "1, 2, 3… within the template.",
                                                   .markdown_description = "1, 2, 3… within the template.",
                                                   .plan_modifiers = {pm::UseStateForUnknown()}}));
  return s;
}

namespace {

class launchTemplateVersionResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_asg_launch_template_version";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = launchTemplateVersionSchema(ctx);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    versionModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::LaunchTemplateVersionSpec request = model.fields().toSpec(resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = client->autoscaling->CreateLaunchTemplateVersionWithResponse(ctx, model.ProjectId.ValueString(),
                                                                               Text(model.LaunchTemplateId), request);
    const auto* got = common::Record(*client, answer, &gen::CreateLaunchTemplateVersionResponse::JSON201,
                                     "Create launch template version", resp.diagnostics);
    if (!got) return;
    model.sync(*got, resp.diagnostics);
    // The version exists: a failed copy still puts it into state, with the
    // error, so that it stays tracked and is replaced.
    if (resp.diagnostics.HasError()) {
      model.Id = types::StringValue::Known(got->Id);
      common::NullUnknowns(model);
      if (model.MetadataOptions.IsUnknown()) model.MetadataOptions = MetadataOptionsValue();
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    versionModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    std::string project = Text(model.ProjectId);
    std::string template_id = Text(model.LaunchTemplateId);
    std::string id = Text(model.Id);
    if (auto parts = splitImportID(id, 3)) {
      project = (*parts)[0];
      template_id = (*parts)[1];
      id = (*parts)[2];
      model.ProjectId = types::StringValue::Known(project);
    }
    auto answer = client->autoscaling->GetLaunchTemplateVersionWithResponse(ctx, project, template_id, id);
    const auto* got = common::ReadOrRemove(*client, answer, "Read launch template version", resp);
    if (!got) return;
    model.sync(*got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError("Update launch template version", "versions are immutable; this is a provider bug");
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    versionModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->autoscaling->DeleteLaunchTemplateVersionWithResponse(ctx, Text(model.ProjectId),
                                                                               Text(model.LaunchTemplateId),
                                                                               Text(model.Id));
    if (!answer) {
      resp.diagnostics.AddError("Delete launch template version", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 204 || status == 404) return;
    if (status == 409) {
      resp.diagnostics.AddWarning("Launch template version kept",
                                  "the version is still referenced ($DEFAULT, a group, or it is the template's only "
                                  "version); it stays on the platform and is removed from state only.");
      return;
    }
    resp.diagnostics.AddError("Delete launch template version", client->HTTPError(status, answer->Body).Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resource::ImportStatePassthroughID(ctx, tf::tftypes::AttributePath().WithAttributeName("id"), req, resp);
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

}  // namespace

std::unique_ptr<resource::Resource> NewLaunchTemplateVersionResource() {
  return std::make_unique<launchTemplateVersionResource>();
}

}  // namespace asg
