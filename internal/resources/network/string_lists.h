// Lists of strings between the network resources' models and the API's
// optional lists, for the resources that send a list only when it is known
// and read back what the platform holds.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_STRING_LISTS_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_STRING_LISTS_H_

#include <optional>
#include <string>

#include "api/gen/declarations.gen.h"
#include "api/gen/types.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"

namespace network {

// A list of strings that is never null or unknown: the strings of `list` in
// their order when it is present and not empty, else a known empty list.
tf::types::ListValue stringListOrEmpty(const base::Context& ctx, const std::optional<gen::List<std::string>>& list);

// The strings of a known list, in order (a known empty list gives a set,
// empty list, which goes out as []); null or unknown: absent. A conversion
// error adds its diagnostics and gives absent.
std::optional<gen::List<std::string>> stringsIfKnown(const tf::types::ListValue& list, tf::diag::Diagnostics& diags);

// The list to store for a list input the platform answers in an order of
// its own: `held` (as planned or in the prior state) when it holds the same
// strings as `answered`, the same number of times; `answered` otherwise.
tf::types::ListValue keepHeldOrder(const base::Context& ctx, const tf::types::ListValue& held,
                                   tf::types::ListValue answered);

// The list to store for an optional list input that the platform answers
// in an order of its own and leaves out when empty: the platform's members
// when it reports some (an imported object's null too gets them), in
// `held`'s order while the members are the same; none reported keeps a null
// `held` null and is a known empty list otherwise.
tf::types::ListValue answeredInputList(const base::Context& ctx, const tf::types::ListValue& held,
                                       const std::optional<gen::List<std::string>>& answered);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_STRING_LISTS_H_
