#include "internal/resources/common/keep_prior_plan.h"

#include <string>
#include <vector>

#include "framework/schema/same_value.h"

namespace common {
namespace {

template <typename Names>
void KeepPrior(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
               const Names& inputs) {
  const tf::tftypes::Value& prior = req.state.Raw();
  const tf::tftypes::Value& plan = resp.plan.Raw();
  const tf::tftypes::Value& config = req.config.Raw();
  if (prior.IsNull() || plan.IsNull() || plan == prior) return;
  const tf::schema::Schema& schema = req.state.Schema();
  for (std::string_view name : inputs) {
    const tf::tftypes::Value planned = plan.Attribute(name);
    const bool open = !planned.IsKnown() && config.Attribute(name).IsNull();
    const auto path = tf::tftypes::AttributePath().WithAttributeName(std::string(name));
    if (!tf::schema::SameValueAtPath(schema, path, planned, prior.Attribute(name)) && !open) return;
  }
  resp.plan.SetRaw(prior);
}

}  // namespace

void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                  std::initializer_list<std::string_view> inputs) {
  KeepPrior(req, resp, inputs);
}

void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp) {
  std::vector<std::string_view> inputs;
  for (const auto& [name, a] : req.state.Schema().attributes) {
    if (a.IsRequired() || a.IsOptional()) inputs.push_back(name);
  }
  KeepPrior(req, resp, inputs);
}

}  // namespace common
