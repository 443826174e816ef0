// Conversions the tenancy resources share between their models and the
// platform's answers. The platform leaves empty optional fields out of its
// answers and may list a set of strings in another order, so each helper
// takes the model's current value (the plan on create and update, the state
// on read) and keeps it where the answer means the same thing.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_VALUES_H_

#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/types.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/model_values.h"

namespace platform {


// The answer's list: `current` when it holds the same members in another
// order, else the answer's strings in its order; a list the answer never
// set is null, an empty one an empty list.
tf::types::ListValue stringListFromAnswer(const base::Context& ctx, const tf::types::ListValue& current,
                                          const gen::List<std::string>& answer, tf::diag::Diagnostics& diags);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_VALUES_H_
