// Inputs a set text input refuses beside it, for a resource's ValidateConfig
// over the configuration read as its model: while the text is known and not
// empty, an error at each other input the configuration sets (unknown
// counts as set).
//
//   common::RefuseBeside(config.InstanceType, {{"vcpus", !config.Vcpus.IsNull()}}, "Custom shape ...",
//                        [](std::string_view attribute, const std::string& value) { return ...; }, diags);
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_BESIDE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_BESIDE_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/diag/diagnostics.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/attribute_path.h"

namespace common {

// An input refused beside the text, and whether the configuration sets it.
struct besideInput {
  std::string_view attribute;
  bool set;
};

// The errors, `summary` and `detail(attribute, text)`, of each set input.
template <class Detail>
void RefuseBeside(const tf::types::StringValue& text, std::initializer_list<besideInput> inputs,
                  std::string_view summary, const Detail& detail, tf::diag::Diagnostics& diags) {
  if (!tf::types::Known(text) || text.ValueString().empty()) return;
  for (const besideInput& input : inputs) {
    if (!input.set) continue;
    diags.AddAttributeError(Attr(std::string(input.attribute)), std::string(summary),
                            detail(input.attribute, text.ValueString()));
  }
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_REFUSED_BESIDE_H_
