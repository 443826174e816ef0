// The fingerprint text of a list of nested objects, for an idempotency
// key's extras: each element's chosen members, in the order given, joined
// by ":" (a text StringOrEmpty, a number Int64OrZero, a bool BoolToStr, or
// "?" for a bool that is not set, which is not the same as false), the
// elements joined by ","; a null or unknown list is "". The elements are
// those the list reads as `V`; a conversion problem leaves the rest out.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_ELEMENTS_TEXT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_ELEMENTS_TEXT_H_

#include <string>
#include <type_traits>
#include <vector>

#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/velmoraclient/idempotency.h"

namespace common {

namespace elements_text_detail {

template <class M>
std::string MemberText(const M& v) {
  if constexpr (std::is_same_v<M, tf::types::BoolValue>) {
    return v.IsNull() || v.IsUnknown() ? std::string("?") : velmoraclient::BoolToStr(v);
  } else if constexpr (std::is_same_v<M, tf::types::Int64Value>) {
    return velmoraclient::Int64OrZero(v);
  } else {
    static_assert(std::is_same_v<M, tf::types::StringValue>, "a member's text is a string's, a number's or a bool's");
    return velmoraclient::StringOrEmpty(v);
  }
}

}  // namespace elements_text_detail

template <class V, class... M>
std::string ElementsText(const tf::types::ListValue& list, M V::*... members) {
  std::vector<V> elements;
  if (!list.IsNull() && !list.IsUnknown()) {
    // The key is made before the body converts the list, whose conversion
    // reports the problem.
    tf::diag::Diagnostics ignored;
    ignored.Append(list.ElementsAs(elements));
  }
  std::string out;
  for (const V& e : elements) {
    if (!out.empty()) out += ",";
    bool first = true;
    ((out += (first ? "" : ":") + elements_text_detail::MemberText(e.*members), first = false), ...);
  }
  return out;
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_ELEMENTS_TEXT_H_
