/*
 * Keeps the state's spelling of a name in the plan when the configured one differs only by its
 * final dot, or by case if asked. The modifier writes the response only on such a match, so the
 * plan otherwise stands.
 */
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
    // The null and unknown tests come first, so AsString is reached only with a known text.
    if (plan.IsNull() || !plan.IsKnown() || plan.AsString().empty()) return;
    if (prior.IsNull() || !prior.IsKnown()) return;
    if (sameName(plan.AsString(), prior.AsString(), ignore_case_)) resp.plan_value = prior;
  }

 private:
  bool ignore_case_;
};

}  // namespace

tf::planmodifier::ModifierPtr trailingDotPlanModifier(bool ignore_case) {
  return std::make_shared<trailingDot>(ignore_case);
}

}  // namespace dns
