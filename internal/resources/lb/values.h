// How the load-balancing resources move values between their models and
// the platform's records.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_LB_VALUES_H_

#include <string>
#include <utility>
#include <vector>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace lb {

// The elements of a known list as strings, in order, and true; a null or
// unknown list gives no strings and false. Conversion errors are appended
// to `diags`.
std::pair<std::vector<std::string>, bool> stringList(const base::Context& ctx, const tf::types::ListValue& list,
                                                     tf::diag::Diagnostics& diags);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_VALUES_H_
