/*
 * Builds a plan modifier that compares one configured spelling with the value the prior state held
 * under either spelling. The factory fixes both attribute names, and PlanModify reads them from
 * the state on each run, changing nothing but the response.
 */
#include "internal/resources/common/alias_replace.h"

#include <memory>
#include <utility>

#include "framework/tfsdk/data.h"
#include "framework/types/primitive.h"

namespace common {
namespace {

namespace planmodifier = tf::planmodifier;
using tf::tftypes::AttributePath;
using tf::types::StringValue;

class AliasReplace final : public planmodifier::Modifier {
 public:
  AliasReplace(std::string current, std::string alias, std::string description)
      : current_(std::move(current)), alias_(std::move(alias)), description_(std::move(description)) {}

  std::string Description() const override { return description_; }
  bool MayRequireReplace() const override { return true; }
  void PlanModify(const base::Context&, const planmodifier::Request& req,
                  planmodifier::Response& resp) const override {
    // Without a prior state this is a create, and with a null plan a destroy: neither has anything
    // to replace.
    if (req.state == nullptr || req.state->Raw().IsNull()) return;
    if (req.plan == nullptr || req.plan->Raw().IsNull()) return;
    if (req.config_value.IsNull()) return;
    // A value known only once applied (another object's identifier) may
    // name another one: replaced now, as the final plan could otherwise
    // turn an update into a replacement.
    if (req.config_value.IsUnknown()) {
      resp.requires_replace = true;
      return;
    }
    StringValue current;
    StringValue old;
    resp.diagnostics.Append(req.state->GetAttribute(AttributePath().WithAttributeName(current_), current));
    resp.diagnostics.Append(req.state->GetAttribute(AttributePath().WithAttributeName(alias_), old));
    // After a failed read the prior value is not known, so no comparison is made.
    if (resp.diagnostics.HasError()) return;
    // With current null and alias "a" in the state, configuring current as "a" compares equal and
    // replaces nothing, while "b" replaces.
    const StringValue& prior = current.IsNull() || current.IsUnknown() ? old : current;
    // With neither spelling held, a configured "" also counts as unchanged.
    const std::string prior_text = prior.IsNull() || prior.IsUnknown() ? "" : prior.ValueString();
    if (prior_text != req.config_value.AsString()) resp.requires_replace = true;
  }

 private:
  std::string current_;
  std::string alias_;
  std::string description_;
};

}  // namespace

planmodifier::ModifierPtr floatingIPPoolReplace(std::string current, std::string alias, std::string description) {
  return std::make_shared<AliasReplace>(std::move(current), std::move(alias), std::move(description));
}

}  // namespace common
