#include "internal/resources/common/same_members.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/planmodifier/standard.h"
#include "framework/tfsdk/data.h"

namespace common {
namespace {

// The strings of a wholly known list of strings, sorted; none otherwise.
std::optional<std::vector<std::string>> SortedStrings(const tf::tftypes::Value& v) {
  if (v.IsNull() || !v.IsWhollyKnown()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : v.Elements()) {
    if (e.IsNull()) return std::nullopt;
    out.push_back(e.AsString());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class SameMembersKeepState final : public tf::planmodifier::Modifier {
 public:
  std::string Description() const override {
    return "The same members in another order plan no change: the platform keeps its own order.";
  }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    auto configured = SortedStrings(req.config_value);
    auto prior = SortedStrings(req.state_value);
    if (configured && prior && *configured == *prior) resp.plan_value = req.state_value;
  }
};

class RequiresReplaceEmptyIsNull final : public tf::planmodifier::Modifier {
 public:
  // The standard text: to the platform an empty list is no change of value.
  std::string Description() const override {
    return "If the value of this attribute changes, Terraform will destroy and recreate the resource.";
  }
  bool MayRequireReplace() const override { return true; }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    if (req.state == nullptr || req.state->Raw().IsNull() || req.plan == nullptr || req.plan->Raw().IsNull()) return;
    if (req.plan_value == req.state_value) return;
    if (HoldsNoMembers(req.plan_value) && HoldsNoMembers(req.state_value)) return;
    resp.requires_replace = true;
  }
};

}  // namespace

tf::planmodifier::ModifierPtr sameMembersKeepState() { return std::make_shared<SameMembersKeepState>(); }

tf::planmodifier::ModifierPtr requiresReplaceEmptyIsNull() { return std::make_shared<RequiresReplaceEmptyIsNull>(); }

tf::planmodifier::ModifierPtr requiresReplaceUnlessNew(const std::string& noun) {
  const std::string text =
      "Replaces the " + noun + " when the value changes, unless the state has no value yet (after an import).";
  return tf::planmodifier::RequiresReplaceIf(
      [](const base::Context&, const tf::planmodifier::Request& req, bool& requires_replace, tf::diag::Diagnostics&) {
        requires_replace = !req.state_value.IsNull();
      },
      text, text);
}

bool IsRequiresReplaceEmptyIsNull(const tf::planmodifier::ModifierPtr& m) {
  return dynamic_cast<const RequiresReplaceEmptyIsNull*>(m.get()) != nullptr;
}

bool HoldsNoMembers(const tf::tftypes::Value& v) { return v.IsNull() || (v.IsWhollyKnown() && v.Length() == 0); }

}  // namespace common
