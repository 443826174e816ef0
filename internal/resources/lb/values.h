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

// The strings as known string values, in order.
std::vector<tf::types::StringValue> stringValues(const std::vector<std::string>& strings);

// The elements of a known list as strings, in order, and true; a null or
// unknown list gives no strings and false. Conversion errors are appended
// to `diags`.
std::pair<std::vector<std::string>, bool> stringList(const base::Context& ctx, const tf::types::ListValue& list,
                                                     tf::diag::Diagnostics& diags);

// A present list as a known list of strings in the same order; absent: a
// null list of strings. Conversion errors are appended to `diags`.
tf::types::ListValue optStringList(const base::Context& ctx, const std::vector<std::string>* strings,
                                   tf::diag::Diagnostics& diags);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_VALUES_H_
