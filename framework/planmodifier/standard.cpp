/*
 * Implements the stock plan modifiers as two private classes behind factory functions. The
 * replacement modifiers share one class and differ in their predicate and texts: MayReplace first
 * rules out cases where replacement makes no sense, then the predicate decides. The other class
 * copies the prior value over an unknown planned one.
 */
#include "framework/planmodifier/standard.h"

#include <memory>

#include "framework/schema/same_value.h"
#include "framework/tfsdk/data.h"

namespace tf::planmodifier {
namespace {

// The guard every replacement modifier shares: no replacement on create,
// on destroy, or when nothing changed (as the attribute's values compare).
bool MayReplace(const Request& req) {
  // A missing state or plan pointer counts the same as a null Raw(), so such a request never asks
  // for replacement.
  if (req.state == nullptr || req.state->Raw().IsNull()) return false;
  if (req.plan == nullptr || req.plan->Raw().IsNull()) return false;
  return !schema::SameValueAtPath(req.plan->Schema(), req.path, req.plan_value, req.state_value);
}

class RequiresReplaceIfModifier final : public Modifier {
 public:
  RequiresReplaceIfModifier(RequiresReplaceIfFunc predicate, std::string description,
                            std::string markdown)
      : predicate_(std::move(predicate)),
        description_(std::move(description)),
        markdown_(std::move(markdown)) {}

  std::string Description() const override { return description_; }
  std::string MarkdownDescription() const override { return markdown_; }
  bool MayRequireReplace() const override { return true; }
  void PlanModify(const base::Context& ctx, const Request& req, Response& resp) const override {
    if (!MayReplace(req)) return;
    // Starts false, so a predicate that leaves the flag untouched means no replacement. Its
    // diagnostics reach the response either way.
    bool replace = false;
    predicate_(ctx, req, replace, resp.diagnostics);
    // Only ever raises the flag; assigning replace directly would erase a request already present
    // in resp.
    if (replace) resp.requires_replace = true;
  }

 private:
  RequiresReplaceIfFunc predicate_;
  std::string description_;
  std::string markdown_;
};

class UseStateForUnknownModifier final : public Modifier {
 public:
  std::string Description() const override {
    return "Once set, the value of this attribute in state will not change.";
  }
  void PlanModify(const base::Context&, const Request& req, Response& resp) const override {
    // On create there is no prior value to keep, so the unknown has to stand.
    if (req.state == nullptr || req.state->Raw().IsNull()) return;
    if (req.plan_value.IsKnown()) return;
    // An unknown configuration value may later resolve to something other than the prior value, so
    // pinning it to state here could contradict the configuration.
    if (!req.config_value.IsKnown()) return;
    resp.plan_value = req.state_value;
  }
};

}  // namespace

// The predicate always agrees, which leaves the decision to MayReplace alone.
ModifierPtr RequiresReplace() {
  return RequiresReplaceIf(
      [](const base::Context&, const Request&, bool& replace, diag::Diagnostics&) {
        replace = true;
      },
      "If the value of this attribute changes, Terraform will destroy and recreate the resource.",
      "If the value of this attribute changes, Terraform will destroy and recreate the resource.");
}

ModifierPtr RequiresReplaceIf(RequiresReplaceIfFunc predicate, std::string description,
                              std::string markdown_description) {
  return std::make_shared<RequiresReplaceIfModifier>(std::move(predicate), std::move(description),
                                                     std::move(markdown_description));
}

ModifierPtr RequiresReplaceIfConfigured() {
  return RequiresReplaceIf(
      [](const base::Context&, const Request& req, bool& replace, diag::Diagnostics&) {
        // Tests the configuration, not the plan: an attribute removed from the configuration does
        // not force replacement, even when its planned value changes as a result.
        replace = !req.config_value.IsNull();
      },
      "If the value of this attribute is configured and changes, Terraform will destroy and "
      "recreate the resource.",
      "If the value of this attribute is configured and changes, Terraform will destroy and "
      "recreate the resource.");
}

ModifierPtr UseStateForUnknown() { return std::make_shared<UseStateForUnknownModifier>(); }

}  // namespace tf::planmodifier
