#include "internal/resources/common/keep_prior_plan.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/schema/same_value.h"
#include "internal/resources/common/same_members.h"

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

// True when the attribute `name` of `schema` is a list whose null and
// empty values are one value to the platform (requiresReplaceEmptyIsNull).
bool EmptyIsNull(const tf::schema::Schema& schema, std::string_view name) {
  auto it = schema.attributes.find(std::string(name));
  if (it == schema.attributes.end()) return false;
  for (const auto& m : it->second.options.plan_modifiers) {
    if (IsRequiresReplaceEmptyIsNull(m)) return true;
  }
  return false;
}

template <typename Names>
void KeepPrior(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
               const Names& inputs) {
  const tf::tftypes::Value& prior = req.state.Raw();
  const tf::tftypes::Value& plan = resp.plan.Raw();
  const tf::tftypes::Value& config = req.config.Raw();
  if (prior.IsNull() || plan.IsNull() || plan == prior) return;
  const tf::schema::Schema& schema = req.state.Schema();
  // A configured empty list over a stored null (or the reverse) where both
  // mean none: the CLI wants the configured value planned, the rest stays.
  std::map<std::string, tf::tftypes::Value> configured;
  for (std::string_view name : inputs) {
    const tf::tftypes::Value planned = plan.Attribute(name);
    const tf::tftypes::Value stored = prior.Attribute(name);
    const auto path = tf::tftypes::AttributePath().WithAttributeName(std::string(name));
    if (tf::schema::SameValueAtPath(schema, path, planned, stored) ||
        PlansStoredValue(planned, stored, config.Attribute(name))) {
      continue;
    }
    if (!HoldsNoMembers(planned) || !HoldsNoMembers(stored) || !EmptyIsNull(schema, name)) return;
    configured.emplace(std::string(name), planned);
  }
  if (configured.empty()) {
    resp.plan.SetRaw(prior);
    return;
  }
  std::map<std::string, tf::tftypes::Value> attributes = prior.Attributes();
  for (auto& [name, v] : configured) attributes[name] = std::move(v);
  resp.plan.SetRaw(tf::tftypes::Value::Object(prior.type(), std::move(attributes)));
}

// True for two wholly known lists of the same strings, as many times each.
bool SameMembers(const tf::tftypes::Value& a, const tf::tftypes::Value& b) {
  if (a.IsNull() || b.IsNull() || !a.IsWhollyKnown() || !b.IsWhollyKnown() || a.Length() != b.Length()) return false;
  std::vector<std::string> left, right;
  for (const auto& e : a.Elements()) left.push_back(e.IsNull() ? std::string() : e.AsString());
  for (const auto& e : b.Elements()) right.push_back(e.IsNull() ? std::string() : e.AsString());
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  return left == right;
}

}  // namespace

void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                  std::initializer_list<std::string_view> inputs) {
  KeepPrior(req, resp, inputs);
}

void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                  const std::vector<std::string_view>& inputs) {
  KeepPrior(req, resp, inputs);
}

void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp) {
  KeepPrior(req, resp, SettableAttributes(req.state.Schema()));
}

void configuredOrderWhenUpdated(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                std::initializer_list<std::string_view> ordered) {
  const tf::tftypes::Value& prior = req.state.Raw();
  const tf::tftypes::Value& config = req.config.Raw();
  if (prior.IsNull() || resp.plan.Raw().IsNull() || config.IsNull()) return;
  // Whether the plan keeps the prior state whole once the rest is planned.
  tf::resource::ModifyPlanResponse kept{.plan = resp.plan};
  keepPriorWhenInputsUnchanged(req, kept);
  if (kept.plan.Raw() == prior) return;
  std::map<std::string, tf::tftypes::Value> attributes = resp.plan.Raw().Attributes();
  bool reordered = false;
  for (std::string_view name : ordered) {
    const tf::tftypes::Value configured = config.Attribute(name);
    tf::tftypes::Value& planned = attributes[std::string(name)];
    if (!configured.IsWhollyKnown() || configured.IsNull() || planned == configured) continue;
    if (!SameMembers(planned, configured)) continue;
    planned = configured;
    reordered = true;
  }
  if (reordered) resp.plan.SetRaw(tf::tftypes::Value::Object(resp.plan.Raw().type(), std::move(attributes)));
}

std::vector<std::string_view> SettableAttributes(const tf::schema::Schema& schema,
                                                 std::span<const std::string_view> except) {
  std::vector<std::string_view> inputs;
  for (const auto& [name, a] : schema.attributes) {
    if ((a.IsRequired() || a.IsOptional()) && std::ranges::find(except, std::string_view(name)) == except.end()) {
      inputs.push_back(name);
    }
  }
  return inputs;
}

}  // namespace common
