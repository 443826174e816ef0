// The sixteen blueprint attributes of a launch template version, as the
// launch template's `version` block and the launch template version resource
// both hold them, and their conversions to the API's version specification
// and back from a stored version.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_VERSION_FIELDS_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_VERSION_FIELDS_H_

#include <utility>

#include "api/gen/autoscaling.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"
#include "internal/resources/asg/frame.h"

namespace asg {

struct versionFields {
  tf::types::BoolValue AgentEnabled;
  tf::types::StringValue Description;
  tf::types::StringValue FloatingIpPool;
  tf::types::StringValue IamInstanceProfileId;
  tf::types::StringValue ImageId;
  tf::types::StringValue InstanceType;
  tf::types::StringValue KeyPairName;
  // A plain object of metadataOptionsAttrTypes().
  tf::types::ObjectValue MetadataOptions = tf::types::ObjectValue::Null(metadataOptionsAttrTypes());
  tf::types::StringValue PlacementGroupName;
  tf::types::StringValue RootStorageClass;
  tf::types::Int64Value RootVolumeSizeBytes;
  tf::types::ListValue SecurityGroupIds = tf::types::ListValue::Null(tf::types::StringType());
  tf::types::StringValue SubnetId;
  tf::types::StringValue SubnetIdStrategy;
  tf::types::MapValue TagsAtLaunch = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::StringValue UserData;

  // The specification of a new version: imageId and instanceType always
  // (empty when not known), every other key when its value is known (an
  // empty text, list or map included); metadataOptions with its known
  // members when the object is known. Conversion problems go to `diags`.
  gen::LaunchTemplateVersionSpec toSpec(tf::diag::Diagnostics& diags) const;

  // The attributes by name (metadata_options as its plain object).
  tf::types::AttrValues Attributes() const;
};

// The blueprint attributes of a holder that names them as versionFields
// does (the template's `version` block, the version resource's model), with
// `metadata_options` the holder's as a plain object.
template <class Holder>
versionFields blueprintOf(const Holder& h, tf::types::ObjectValue metadata_options) {
  versionFields f;
  f.AgentEnabled = h.AgentEnabled;
  f.Description = h.Description;
  f.FloatingIpPool = h.FloatingIpPool;
  f.IamInstanceProfileId = h.IamInstanceProfileId;
  f.ImageId = h.ImageId;
  f.InstanceType = h.InstanceType;
  f.KeyPairName = h.KeyPairName;
  f.MetadataOptions = std::move(metadata_options);
  f.PlacementGroupName = h.PlacementGroupName;
  f.RootStorageClass = h.RootStorageClass;
  f.RootVolumeSizeBytes = h.RootVolumeSizeBytes;
  f.SecurityGroupIds = h.SecurityGroupIds;
  f.SubnetId = h.SubnetId;
  f.SubnetIdStrategy = h.SubnetIdStrategy;
  f.TagsAtLaunch = h.TagsAtLaunch;
  f.UserData = h.UserData;
  return f;
}

// A stored version as blueprint values. `prior` is what the plan or the
// state held: an optional text the platform leaves out stays a known "" when
// `prior` held "" (else null), and an absent or empty list or map stays a
// known empty one when `prior`'s was known (else null). agent_enabled,
// image_id and instance_type are always known; root_volume_size_bytes and
// subnet_id_strategy are known when present; metadata_options is an object
// of the members present, or null.
versionFields versionFieldsFromAPI(const gen::LaunchTemplateVersion& version, const versionFields& prior,
                                   tf::diag::Diagnostics& diags);

// True when the planned blueprint asks for nothing the prior one lacks:
// every attribute (and metadata options member) that the configuration sets,
// or that the plan holds known without it (a default), equals the prior's.
// An attribute left to the platform (null in the configuration, unknown in
// the plan) is not compared.
bool sameConfiguredBlueprint(const versionFields& planned, const versionFields& prior, const versionFields& config);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_VERSION_FIELDS_H_
