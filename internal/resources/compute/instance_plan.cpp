// The schema of velmora_instance: the generated attributes with the
// resource's own plan rules on top.
#include <fmt/format.h>

#include "framework/planmodifier/standard.h"
#include "framework/tfsdk/data.h"
#include "framework/types/primitive.h"
#include "framework/validator/number_validators.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/common/alias_replace.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/volume_size.h"

namespace compute {
namespace {

namespace planmodifier = tf::planmodifier;
namespace schema = tf::schema;
using tf::types::Int64Value;

constexpr const char* kPoolDescription =
    "If the effective floating-IP pool changes, Terraform will destroy and recreate the resource.";
constexpr const char* kNoNetworkDescription =
    "If no_network changes, Terraform will destroy and recreate the resource. No value in state counts as false.";

constexpr const char* kSecurityGroupsDescription =
    "Security groups on the instance's primary network interface. A change applies in place: the primary NIC's "
    "security groups are replaced with this list. Refresh reads the NIC's list, so a change made outside Terraform "
    "shows as a diff.";
constexpr const char* kRootVolumeSizeDescription =
    "Size of the root volume in bytes, a multiple of 1 GiB. Defaults to the image's size. Raising it grows the root "
    "volume in place, with the instance running; the guest filesystem is the guest's to grow. A root volume never "
    "shrinks: a smaller value is refused at plan time. Refresh reads the volume's real size.";
constexpr const char* kMetadataOptionsDescription =
    "Instance metadata service options, returned on the instance, set at launch and changed in place through the "
    "modify-metadata-options action; the state holds what the platform reports. `http_endpoint` is enforced: "
    "\"disabled\" turns off the whole metadata service for the instance, the SSH certificate agent plane included. "
    "The token requirement and the hop limit are only recorded (the metadata service always requires a session "
    "token). Omitted fields default to enabled, required and 1.";
constexpr const char* kAutostartDescription =
    "The instance's autostart flag; the platform's default is false. Changes apply in place.";

schema::Attribute* Find(schema::Attributes& attributes, const std::string& name, schema::AttributeKind kind) {
  auto it = attributes.find(name);
  if (it == attributes.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

void ReplaceOnFloatingIPPoolChange(schema::Attributes& attributes) {
  for (const char* name : {"floating_ip_pool", "floating_ippool"}) {
    schema::Attribute* a = Find(attributes, name, schema::AttributeKind::kString);
    if (a == nullptr) continue;
    std::vector<planmodifier::ModifierPtr> modifiers;
    if (a->IsComputed()) modifiers.push_back(planmodifier::UseStateForUnknown());
    for (const auto& m : a->options.plan_modifiers) {
      if (a->IsComputed() && common::IsUseStateForUnknown(m)) continue;  // already in front
      modifiers.push_back(m);
    }
    modifiers.push_back(common::floatingIPPoolReplace("floating_ip_pool", "floating_ippool", kPoolDescription));
    a->options.plan_modifiers = std::move(modifiers);
  }
}

void ReplaceOnNoNetworkChange(schema::Attributes& attributes) {
  schema::Attribute* a = Find(attributes, "no_network", schema::AttributeKind::kBool);
  if (a == nullptr) return;
  a->options.plan_modifiers.push_back(planmodifier::RequiresReplaceIf(
      [](const base::Context&, const planmodifier::Request& req, bool& replace, tf::diag::Diagnostics&) {
        replace = noNetworkReplace(req);
      },
      kNoNetworkDescription, kNoNetworkDescription));
}

void InPlaceNetworkAndDisk(schema::Attributes& attributes) {
  if (schema::Attribute* a = Find(attributes, "security_group_ids", schema::AttributeKind::kList)) {
    a->options.description = kSecurityGroupsDescription;
    a->options.markdown_description = kSecurityGroupsDescription;
  }
  if (schema::Attribute* a = Find(attributes, "root_volume_size_bytes", schema::AttributeKind::kInt64)) {
    a->options.description = kRootVolumeSizeDescription;
    a->options.markdown_description = kRootVolumeSizeDescription;
    a->options.plan_modifiers.push_back(common::rootVolumeNeverShrinks());
    // The platform cannot make a disk of no size; it would launch one of
    // the image's size and the apply would not match the plan.
    a->options.validators.push_back(tf::validator::Int64AtLeast(1));
  }
}

void Describe(schema::Attributes& attributes, const char* name, const char* text) {
  auto it = attributes.find(name);
  if (it == attributes.end()) return;
  it->second.options.description = text;
  it->second.options.markdown_description = text;
}

}  // namespace

bool noNetworkReplace(const planmodifier::Request& req) {
  if (req.plan_value.IsUnknown()) return true;
  const bool planned = !req.plan_value.IsNull() && req.plan_value.AsBool();
  const bool prior = req.state_value.IsKnown() && !req.state_value.IsNull() && req.state_value.AsBool();
  return planned != prior;
}

schema::Schema instanceSchema(const base::Context& ctx) {
  schema::Schema s = resource_instance::InstanceResourceSchema(ctx);
  ReplaceOnFloatingIPPoolChange(s.attributes);
  ReplaceOnNoNetworkChange(s.attributes);
  // Inputs that take effect only at launch: the custom shape (the resize
  // action promises nothing about a running instance) and the root volume's
  // pool and name. A configured change replaces the instance rather than
  // being planned as an update that sends nothing.
  common::ReplaceOnChange(s, {"vcpus", "memory_bytes", "root_pool_id", "root_volume_name"});
  common::keepStateForReplaceOnlyComputed(ctx, s.attributes);
  InPlaceNetworkAndDisk(s.attributes);
  Describe(s.attributes, "metadata_options", kMetadataOptionsDescription);
  Describe(s.attributes, "autostart", kAutostartDescription);
  return s;
}

}  // namespace compute
