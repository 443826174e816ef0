#include "internal/resources/dns/planmodifiers.h"

#include <memory>
#include <string>

#include "internal/resources/dns/names.h"

namespace dns {
namespace {

class trailingDot final : public tf::planmodifier::Modifier {
 public:
  explicit trailingDot(bool ignore_case) : ignore_case_(ignore_case) {}

  std::string Description() const override {
    return "Plans the configured FQDN; one that differs from the state's only by the trailing dot the platform "
           "adds keeps the state's form.";
  }

  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    const auto& plan = req.plan_value;
    const auto& prior = req.state_value;
    if (plan.IsNull() || !plan.IsKnown() || plan.AsString().empty()) return;
    if (prior.IsNull() || !prior.IsKnown()) return;
    if (sameName(plan.AsString(), prior.AsString(), ignore_case_)) resp.plan_value = prior;
  }

 private:
  bool ignore_case_;
};

// Equal values, or numbers that are the same float64: a float default the
// framework plans as a double against the decimal text the CLI holds in
// the state.
bool sameInput(const tf::tftypes::Value& a, const tf::tftypes::Value& b) {
  if (a == b) return true;
  return a.type() == tf::tftypes::Type::Number() && b.type() == tf::tftypes::Type::Number() && !a.IsNull() &&
         !b.IsNull() && a.IsKnown() && b.IsKnown() && a.AsNumber().EqualAsFloat64(b.AsNumber());
}

}  // namespace

void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                  std::initializer_list<std::string_view> inputs) {
  const tf::tftypes::Value& prior = req.state.Raw();
  const tf::tftypes::Value& plan = resp.plan.Raw();
  const tf::tftypes::Value& config = req.config.Raw();
  if (prior.IsNull() || plan.IsNull() || plan == prior) return;
  for (std::string_view name : inputs) {
    const tf::tftypes::Value planned = plan.Attribute(name);
    const bool open = !planned.IsKnown() && config.Attribute(name).IsNull();
    if (!sameInput(planned, prior.Attribute(name)) && !open) return;
  }
  resp.plan.SetRaw(prior);
}

tf::planmodifier::ModifierPtr trailingDotPlanModifier(bool ignore_case) {
  return std::make_shared<trailingDot>(ignore_case);
}

}  // namespace dns
