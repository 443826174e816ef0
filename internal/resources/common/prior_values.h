// Taking a model's open values from the prior state, for an update that
// writes the plan back without asking the platform (or whose read-back
// failed): what the plan left unknown is then what the state held.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_PRIOR_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_PRIOR_VALUES_H_

#include <tuple>

namespace common {

// Calls `visit(member)` with each member pointer of `M::kFields`, the
// model's field table, in order.
template <typename M, typename Visit>
void EachField(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field.member), ...); }, M::kFields);
}

// Every top-level value of `model` (a model with a kFields table) that is
// unknown takes the value of the same field in `prior`.
template <typename M>
void UnknownsFromPrior(M& model, const M& prior) {
  EachField<M>([&](auto member) {
    auto& v = model.*member;
    if constexpr (requires { v.IsUnknown(); }) {
      if (v.IsUnknown()) v = prior.*member;
    }
  });
}

// The same, for a plan: only values whose configuration is null (computed
// values the framework left open), so that an unknown configured value
// stays unknown.
template <typename M>
void UnknownsFromPriorUnlessConfigured(M& plan, const M& prior, const M& config) {
  EachField<M>([&](auto member) {
    auto& v = plan.*member;
    if constexpr (requires { v.IsUnknown(); }) {
      if (v.IsUnknown() && (config.*member).IsNull()) v = prior.*member;
    }
  });
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_PRIOR_VALUES_H_
