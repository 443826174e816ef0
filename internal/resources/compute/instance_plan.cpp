// The schema of velmora_instance: the generated attributes with the
// resource's own plan rules on top.
#include <fmt/format.h>

#include "framework/planmodifier/standard.h"
#include "framework/tfsdk/data.h"
#include "framework/types/primitive.h"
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

schema::Attribute* Find(schema::Attributes& attributes, const std::string& name, schema::AttributeKind kind) {
  auto it = attributes.find(name);
  // A missing name and a name of another kind both come back as null, which each rule below takes
  // as nothing to do, so a schema without the attribute passes through unchanged.
  if (it == attributes.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

void ReplaceOnFloatingIPPoolChange(schema::Attributes& attributes) {
  // Both spellings get the rule, and the modifier is told both names, so that it can judge the
  // pool and not the attribute: "default" moving from floating_ippool to floating_ip_pool replaces
  // nothing.
  for (const char* name : {"floating_ip_pool", "floating_ippool"}) {
    schema::Attribute* a = Find(attributes, name, schema::AttributeKind::kString);
    if (a == nullptr) continue;
    std::vector<planmodifier::ModifierPtr> modifiers;
    // The state's value has to be in place before the replace rule compares. Behind it, a computed
    // pool left out of the configuration would still be unknown at that point.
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

void RootVolumeNeverShrinks(schema::Attributes& attributes) {
  // A volume of 20 GiB planned at 10 GiB is an error, growth to 30 GiB goes through without a
  // replacement, and a size that was null in state accepts 10 GiB.
  if (schema::Attribute* a = Find(attributes, "root_volume_size_bytes", schema::AttributeKind::kInt64)) {
    a->options.plan_modifiers.push_back(common::rootVolumeNeverShrinks());
  }
}

}  // namespace

// Compares the two sides as plain booleans with null as false, so null to false keeps the instance
// and false to true replaces it. An unknown plan value could still turn out true and replaces at
// once; an unknown prior value counts as false.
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
  common::keepStateForReplaceOnlyComputed(ctx, s.attributes);
  RootVolumeNeverShrinks(s.attributes);
  return s;
}

}  // namespace compute
