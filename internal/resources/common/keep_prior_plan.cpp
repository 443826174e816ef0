#include "internal/resources/common/keep_prior_plan.h"

#include <string>
#include <vector>

#include "framework/schema/same_value.h"

namespace common {
namespace {

// True when `planned` plans `prior` in effect: the same value, or one the
// framework opened where the configuration leaves the value out; member by
// member inside an object the configuration holds, whose computed members
// the framework opens too (a nested input set in part).
bool PlansStoredValue(const tf::tftypes::Value& planned, const tf::tftypes::Value& prior,
                      const tf::tftypes::Value& config) {
  if (planned == prior) return true;
  if (!planned.IsKnown()) return config.IsNull();
  if (planned.IsNull() || prior.IsNull() || !prior.IsKnown() || config.IsNull() || !config.IsKnown() ||
      planned.type().kind() != tf::tftypes::Type::Kind::Object) {
    return false;
  }
  for (const auto& [name, member] : planned.Attributes()) {
    if (!PlansStoredValue(member, prior.Attribute(name), config.Attribute(name))) return false;
  }
  return true;
}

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
    const tf::tftypes::Value stored = prior.Attribute(name);
    const auto path = tf::tftypes::AttributePath().WithAttributeName(std::string(name));
    if (!tf::schema::SameValueAtPath(schema, path, planned, stored) &&
        !PlansStoredValue(planned, stored, config.Attribute(name))) {
      return;
    }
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
