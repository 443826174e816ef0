/*
 * Converts a launch template version's blueprint between framework values and API structures, and
 * compares two blueprints. Outbound, null and unknown values are left out of the request, except
 * that the image and the instance type are sent as empty texts. Inbound, the prior values decide
 * whether something the platform omits reads back as empty or as null, which keeps a configured ""
 * from turning into a difference. The comparison works on the name-to-value maps from
 * Attributes(), with the configuration telling which planned values were really asked for.
 */
#include "internal/resources/asg/version_fields.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "internal/resources/common/api_fields.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"

namespace asg {

namespace types = tf::types;
using common::fields::Read;
using common::fields::ReadRule;
using types::Known;

namespace {

// A known "" is returned as "", not as nullopt, so an explicitly emptied text still reaches the
// request.
std::optional<std::string> TextIfKnown(const types::StringValue& v) {
  if (!Known(v)) return std::nullopt;
  return v.ValueString();
}

// A null pointer stands both for an absent name and for a value of another type, so callers need
// one check. The pointer refers into `object` and lives no longer than it does.
template <typename V>
const V* Member(const types::ObjectValue& object, const std::string& name) {
  auto it = object.Attributes().find(name);
  return it == object.Attributes().end() ? nullptr : it->second.template As<V>();
}

// Null and unknown members are left unset, so a known object with nothing known in it still gives
// a request object, only an empty one.
gen::MetadataOptions MetadataOptionsRequest(const types::ObjectValue& object) {
  gen::MetadataOptions out;
  if (auto* v = Member<types::StringValue>(object, "http_endpoint"); v && Known(*v)) {
    out.HttpEndpoint = gen::MetadataOptionsHttpEndpoint(v->ValueString());
  }
  if (auto* v = Member<types::Int64Value>(object, "http_put_response_hop_limit"); v && Known(*v)) {
    out.HttpPutResponseHopLimit = v->ValueInt64();
  }
  if (auto* v = Member<types::StringValue>(object, "http_tokens"); v && Known(*v)) {
    out.HttpTokens = gen::MetadataOptionsHttpTokens(v->ValueString());
  }
  if (auto* v = Member<types::StringValue>(object, "instance_metadata_tags"); v && Known(*v)) {
    out.InstanceMetadataTags = gen::MetadataOptionsInstanceMetadataTags(v->ValueString());
  }
  return out;
}

types::ObjectValue MetadataOptionsFromAPI(const std::optional<gen::MetadataOptions>& got) {
  // The null is typed, so it fits the attribute whether or not the platform reported options.
  if (!got) return types::ObjectValue::Null(metadataOptionsAttrTypes());
  // Generic because the three text members have different enum types; an absent one becomes null,
  // not "".
  auto text = [](const auto& e) {
    return e ? types::StringValue::Known(e->Value()) : types::StringValue::Null();
  };
  return types::ObjectValue::Must(
      metadataOptionsAttrTypes(),
      {{"http_endpoint", text(got->HttpEndpoint)},
       {"http_put_response_hop_limit", common::NullableInt64(got->HttpPutResponseHopLimit)},
       {"http_tokens", text(got->HttpTokens)},
       {"instance_metadata_tags", text(got->InstanceMetadataTags)}});
}

// The rule of sameConfiguredBlueprint over one attribute map.
bool SameConfigured(const types::AttrValues& planned, const types::AttrValues& prior,
                    const types::AttrValues& config) {
  for (const auto& [name, plan] : planned) {
    auto c = config.find(name);
    // Only a null or missing entry counts as not configured. A configured value that is still
    // unknown counts as configured and goes on to the comparison.
    const bool configured = c != config.end() && !c->second.IsNull();
    // Left to the platform, so there is nothing to compare. A default is also absent from the
    // configuration but known in the plan, so it is not skipped.
    if (!configured && plan.IsUnknown()) continue;
    auto p = prior.find(name);
    // A planned name the prior lacks counts as a difference.
    if (p == prior.end()) return false;
    const auto* plan_object = plan.As<types::ObjectValue>();
    const auto* prior_object = p->second.As<types::ObjectValue>();
    const auto* config_object = configured ? c->second.As<types::ObjectValue>() : nullptr;
    // Objects are compared member by member so that the skip above applies inside them. With only
    // http_tokens configured and http_endpoint unknown in the plan, the result hangs on
    // http_tokens; comparing whole objects would also weigh the unknown endpoint against the prior
    // one.
    if (plan_object && prior_object && config_object && Known(*plan_object) && Known(*prior_object) &&
        Known(*config_object)) {
      if (!SameConfigured(plan_object->Attributes(), prior_object->Attributes(), config_object->Attributes())) {
        return false;
      }
      continue;
    }
    // Reached by plain values, lists and maps, and by objects that are not known in all three
    // places.
    if (!plan.Equal(p->second)) return false;
  }
  return true;
}

}  // namespace

gen::LaunchTemplateVersionSpec versionFields::toSpec(tf::diag::Diagnostics& diags) const {
  gen::LaunchTemplateVersionSpec request;
  if (Known(AgentEnabled)) request.AgentEnabled = AgentEnabled.ValueBool();
  // These two are plain strings in the request, not optionals, so a value that is not known has to
  // become "".
  request.ImageId = Known(ImageId) ? ImageId.ValueString() : "";
  request.InstanceType = Known(InstanceType) ? InstanceType.ValueString() : "";
  request.Description = TextIfKnown(Description);
  request.FloatingIpPool = TextIfKnown(FloatingIpPool);
  request.IamInstanceProfileId = TextIfKnown(IamInstanceProfileId);
  request.KeyPairName = TextIfKnown(KeyPairName);
  request.PlacementGroupName = TextIfKnown(PlacementGroupName);
  request.RootStorageClass = TextIfKnown(RootStorageClass);
  request.SubnetId = TextIfKnown(SubnetId);
  if (Known(SubnetIdStrategy)) {
    request.SubnetIdStrategy = gen::LaunchTemplateVersionSpecSubnetIdStrategy(SubnetIdStrategy.ValueString());
  }
  request.UserData = TextIfKnown(UserData);
  request.RootVolumeSizeBytes = common::OptionalInt64(RootVolumeSizeBytes);
  // Takes `diags` because the elements must be converted; a problem there is reported and does not
  // stop the rest of the request.
  request.SecurityGroupIds = listStrings(SecurityGroupIds, diags);
  request.TagsAtLaunch = common::TagsFromModel(TagsAtLaunch, diags);
  if (Known(MetadataOptions)) request.MetadataOptions = MetadataOptionsRequest(MetadataOptions);
  return request;
}

// The keys are what the comparison matches on. It walks the planned map, so an attribute left out
// here would never be compared and a change to it would go unnoticed.
types::AttrValues versionFields::Attributes() const {
  return {{"agent_enabled", AgentEnabled},
          {"description", Description},
          {"floating_ip_pool", FloatingIpPool},
          {"iam_instance_profile_id", IamInstanceProfileId},
          {"image_id", ImageId},
          {"instance_type", InstanceType},
          {"key_pair_name", KeyPairName},
          {"metadata_options", MetadataOptions},
          {"placement_group_name", PlacementGroupName},
          {"root_storage_class", RootStorageClass},
          {"root_volume_size_bytes", RootVolumeSizeBytes},
          {"security_group_ids", SecurityGroupIds},
          {"subnet_id", SubnetId},
          {"subnet_id_strategy", SubnetIdStrategy},
          {"tags_at_launch", TagsAtLaunch},
          {"user_data", UserData}};
}

versionFields versionFieldsFromAPI(const gen::LaunchTemplateVersion& v, const versionFields& prior,
                                   tf::diag::Diagnostics& diags) {
  versionFields out;
  // These three are copied without looking at `prior`, because a stored version carries them as
  // plain fields.
  out.AgentEnabled = types::BoolValue::Known(v.AgentEnabled);
  out.ImageId = types::StringValue::Known(v.ImageId);
  out.InstanceType = types::StringValue::Known(v.InstanceType);
  out.Description = common::TextKeepingEmpty(prior.Description, v.Description);
  out.FloatingIpPool = common::TextKeepingEmpty(prior.FloatingIpPool, v.FloatingIpPool);
  out.IamInstanceProfileId = common::TextKeepingEmpty(prior.IamInstanceProfileId, v.IamInstanceProfileId);
  out.KeyPairName = common::TextKeepingEmpty(prior.KeyPairName, v.KeyPairName);
  out.PlacementGroupName = common::TextKeepingEmpty(prior.PlacementGroupName, v.PlacementGroupName);
  out.RootStorageClass = common::TextKeepingEmpty(prior.RootStorageClass, v.RootStorageClass);
  out.SubnetId = common::TextKeepingEmpty(prior.SubnetId, v.SubnetId);
  out.UserData = common::TextKeepingEmpty(prior.UserData, v.UserData);
  // The API holds this as an optional enum, so it is unwrapped to an optional text before the
  // prior value is considered.
  out.SubnetIdStrategy = common::StringKeepingEmpty(
      prior.SubnetIdStrategy, v.SubnetIdStrategy ? std::optional<std::string>(v.SubnetIdStrategy->Value())
                                                 : std::nullopt);
  out.RootVolumeSizeBytes = common::NullableInt64(v.RootVolumeSizeBytes);
  // With a prior known [] and no groups in the answer this gives a known []; with a null prior the
  // same answer gives null.
  out.SecurityGroupIds = Read<ReadRule::kEmptyWhileKnown>(prior.SecurityGroupIds, v.SecurityGroupIds, diags);
  out.TagsAtLaunch = Read<ReadRule::kEmptyWhileKnown>(prior.TagsAtLaunch, v.TagsAtLaunch, diags);
  // Built from the answer alone; `prior` has no part in it.
  out.MetadataOptions = MetadataOptionsFromAPI(v.MetadataOptions);
  return out;
}

// Argument order matters: the planned map drives the walk, and the configuration only decides what
// is skipped or descended into.
bool sameConfiguredBlueprint(const versionFields& planned, const versionFields& prior, const versionFields& config) {
  return SameConfigured(planned.Attributes(), prior.Attributes(), config.Attributes());
}

}  // namespace asg
