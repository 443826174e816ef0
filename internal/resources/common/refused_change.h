// The update of a resource that no call changes in part: a planned change of
// one of its attributes is refused with an error of the resource's own, at
// the attribute, before anything else of the step runs (resource_frame.h's
// `kRefusedChanges`, a description's `refuse_changes:`).
//
//   static constexpr std::array kRefusedChanges = {common::changeRefusal{
//       "tags", "Snapshot tags are immutable", "a snapshot's tags are set at creation; ..."}};
//
// RefusesChangeInPlan gives the same error in the resource's ModifyPlan.
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_CHANGE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_CHANGE_H_

#include <span>
#include <string>
#include <string_view>

#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/keep_prior_plan.h"

namespace common {

// A top-level attribute whose change an update refuses, with the error's
// summary and detail. With `unknown_unchanged`, an unknown planned value is
// the platform's to keep and no change; otherwise it differs from any
// stored value.
struct changeRefusal {
  std::string_view attribute;
  std::string_view summary;
  std::string_view detail;
  bool unknown_unchanged = false;
};

// True when the plan changes one of `refusals`' attributes from the prior
// state: the first such refusal's error is added at its attribute.
inline bool RefusesChange(const tf::tfsdk::Data& plan, const tf::tfsdk::Data& prior,
                          std::span<const changeRefusal> refusals, tf::diag::Diagnostics& diags) {
  for (const changeRefusal& r : refusals) {
    const tf::tftypes::Value planned = plan.Raw().Attribute(r.attribute);
    if (r.unknown_unchanged && planned.IsUnknown()) continue;
    if (planned == prior.Raw().Attribute(r.attribute)) continue;
    diags.AddAttributeError(Attr(std::string(r.attribute)), std::string(r.summary), std::string(r.detail));
    return true;
  }
  return false;
}

// The same refusal at plan time, so that a change the update would refuse
// is an error of the plan rather than of the apply (which would leave every
// later plan showing the change again): only on an update whose configured
// inputs are planned as the prior state holds them but for the refused
// attributes (another change may replace the object, which the apply
// decides), and only for a known planned value (an unknown one is left to
// the update).
inline bool RefusesChangeInPlan(const tf::resource::ModifyPlanRequest& req, const tf::tfsdk::Data& plan,
                                std::span<const changeRefusal> refusals, tf::diag::Diagnostics& diags) {
  if (req.state.Raw().IsNull() || plan.Raw().IsNull()) return false;
  for (std::string_view name : SettableAttributes(req.state.Schema())) {
    bool refused = false;
    for (const changeRefusal& r : refusals) refused = refused || r.attribute == name;
    if (refused) continue;
    if (req.config.Raw().Attribute(name).IsNull()) continue;
    if (plan.Raw().Attribute(name) != req.state.Raw().Attribute(name)) return false;
  }
  for (const changeRefusal& r : refusals) {
    const tf::tftypes::Value planned = plan.Raw().Attribute(r.attribute);
    if (planned.IsUnknown() || planned == req.state.Raw().Attribute(r.attribute)) continue;
    diags.AddAttributeError(Attr(std::string(r.attribute)), std::string(r.summary), std::string(r.detail));
    return true;
  }
  return false;
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_CHANGE_H_
