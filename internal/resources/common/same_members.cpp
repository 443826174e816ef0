/*
 * Builds plan modifiers that keep a difference without meaning, such as another order or null
 * against empty, from planning a change or a replacement. One kind puts the stored value back into
 * the plan when a predicate over configuration and state holds; the other leaves the planned value
 * alone and only decides whether to ask for replacement. MatchesOneForOne and HoldsNoMembers are
 * the comparisons beneath them.
 */
#include "internal/resources/common/same_members.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/planmodifier/standard.h"
#include "framework/tfsdk/data.h"

namespace common {
namespace {

class KeepStoredWhen final : public tf::planmodifier::Modifier {
 public:
  KeepStoredWhen(std::string description, KeepsStored keeps)
      : description_(std::move(description)), keeps_(std::move(keeps)) {}
  std::string Description() const override { return description_; }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    // The predicate sees the configured value, not the planned one; when it fails, the response
    // keeps whatever plan it came with.
    if (keeps_(req.config_value, req.state_value)) resp.plan_value = req.state_value;
  }

 private:
  std::string description_;
  KeepsStored keeps_;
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
    // A null state is a create and a null plan a destroy, so there is no object to replace.
    if (req.state == nullptr || req.state->Raw().IsNull() || req.plan == nullptr || req.plan->Raw().IsNull()) return;
    if (req.plan_value == req.state_value) return;
    // Null against [] stops here, while an unknown list does not count as empty and goes on to ask
    // for replacement.
    if (HoldsNoMembers(req.plan_value) && HoldsNoMembers(req.state_value)) return;
    resp.requires_replace = true;
  }
};

}  // namespace

tf::planmodifier::ModifierPtr keepStoredWhen(std::string description, KeepsStored keeps) {
  return std::make_shared<KeepStoredWhen>(std::move(description), std::move(keeps));
}

bool MatchesOneForOne(const tf::tftypes::Value& configured, const tf::tftypes::Value& stored, const KeepsStored& same) {
  if (configured.IsNull() || !configured.IsKnown() || stored.IsNull() || !stored.IsKnown()) return false;
  const std::vector<tf::tftypes::Value>& held = stored.Elements();
  // With equal sizes, giving each configured element its own stored one leaves no stored element
  // over.
  if (configured.Elements().size() != held.size()) return false;
  std::vector<bool> taken(held.size(), false);
  for (const tf::tftypes::Value& want : configured.Elements()) {
    // Earlier choices are never undone. Configured [a, a] against stored [a, b] under equality:
    // the first a takes index 0, the second skips it, fails on b and reaches 2, so the result is
    // false.
    std::size_t i = 0;
    while (i < held.size() && (taken[i] || !same(want, held[i]))) ++i;
    if (i == held.size()) return false;
    taken[i] = true;
  }
  return true;
}

tf::planmodifier::ModifierPtr sameMembersKeepState() {
  return keepStoredWhen("The same members in another order plan no change: the platform keeps its own order.",
                        [](const tf::tftypes::Value& configured, const tf::tftypes::Value& stored) {
                          // Checked first so that AsString never meets an unknown member.
                          return configured.IsWhollyKnown() && stored.IsWhollyKnown() &&
                                 MatchesOneForOne(configured, stored, [](const auto& want, const auto& have) {
                                   // A null member matches nothing, not even another null.
                                   return !want.IsNull() && !have.IsNull() && want.AsString() == have.AsString();
                                 });
                        });
}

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
  // An empty pointer casts to null and so gives false.
  return dynamic_cast<const RequiresReplaceEmptyIsNull*>(m.get()) != nullptr;
}

bool HoldsNoMembers(const tf::tftypes::Value& v) { return v.IsNull() || (v.IsWhollyKnown() && v.Length() == 0); }

}  // namespace common
