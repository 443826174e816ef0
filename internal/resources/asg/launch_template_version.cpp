#include "internal/resources/asg/launch_template_version.h"

#include <utility>

#include "internal/resources/asg/frame.h"

namespace asg {

namespace types = tf::types;
using resource_asg_launch_template_version::MetadataOptionsValue;

versionFields versionFieldsOf(const versionModel& m) {
  tf::diag::Diagnostics ignored;
  types::ObjectValue options = m.MetadataOptions.ToObjectValue(ignored);
  return blueprintOf(m, ignored.HasError() ? versionFields().MetadataOptions : std::move(options));
}

void syncVersion(versionModel& m, const gen::LaunchTemplateVersion& v, tf::diag::Diagnostics& diags) {
  tf::diag::Diagnostics local;
  versionFields got = versionFieldsFromAPI(v, versionFieldsOf(m), local);
  diags.Append(local);
  if (local.HasError()) return;
  m.Id = types::StringValue::Known(v.Id);
  m.VersionNumber = types::Int64Value::Known(v.VersionNumber);
  m.LaunchTemplateId = types::StringValue::Known(v.TemplateId);
  m.AgentEnabled = got.AgentEnabled;
  m.Description = got.Description;
  m.FloatingIpPool = got.FloatingIpPool;
  m.IamInstanceProfileId = got.IamInstanceProfileId;
  m.ImageId = got.ImageId;
  m.InstanceType = got.InstanceType;
  m.KeyPairName = got.KeyPairName;
  m.PlacementGroupName = got.PlacementGroupName;
  m.RootStorageClass = got.RootStorageClass;
  m.RootVolumeSizeBytes = got.RootVolumeSizeBytes;
  m.SecurityGroupIds = got.SecurityGroupIds;
  m.SubnetId = got.SubnetId;
  m.SubnetIdStrategy = got.SubnetIdStrategy;
  m.TagsAtLaunch = got.TagsAtLaunch;
  m.UserData = got.UserData;
  if (got.MetadataOptions.IsNull()) {
    m.MetadataOptions = MetadataOptionsValue();
  } else {
    m.MetadataOptions = resource_asg_launch_template_version::NewMetadataOptionsValue(
        metadataOptionsAttrTypes(), got.MetadataOptions.Attributes(), diags);
  }
}

void syncCreatedVersion(versionModel& m, const gen::LaunchTemplateVersion& got, tf::diag::Diagnostics& diags) {
  syncVersion(m, got, diags);
  if (diags.HasError()) m.Id = types::StringValue::Known(got.Id);
}

gen::LaunchTemplateVersionSpec versionBody(const versionModel& m, tf::diag::Diagnostics& diags) {
  return versionFieldsOf(m).toSpec(diags);
}

base::Result<gen::GetLaunchTemplateVersionResponse> refuseVersionUpdate(const common::frameTools&,
                                                                        const base::Context&, const versionModel&,
                                                                        const versionModel&,
                                                                        tf::diag::Diagnostics& diags) {
  diags.AddError("Update launch template version", "versions are immutable; this is a provider bug");
  return base::Fail("versions are immutable");
}

}  // namespace asg
