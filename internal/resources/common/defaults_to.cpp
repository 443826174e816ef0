/*
 * Plans an input missing from the configuration by copying another attribute out of the prior
 * state; when a check fails, the response's plan value stays as it came in.
 */
#include "internal/resources/common/defaults_to.h"

#include <memory>
#include <string>
#include <utility>

#include "framework/tfsdk/data.h"

namespace common {
namespace {

class priorAttributeDefault : public tf::planmodifier::Modifier {
 public:
  priorAttributeDefault(std::string attribute, std::string description)
      : attribute_(std::move(attribute)), description_(std::move(description)) {}
  std::string Description() const override { return description_; }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    // A configured value that is still unknown is not null, so it returns here too and is not
    // overwritten.
    if (!req.config_value.IsNull() || req.state == nullptr || req.plan == nullptr) return;
    const tf::tftypes::Value& prior = req.state->Raw();
    // The prior state is null on a create and the plan is null on a destroy.
    if (prior.IsNull() || !prior.IsKnown() || req.plan->Raw().IsNull()) return;
    const tf::tftypes::Value value = prior.Attribute(attribute_);
    // With "g-1" stored under the attribute, an unset input plans "g-1"; a null stored there
    // changes nothing.
    if (value.IsKnown() && !value.IsNull()) resp.plan_value = value;
  }

 private:
  std::string attribute_;
  std::string description_;
};

}  // namespace

tf::planmodifier::ModifierPtr defaultsToPrior(std::string attribute, std::string description) {
  return std::make_shared<priorAttributeDefault>(std::move(attribute), std::move(description));
}

}  // namespace common
