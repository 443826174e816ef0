// The update of a resource that no call changes in part: a planned change of
// one of its attributes is refused with an error of the resource's own, at
// the attribute, before anything else of the step runs (resource_frame.h's
// `kRefusedChanges`, a description's `refuse_changes:`).
//
//   static constexpr std::array kRefusedChanges = {common::changeRefusal{
//       "tags", "Snapshot tags are immutable", "a snapshot's tags are set at creation; ..."}};
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_CHANGE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_CHANGE_H_

#include <span>
#include <string>
#include <string_view>

#include "framework/diag/diagnostics.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/path.h"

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
    diags.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName(std::string(r.attribute)),
                            std::string(r.summary), std::string(r.detail));
    return true;
  }
  return false;
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_CHANGE_H_
