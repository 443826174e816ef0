#include "internal/resources/asg/launch_template_version.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_asg_launch_template_version::MetadataOptionsValue;
using types::Known;
using velmoraclient::StringOrEmpty;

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

namespace {

// `m`'s project from an imported `id` ("<project>/<template>/<version>"),
// with the template and the version the id names; `m`'s own otherwise.
struct versionAddress {
  std::string project, template_id, id;
};
versionAddress resolveImported(versionModel& m) {
  versionAddress at{StringOrEmpty(m.ProjectId), StringOrEmpty(m.LaunchTemplateId), StringOrEmpty(m.Id)};
  if (auto parts = splitImportID(at.id, 3)) {
    at = {(*parts)[0], (*parts)[1], (*parts)[2]};
    m.ProjectId = types::StringValue::Known(at.project);
  }
  return at;
}

struct versionShape {
  using Model = versionModel;
  static constexpr const char* kTypeSuffix = "_asg_launch_template_version";
  static constexpr auto Schema = resource_asg_launch_template_version::AsgLaunchTemplateVersionResourceSchema;
  static constexpr const char* kRead = "Read launch template version";
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    Model resolved = m;
    const versionAddress at = resolveImported(resolved);
    return t.client.autoscaling->GetLaunchTemplateVersionWithResponse(ctx, at.project, at.template_id, at.id);
  }
  // The project of an imported id stays in the state.
  static void Sync(Model& m, const gen::LaunchTemplateVersion& got, tf::diag::Diagnostics& diags) {
    resolveImported(m);
    m.sync(got, diags);
  }
  static constexpr const char* kImportAttribute = "id";

  // The POST carries the client's random key. The version exists once it
  // answers: a failed copy still puts it into state, with the error, so
  // that it stays tracked and is replaced.
  static constexpr const char* kCreate = "Create launch template version";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::LaunchTemplateVersion> Create(const common::frameTools& t,
                                                                  const base::Context& ctx, Model& m,
                                                                  tf::diag::Diagnostics& diags) {
    const gen::LaunchTemplateVersionSpec request = m.fields().toSpec(diags);
    if (diags.HasError()) return {};
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_asg_launch_template_version create",
         .noun = "launch template version",
         .keyed = common::KeyChoice::kClientRandom},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.autoscaling->CreateLaunchTemplateVersionWithResponse(
              ctx, m.ProjectId.ValueString(), StringOrEmpty(m.LaunchTemplateId), request, {editor});
        },
        &gen::CreateLaunchTemplateVersionResponse::JSON201, common::kAsAnswered);
  }
  static void SyncCreated(Model& m, const gen::LaunchTemplateVersion& got, tf::diag::Diagnostics& diags) {
    m.sync(got, diags);
    if (diags.HasError()) m.Id = types::StringValue::Known(got.Id);
  }
};

// A version is never changed, and a delete the platform refuses while
// something references the version keeps it there with a warning.
class launchTemplateVersionResource final : public common::resourceFrame<versionShape> {
 public:
  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError("Update launch template version", "versions are immutable; this is a provider bug");
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    versionModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->autoscaling->DeleteLaunchTemplateVersionWithResponse(
        ctx, StringOrEmpty(model.ProjectId), StringOrEmpty(model.LaunchTemplateId), StringOrEmpty(model.Id));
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
};

}  // namespace

std::unique_ptr<resource::Resource> NewLaunchTemplateVersionResource() {
  return std::make_unique<launchTemplateVersionResource>();
}

}  // namespace asg
