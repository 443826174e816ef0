// Model values against the API's optional fields, as the resources send
// and store them: known values are sent, absent fields are
// stored as null.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_MODEL_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_MODEL_VALUES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/gen/declarations.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/prior_values.h"

namespace common {

// A known value as a present one (a known "", 0 or false too: they are
// sent); null or unknown: absent.
std::optional<std::string> OptionalString(const tf::types::StringValue& value);
std::optional<std::int64_t> OptionalInt64(const tf::types::Int64Value& value);

// An update's optional text: the planned text when known; "" when the plan
// removes a text the state holds (null planned, not null before), which is
// how the platform clears an optional text; absent otherwise (unknown, or
// null both times).
std::optional<std::string> StringOrCleared(const tf::types::StringValue& planned,
                                           const tf::types::StringValue& prior);

// A present value as a known one (a present "", 0 or false too); absent:
// null.
tf::types::StringValue NullableString(const std::optional<std::string>& value);
tf::types::Int64Value NullableInt64(const std::optional<std::int64_t>& value);
tf::types::BoolValue NullableBool(const std::optional<bool>& value);
// A present, non-empty text as a known value; absent or empty: null.
tf::types::StringValue NullIfEmpty(const std::optional<std::string>& value);
// Strings as a known list of strings, in their order.
tf::types::ListValue StringList(const std::vector<std::string>& values);
// Strings as a known set of strings.
tf::types::SetValue StringSet(const std::vector<std::string>& values);

// The strings of a known list or set; null or unknown, or a value that does
// not convert (its diagnostics added): none.
template <class V>
std::optional<std::vector<std::string>> StringsOf(const V& v, tf::diag::Diagnostics& diags) {
  if (v.IsNull() || v.IsUnknown()) return std::nullopt;
  std::vector<std::string> out;
  tf::diag::Diagnostics conversion = v.ElementsAs(out);
  const bool failed = conversion.HasError();
  diags.Append(std::move(conversion));
  if (failed) return std::nullopt;
  return out;
}

// A known list as the client's list (an empty list stays an empty, present
// list, sent as []); null, unknown or not converting: absent.
std::optional<gen::List<std::string>> ListFromModel(const tf::types::ListValue& list, tf::diag::Diagnostics& diags);

// A known map as Tags (an empty map stays an empty, present map); null or
// unknown: absent. A map that does not convert adds its diagnostics and
// gives absent.
std::optional<gen::Tags> TagsFromModel(const tf::types::MapValue& tags, tf::diag::Diagnostics& diags);

// Tags as a known map of strings (empty stays empty); absent: a null map.
tf::types::MapValue TagsToModel(const std::optional<gen::Tags>& tags, tf::diag::Diagnostics& diags);

// The fingerprint text of a tags value: "" for null or unknown, else the
// entries in key order as a JSON object ({"a":"1","b":"2"}), so that the
// same map always gives the same text and no key or value can pass for a
// separator.
std::string TagsFingerprint(const tf::types::MapValue& tags);

// True when `list` is known, converts to strings and holds the same strings
// as `strings` the same number of times, in any order.
bool sameMembers(const base::Context& ctx, const tf::types::ListValue& list, const std::vector<std::string>& strings);

// `v` made false when it is null or unknown: a flag of the provider's own
// that no answer carries, false unless the model holds it.
void FalseIfUnset(tf::types::BoolValue& v);

// `v` made null (of its own type) when it is unknown; lists and maps keep
// their element type.
template <typename V>
void NullIfUnknown(V& v) {
  if (!v.IsUnknown()) return;
  if constexpr (std::is_same_v<V, tf::types::ListValue> || std::is_same_v<V, tf::types::SetValue> ||
                std::is_same_v<V, tf::types::MapValue>) {
    v = V::Null(v.ElementType().empty() ? tf::types::AnyType(tf::types::StringType()) : v.ElementType());
  } else {
    v = V();
  }
}

// Every unknown top-level value of `model` (a model with a kFields table)
// made null, as the state written after a create whose object exists but
// whose wait or follow-up failed must hold no unknown: the plan, with what
// the platform reported copied in, then this. Members that are not
// framework values (nested models held in std::optional) are left alone.
template <typename M>
void NullUnknowns(M& model) {
  EachField<M>([&](auto member) {
    auto& v = model.*member;
    if constexpr (requires { v.IsUnknown(); }) NullIfUnknown(v);
  });
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_MODEL_VALUES_H_
