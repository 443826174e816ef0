// How the network resources copy the platform's optional fields into their
// models. Each takes the model's value as planned (or as in the prior
// state) and the field as answered.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "api/gen/declarations.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace network {

// A present member (even empty) as a known string. An absent one is null,
// except that a known "" in `value` stays: the platform leaves an empty
// text out, and the planned "" must survive the apply.
void syncOptionalString(tf::types::StringValue& value, const std::optional<std::string>& answer);

// Present tags as a known map (empty stays empty). Absent tags are null,
// except that a known empty map in `value` stays.
void syncTags(tf::types::MapValue& value, const std::optional<gen::Tags>& answer, tf::diag::Diagnostics& diags);

// A present list (non-null `answer`) as a known list of strings in its
// order; absent: null.
tf::types::ListValue nullableStringList(const std::vector<std::string>* answer);

// The prefix length of a CIDR block ("10.0.1.0/24" -> 24); none when the
// text is no block.
std::optional<std::int64_t> prefixLengthOf(std::string_view block);

// The owner object of `owner`, or the null value of `Value` when the
// platform reports none. `Value` is a generated module's OwnedByValue.
template <typename Value, typename Owner, typename Must>
Value ownedByValue(const std::optional<Owner>& owner, Must must) {
  if (!owner) return Value();
  return must(Value::AttributeTypes(), {{"id", tf::types::StringValue::Known(owner->Id)},
                                        {"kind", tf::types::StringValue::Known(std::string(owner->Kind.Value()))}});
}

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
