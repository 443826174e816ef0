// One attribute against one field of an API record or request body, as the
// generated state copies and request bodies (codegen's `api:` mappings)
// move it. What a value becomes follows from the two types alone: a
// required text is known, an optional one null when absent, a time the
// state's time text, a map of strings the tags' form, a list or set of
// strings its strings. A rule names what the resource keeps beside that
// (`ReadRule`, `SendRule`); each is codegen's rule of the same name.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_API_FIELDS_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_API_FIELDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/gen/types.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/path.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/dns_names_plan.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/textutil/casefold.h"
#include "internal/velmoraclient/idempotency.h"

namespace common::fields {

// How an answer's field becomes the attribute's state.
enum class ReadRule {
  kAsAnswered,        // by the two types alone
  kKeepEmpty,         // a configured "" or empty map the platform leaves out (or, for a map it always
                      // answers, answers empty) stays: StringKeepingEmpty, TagsKeepingEmpty; so does a
                      // configured empty list of strings the answer leaves out or answers empty
  kTextKeepingEmpty,  // the same, an answered "" counted as left out (TextKeepingEmpty)
  kNullIfEmpty,       // an answered "" is null
  kUTCTime,           // a time as the same instant in UTC
  kSameMembers,       // the held list stays while the answer holds the same members in another order
  kIgnoreCase,        // the held text stays while the answer differs from it only in letter case
                      // (textutil::EqualFold)
  kZeroIfAbsent,      // a field the answer leaves out is the type's zero: "", false or 0
  kKeptAfterWrite,    // a field the answer leaves out keeps the held value after a write and is null after a
                      // read (common::KeptString and its kind); the copy is told which (AnswerTo)
  kKeptOrEmpty,       // the same for a text, but a held "" the answer to a read leaves out stays
                      // (StringKeepingEmpty)
  kEmptyWhileKnown,   // a list or map of strings the answer leaves out or answers empty is a known, empty
                      // one while the held value was known, else null
  kSameMembersOrEmpty,  // a list of strings: kEmptyWhileKnown, and the held list while the answer holds its
                        // members in another order
  kExactTime,         // a time as the answer wrote it, its fraction of a second kept (exactTime)
  kHeldIfAbsent,      // a field the answer leaves out keeps the held value (a text it always carries: an
                      // answered "")
  kHoldsObject,       // a nested object's member as answered; the copy of the object makes it null when the
                      // answer leaves this member out
  kGivenAfterWrite,   // after a write the held value while it is known (the platform took it as given),
                      // else the answer; the copy is told which (AnswerTo)
  kSameMembersEmptyUnlessNull,  // a list of strings: the held list while the answer holds the same members, else
                                // the answer; one the answer leaves out or answers empty is null while the held
                                // list is null, else a known, empty list
  kSameMembersKeepingEmpty,  // the same, but one the answer leaves out or answers empty is a known, empty
                             // list only while the held list is one, else null
  kHeldIfAbsentEmptyWhileKnown,  // a list, set or map of strings the answer leaves out keeps the held value (an
                                 // unknown one null); one it answers empty is kEmptyWhileKnown's
  kSameMembersZeroIfAbsent,  // a list of strings: kZeroIfAbsent, and the held list while the answer holds its
                             // members in another order
  kNoneAsHeld,    // a text: an answered "" or one left out is a held null or "" as it is (NoneAsHeld)
};

// How an attribute goes into a request body.
enum class SendRule {
  kAsPlanned,  // by the two types: a known value sent, null or unknown left out (or "" / 0 for a required field)
  kOrEmpty,    // a text always sent: "" when null or unknown
  kNonEmpty,   // a map or list sent only when it holds an entry, an optional text only when not empty
  kEmptyWhenNull,  // an optional text or map: "" or an empty map when null, left out while unknown
  kOnlyTrue,       // an optional flag sent only when the plan holds true, a false one left out as a null one
  kKnownElements,  // a list of strings or of nested objects sent with its known elements only: a null or unknown
                   // element left out, the list sent even when nothing is left of it
  kKnownNonEmpty,  // the same, but a list that holds no element at all left out
  kKnownIfAny,     // the same, but a list left out when no known element is left of it
  kKnownOrEmpty,   // the same, but a null or unknown list sent empty
  kChanged,        // an update's field sent only when the plan changes it against the prior state (SendChanged)
  kWithFinalDot,   // a required field's DNS name sent with one final "." (withTrailingDot; "" stays ""), "" while
                   // null or unknown
};

namespace detail {

template <class T>
struct isOptional : std::false_type {};
template <class T>
struct isOptional<std::optional<T>> : std::true_type {
  using type = T;
};
template <class T>
struct isVector : std::false_type {};
template <class T>
struct isVector<std::vector<T>> : std::true_type {
  using type = T;
};
template <class T>
struct isVector<gen::List<T>> : std::true_type {
  using type = T;
};
template <class T>
struct isMap : std::false_type {};
template <class T>
struct isMap<gen::Map<T>> : std::true_type {};

// A text, an enumeration over text, or an e-mail address (its text as
// written).
template <class T>
inline constexpr bool kIsText = std::is_same_v<T, std::string> || std::is_base_of_v<gen::StringEnum, T> ||
                                std::is_same_v<T, gen::Email>;

template <class T>
std::string Text(const T& v) {
  if constexpr (std::is_base_of_v<gen::StringEnum, T>) {
    return v.Value();
  } else if constexpr (std::is_same_v<T, gen::Email>) {
    return v.value;
  } else {
    return v;
  }
}

template <class T>
std::optional<std::string> OptionalText(const std::optional<T>& v) {
  if (!v) return std::nullopt;
  return Text(*v);
}

// The answer's value, or none when its field is left out.
template <class A>
const auto* Present(const A& got) {
  if constexpr (isOptional<A>::value) {
    return got ? &*got : nullptr;
  } else {
    return &got;
  }
}

// A collection of strings as the model's list or set.
template <class V>
V Collection(const std::vector<std::string>& strings) {
  if constexpr (std::is_same_v<V, tf::types::SetValue>) {
    std::vector<tf::types::AnyValue> elements;
    for (const auto& s : strings) elements.emplace_back(tf::types::StringValue::Known(s));
    return tf::types::SetValue::Must(tf::types::StringType(), std::move(elements));
  } else {
    return StringList(strings);
  }
}

template <class V>
V NullCollection() {
  return V::Null(tf::types::StringType());
}

// `held` while `fresh`, a known list, holds the same strings in another
// order (sameMembers), else `fresh`.
template <class V>
V HeldIfSameMembers(const V& held, const V& fresh) {
  tf::diag::Diagnostics ignored;
  auto answered = StringsOf(fresh, ignored);
  return answered && sameMembers(base::Context::Background(), held, *answered) ? held : fresh;
}

// The known strings of a planned list; a null or unknown element is left
// out (a configuration may leave one null).
inline std::vector<std::string> KnownStrings(const tf::types::ListValue& list) {
  std::vector<std::string> out;
  for (const tf::types::AnyValue& e : list.Elements()) {
    const auto* s = e.As<tf::types::StringValue>();
    if (s != nullptr && !s->IsNull() && !s->IsUnknown()) out.push_back(s->ValueString());
  }
  return out;
}

template <class E>
std::vector<std::string> Texts(const std::vector<E>& v) {
  std::vector<std::string> out;
  out.reserve(v.size());
  for (const auto& e : v) out.push_back(Text(e));
  return out;
}

template <class E>
std::vector<E> FromTexts(const std::vector<std::string>& v) {
  if constexpr (std::is_same_v<E, std::string>) {
    return v;
  } else {
    return std::vector<E>(v.begin(), v.end());
  }
}

// The answer's value by the two types alone.
template <class V, class A>
V Answered(const A& got, tf::diag::Diagnostics& diags) {
  using tf::types::BoolValue;
  using tf::types::Float64Value;
  using tf::types::Int64Value;
  using tf::types::StringValue;
  if constexpr (isOptional<A>::value) {
    using T = typename isOptional<A>::type;
    if constexpr (std::is_same_v<T, gen::Time>) {
      return nullableTime(got);
    } else if constexpr (isMap<T>::value) {
      return TagsToModel(got, diags);
    } else if constexpr (isVector<T>::value) {
      if (!got) return NullCollection<V>();
      return Answered<V>(*got, diags);
    } else {
      if (!got) return V::Null();
      return Answered<V>(*got, diags);
    }
  } else if constexpr (kIsText<A>) {
    return StringValue::Known(Text(got));
  } else if constexpr (std::is_same_v<A, gen::Time>) {
    return StringValue::Known(stateTime(got));
  } else if constexpr (std::is_same_v<A, bool>) {
    return BoolValue::Known(got);
  } else if constexpr (std::is_integral_v<A>) {
    return Int64Value::Known(static_cast<std::int64_t>(got));
  } else if constexpr (std::is_floating_point_v<A>) {
    return Float64Value::Known(got);
  } else if constexpr (isMap<A>::value) {
    return TagsToModel(std::optional<gen::Tags>(got), diags);
  } else if constexpr (isVector<A>::value) {
    return Collection<V>(Texts(got));
  } else {
    static_assert(sizeof(A) == 0, "no state form for this API field");
  }
}

// True when the answer leaves the field out: an optional field unset, a
// list, map or bytes value never given one. A required scalar is always
// there.
template <class A>
bool LeftOut(const A& got) {
  if constexpr (isOptional<A>::value) {
    return !got.has_value();
  } else if constexpr (requires { got.IsNull(); }) {
    return got.IsNull();
  } else {
    return false;
  }
}

// True when `held` is a known value that is its type's empty one: "",
// false, 0, or a collection without elements. The platform leaves such a
// member out of its answers, so an answer without it holds the same.
template <class V>
bool HeldEmpty(const V& held) {
  if (held.IsNull() || held.IsUnknown()) return false;
  if constexpr (std::is_same_v<V, tf::types::StringValue>) {
    return held.ValueString().empty();
  } else if constexpr (std::is_same_v<V, tf::types::BoolValue>) {
    return !held.ValueBool();
  } else if constexpr (std::is_same_v<V, tf::types::Int64Value>) {
    return held.ValueInt64() == 0;
  } else if constexpr (std::is_same_v<V, tf::types::Float64Value>) {
    return held.ValueFloat64() == 0;
  } else if constexpr (requires { held.Elements(); }) {
    return held.Elements().empty();
  } else {
    return false;
  }
}

// The held value where the answer leaves the field out and the held one is
// its type's empty value (the two mean the same). A member that only tells
// whether its object is there is read as answered, and so is a text the
// platform alone writes and answers "" or nothing for none (null_if_empty;
// an input says text_keeping_empty).
template <ReadRule rule, class V, class A>
bool KeepsHeldEmpty(const V& held, const A& got) {
  if constexpr (rule == ReadRule::kHoldsObject || rule == ReadRule::kNullIfEmpty) {
    return false;
  } else {
    return LeftOut(got) && HeldEmpty(held);
  }
}

}  // namespace detail

// The state of an attribute holding `held` (the plan or the prior state)
// from the answer's field `got`, under `rule`. Under every rule but
// kHoldsObject and kNullIfEmpty, a held empty value ("", false, 0, none)
// stays where the answer leaves the field out: the platform leaves out
// what is empty.
template <ReadRule rule, class V, class A>
V Read(const V& held, const A& got, tf::diag::Diagnostics& diags) {
  static_assert(rule != ReadRule::kKeptAfterWrite && rule != ReadRule::kKeptOrEmpty &&
                    rule != ReadRule::kGivenAfterWrite,
                "a kept field is read by a copy told what the answer is to");
  using detail::isOptional;
  if (detail::KeepsHeldEmpty<rule>(held, got)) return held;
  if constexpr (rule == ReadRule::kAsAnswered || rule == ReadRule::kHoldsObject) {
    return detail::Answered<V>(got, diags);
  } else if constexpr (rule == ReadRule::kSameMembersEmptyUnlessNull || rule == ReadRule::kSameMembersKeepingEmpty ||
                       (rule == ReadRule::kKeepEmpty && std::is_same_v<V, tf::types::ListValue>)) {
    const auto* present = detail::Present(got);
    if (present != nullptr && !present->empty()) {
      V fresh = detail::Answered<V>(got, diags);
      if constexpr (rule == ReadRule::kKeepEmpty) {
        return fresh;
      } else {
        if (held.IsNull() || held.IsUnknown() || fresh.IsNull()) return fresh;
        return detail::HeldIfSameMembers(held, fresh);
      }
    }
    // The platform holds no members both for a list left out and for an
    // empty one: the held form of none stands where the rule keeps it.
    if constexpr (rule == ReadRule::kSameMembersEmptyUnlessNull) {
      if (held.IsNull()) return held;
      return detail::Collection<V>({});
    } else {
      const bool held_empty = !held.IsNull() && !held.IsUnknown() && held.Elements().empty();
      return held_empty ? detail::Collection<V>({}) : detail::NullCollection<V>();
    }
  } else if constexpr (rule == ReadRule::kNoneAsHeld) {
    static_assert(std::is_same_v<V, tf::types::StringValue> && isOptional<A>::value,
                  "only a text the answer may leave out keeps the held form of none");
    return NoneAsHeld(held, detail::OptionalText(got));
  } else if constexpr (rule == ReadRule::kKeepEmpty || rule == ReadRule::kTextKeepingEmpty ||
                       rule == ReadRule::kNullIfEmpty) {
    std::optional<std::string> text;
    if constexpr (isOptional<A>::value && std::is_same_v<V, tf::types::MapValue>) {
      return TagsKeepingEmpty(held, got, diags);
    } else if constexpr (std::is_same_v<V, tf::types::MapValue>) {
      // A map the platform always answers says "none" by being empty.
      if (!got.empty()) return TagsToModel(std::optional<gen::Tags>(got), diags);
      if (held.IsNull() || held.IsUnknown()) return tf::types::MapValue::Null(tf::types::StringType());
      return tf::types::MapValue::Must(tf::types::StringType(), {});
    } else {
      if constexpr (isOptional<A>::value) {
        text = detail::OptionalText(got);
      } else {
        text = detail::Text(got);
      }
      if constexpr (rule == ReadRule::kKeepEmpty) return StringKeepingEmpty(held, text);
      if constexpr (rule == ReadRule::kTextKeepingEmpty) return TextKeepingEmpty(held, text);
      if constexpr (rule == ReadRule::kNullIfEmpty) return NullIfEmpty(text);
    }
  } else if constexpr (rule == ReadRule::kZeroIfAbsent) {
    static_assert(isOptional<A>::value, "only a field the answer may leave out has a zero in its place");
    using T = typename isOptional<A>::type;
    return detail::Answered<V>(got ? *got : T{}, diags);
  } else if constexpr (rule == ReadRule::kHeldIfAbsent) {
    if constexpr (isOptional<A>::value) {
      return got ? detail::Answered<V>(*got, diags) : held;
    } else {
      // A text the answer always carries leaves it out by being "".
      static_assert(std::is_same_v<A, std::string>, "only a field the answer may leave out keeps the held value");
      return got.empty() ? held : detail::Answered<V>(got, diags);
    }
  } else if constexpr (rule == ReadRule::kUTCTime) {
    if constexpr (isOptional<A>::value) {
      return nullableUTCTime(got);
    } else {
      return nullableUTCTime(std::optional<gen::Time>(got));
    }
  } else if constexpr (rule == ReadRule::kExactTime) {
    if constexpr (isOptional<A>::value) {
      static_assert(std::is_same_v<typename isOptional<A>::type, gen::Time>, "only a time keeps its fraction");
      return nullableExactTime(got);
    } else {
      static_assert(std::is_same_v<A, gen::Time>, "only a time keeps its fraction");
      return tf::types::StringValue::Known(exactTime(got));
    }
  } else if constexpr (rule == ReadRule::kEmptyWhileKnown) {
    static_assert(std::is_same_v<V, tf::types::ListValue> || std::is_same_v<V, tf::types::SetValue> ||
                      std::is_same_v<V, tf::types::MapValue>,
                  "only a collection is kept empty");
    const auto* present = detail::Present(got);
    if (present != nullptr && !present->empty()) return detail::Answered<V>(got, diags);
    if (held.IsNull() || held.IsUnknown()) return detail::NullCollection<V>();
    if constexpr (std::is_same_v<V, tf::types::MapValue>) {
      return TagsToModel(std::optional<gen::Tags>(gen::Tags{}), diags);
    } else {
      return detail::Collection<V>({});
    }
  } else if constexpr (rule == ReadRule::kHeldIfAbsentEmptyWhileKnown) {
    static_assert(isOptional<A>::value, "only a field the answer may leave out keeps the held value in its place");
    if (!got) return held.IsUnknown() ? detail::NullCollection<V>() : held;
    return Read<ReadRule::kEmptyWhileKnown>(held, got, diags);
  } else if constexpr (rule == ReadRule::kSameMembersOrEmpty) {
    static_assert(std::is_same_v<V, tf::types::ListValue>, "only a list has an order to keep");
    V kept = Read<ReadRule::kEmptyWhileKnown>(held, got, diags);
    if (held.IsNull() || held.IsUnknown() || kept.IsNull() || kept.Elements().empty()) return kept;
    return detail::HeldIfSameMembers(held, kept);
  } else if constexpr (rule == ReadRule::kSameMembersZeroIfAbsent) {
    static_assert(std::is_same_v<V, tf::types::ListValue>, "only a list has an order to keep");
    // A required list the answer left out is an empty one too.
    V fresh;
    if constexpr (isOptional<A>::value) {
      fresh = Read<ReadRule::kZeroIfAbsent>(held, got, diags);
    } else {
      fresh = detail::Answered<V>(got, diags);
    }
    if (held.IsNull() || held.IsUnknown()) return fresh;
    return detail::HeldIfSameMembers(held, fresh);
  } else if constexpr (rule == ReadRule::kSameMembers) {
    static_assert(std::is_same_v<V, tf::types::ListValue>, "only a list has an order to keep");
    // A list the answer never set is none, not an empty one.
    if constexpr (std::is_same_v<A, gen::List<std::string>>) {
      if (got.IsNull()) return detail::NullCollection<V>();
    }
    V fresh = detail::Answered<V>(got, diags);
    if (held.IsNull() || held.IsUnknown() || fresh.IsNull()) return fresh;
    return detail::HeldIfSameMembers(held, fresh);
  } else {
    V fresh = detail::Answered<V>(got, diags);
    if (held.IsNull() || held.IsUnknown() || fresh.IsNull()) return fresh;
    static_assert(rule == ReadRule::kIgnoreCase, "no such read rule");
    return textutil::EqualFold(held.ValueString(), fresh.ValueString()) ? held : fresh;
  }
}

// The same, for a copy that is told whether the answer is to a read or to
// a write: kKeptAfterWrite, kKeptOrEmpty and kGivenAfterWrite go by it,
// every other rule as above.
template <ReadRule rule, class V, class A>
V Read(const V& held, const A& got, AnswerTo to, tf::diag::Diagnostics& diags) {
  if (detail::KeepsHeldEmpty<rule>(held, got)) return held;
  if constexpr (rule == ReadRule::kKeptOrEmpty) {
    static_assert(std::is_same_v<V, tf::types::StringValue> && detail::isOptional<A>::value,
                  "only a text the answer may leave out keeps an empty one");
    return to == AnswerTo::kWrite ? KeptString(held, detail::OptionalText(got), to)
                                  : StringKeepingEmpty(held, detail::OptionalText(got));
  } else if constexpr (rule == ReadRule::kGivenAfterWrite) {
    if (to == AnswerTo::kWrite && !held.IsNull() && !held.IsUnknown()) return held;
    return detail::Answered<V>(got, diags);
  } else if constexpr (rule == ReadRule::kKeptAfterWrite) {
    static_assert(detail::isOptional<A>::value, "only a field the answer may leave out is kept in its place");
    using T = typename detail::isOptional<A>::type;
    if constexpr (std::is_same_v<V, tf::types::StringValue>) {
      return KeptString(held, detail::OptionalText(got), to);
    } else if constexpr (std::is_same_v<V, tf::types::BoolValue>) {
      return KeptBool(held, got, to);
    } else if constexpr (std::is_same_v<V, tf::types::Float64Value>) {
      return KeptFloat64(held, got ? std::optional<double>(static_cast<double>(*got)) : std::nullopt, to);
    } else {
      static_assert(std::is_same_v<V, tf::types::Int64Value> && std::is_integral_v<T>,
                    "a kept field is a text, a bool, an integer or a float");
      return KeptInt64(held, got ? std::optional<std::int64_t>(static_cast<std::int64_t>(*got)) : std::nullopt, to);
    }
  } else {
    (void)to;
    return Read<rule>(held, got, diags);
  }
}

// An update's optional field `out` when the plan changes it against the
// prior state, for an update that sends only what changed:
// - a text field (std::string) when the planned value is not unknown and its
//   text, null read as "", differs from the prior one's; sent as that text,
//   so that a removed text is sent empty;
// - an enumeration, a flag or an integer when the planned value is known and
//   not equal to the prior one;
// - a list of strings when it is known and the prior one is not a known list
//   of the same strings in any order (sameMembers); sent with its known
//   elements.
template <class V, class B>
void SendChanged(const V& plan, const V& prior, std::optional<B>& out) {
  if constexpr (std::is_same_v<B, std::string>) {
    static_assert(std::is_same_v<V, tf::types::StringValue>, "a text field is changed by a text");
    // An unknown text is left to the platform.
    if (plan.IsUnknown()) return;
    std::string text = velmoraclient::StringOrEmpty(plan);
    if (text != velmoraclient::StringOrEmpty(prior)) out = std::move(text);
  } else if constexpr (detail::isVector<B>::value) {
    static_assert(std::is_same_v<V, tf::types::ListValue>, "only a list is changed by its members");
    if (plan.IsNull() || plan.IsUnknown()) return;
    // The same members in another order are no change.
    if (!prior.IsNull() && !prior.IsUnknown() &&
        sameMembers(base::Context::Background(), plan, detail::KnownStrings(prior))) {
      return;
    }
    out = B(detail::FromTexts<typename detail::isVector<B>::type>(detail::KnownStrings(plan)));
  } else {
    if (plan.IsNull() || plan.IsUnknown() || plan.Equal(prior)) return;
    if constexpr (std::is_base_of_v<gen::StringEnum, B>) {
      out = B(plan.ValueString());
    } else if constexpr (std::is_same_v<B, bool>) {
      out = plan.ValueBool();
    } else {
      static_assert(std::is_integral_v<B>, "a changed field is a text, a list, an enumeration, a flag or an integer");
      out = static_cast<B>(plan.ValueInt64());
    }
  }
}

// The body's field `out` from the planned value `plan` (and, for an
// update, the prior state's `prior`), under `rule`.
template <SendRule rule, class V, class B>
void Send(const V& plan, const V& prior, B& out, tf::diag::Diagnostics& diags) {
  using detail::isOptional;
  using detail::isVector;
  if constexpr (rule == SendRule::kOrEmpty) {
    static_assert(std::is_same_v<V, tf::types::StringValue>, "only a text is sent empty");
    if constexpr (isOptional<B>::value) {
      out = typename isOptional<B>::type(velmoraclient::StringOrEmpty(plan));
    } else {
      out = B(velmoraclient::StringOrEmpty(plan));
    }
  } else if constexpr (rule == SendRule::kEmptyWhenNull) {
    static_assert(isOptional<B>::value, "only an optional field is sent empty when null");
    using T = typename isOptional<B>::type;
    // Left out, the field keeps what the platform holds; sent empty, it
    // clears it.
    if (plan.IsUnknown()) return;
    if constexpr (std::is_same_v<V, tf::types::StringValue>) {
      out = T(velmoraclient::StringOrEmpty(plan));
    } else {
      static_assert(detail::isMap<T>::value, "only a text or a map is sent empty when null");
      auto tags = TagsFromModel(plan, diags);
      out = tags ? T(std::move(*tags)) : T::Empty();
    }
  } else if constexpr (rule == SendRule::kKnownElements || rule == SendRule::kKnownNonEmpty ||
                       rule == SendRule::kKnownIfAny || rule == SendRule::kKnownOrEmpty) {
    using L = std::conditional_t<isOptional<B>::value, typename isOptional<B>::type, B>;
    static_assert(isVector<L>::value, "only a list sends its known elements");
    static_assert(std::is_same_v<V, tf::types::ListValue>, "only a list sends its known elements");
    if (plan.IsNull() || plan.IsUnknown()) {
      // The platform reads a list left out as unchanged: one removed from
      // the configuration is sent empty to clear it.
      if constexpr (rule == SendRule::kKnownOrEmpty) out = L::Empty();
      return;
    }
    if (rule == SendRule::kKnownNonEmpty && plan.Elements().empty()) return;
    const std::vector<std::string> strings = detail::KnownStrings(plan);
    if (rule == SendRule::kKnownIfAny && strings.empty()) return;
    out = L(detail::FromTexts<typename isVector<L>::type>(strings));
  } else if constexpr (rule == SendRule::kChanged) {
    SendChanged(plan, prior, out);
  } else if constexpr (rule == SendRule::kWithFinalDot) {
    static_assert(std::is_same_v<V, tf::types::StringValue> && detail::kIsText<B>, "only a required text is sent with a final dot");
    out = B(withTrailingDot(velmoraclient::StringOrEmpty(plan)));
  } else if constexpr (rule == SendRule::kOnlyTrue) {
    static_assert(std::is_same_v<B, std::optional<bool>>, "only an optional flag is sent only when true");
    // The platform reads a flag left out as false; sending one changes the
    // request for no effect.
    if (!plan.IsNull() && !plan.IsUnknown() && plan.ValueBool()) out = true;
  } else if constexpr (isOptional<B>::value) {
    using T = typename isOptional<B>::type;
    if (plan.IsNull() || plan.IsUnknown()) return;
    T value{};
    Send<SendRule::kAsPlanned>(plan, prior, value, diags);
    if constexpr (rule == SendRule::kNonEmpty && detail::kIsText<T>) {
      if (detail::Text(value).empty()) return;
    } else if constexpr (rule == SendRule::kNonEmpty) {
      if (value.empty()) return;
    }
    out = std::move(value);
  } else if constexpr (detail::kIsText<B>) {
    out = B(velmoraclient::StringOrEmpty(plan));
  } else if constexpr (std::is_same_v<B, bool>) {
    out = !plan.IsNull() && !plan.IsUnknown() && plan.ValueBool();
  } else if constexpr (std::is_integral_v<B>) {
    out = plan.IsNull() || plan.IsUnknown() ? B{} : static_cast<B>(plan.ValueInt64());
  } else if constexpr (std::is_floating_point_v<B>) {
    out = plan.IsNull() || plan.IsUnknown() ? B{} : plan.ValueFloat64();
  } else if constexpr (detail::isMap<B>::value) {
    if (auto tags = TagsFromModel(plan, diags)) out = std::move(*tags);
  } else if constexpr (isVector<B>::value) {
    if (auto strings = StringsOf(plan, diags)) out = detail::FromTexts<typename isVector<B>::type>(*strings);
  } else {
    static_assert(sizeof(B) == 0, "no body form for this attribute");
  }
}

// Nested objects. A nested attribute maps onto a record (a single nested
// one) or a list of records (a list or set nested one); the generated copy
// gives each element's members by the rules above, through `element`. An
// object nested in another is held as a plain object (or a collection of
// them); the copy reads and writes it through its pair's value.

namespace detail {

// A nested object as its pair's value: itself, or (for an object nested
// deeper, which its holder keeps as a plain object) the pair's value of the
// same members; null when it is neither.
template <class Value>
Value AsValue(const tf::types::AnyValue& e) {
  if (const auto* v = e.template As<Value>()) return *v;
  if (e.IsNull()) return Value{};
  auto wire = e.ToTerraformValue();
  if (!wire) return Value{};
  auto converted = Value{}.Type().ValueFromTerraform(*wire);
  if (!converted) return Value{};
  if (const auto* v = converted->template As<Value>()) return *v;
  return Value{};
}

// The held element at `index` of a list (a set's elements have no place to
// match them by): null when there is none.
template <class Value, class Coll>
Value HeldElement(const Coll& held, std::size_t index) {
  if constexpr (std::is_same_v<Coll, tf::types::ListValue>) {
    if (!held.IsNull() && !held.IsUnknown() && index < held.Elements().size()) {
      return AsValue<Value>(held.Elements()[index]);
    }
  }
  return Value{};
}

// An element as its collection holds it: the pair's value, or its plain
// object where the collection is of plain objects.
template <class Value>
tf::types::AnyValue Stored(const Value& v, const tf::types::AnyType& element_type, tf::diag::Diagnostics& diags) {
  if (element_type.Equal(v.Type())) return v;
  return v.ToObjectValue(diags);
}

}  // namespace detail

// The state of a nested attribute holding `held` from the answer's record
// or records `got`; `element(held_element, record)` gives one element.
//   kAsAnswered: an absent field is null, a present one known (an empty list
//     a known, empty collection).
//   kNullIfEmpty: an absent or empty list is null.
//   kKeepEmpty: an absent or empty list keeps a held, known empty
//     collection, else null.
//   kZeroIfAbsent: a single object the answer leaves out is known, read
//     from an empty record (each member as its rule reads an absent field).
template <ReadRule rule, class Value, class Coll, class A, class F>
Coll ReadObjects(const Coll& held, const A& got, F&& element, tf::diag::Diagnostics& diags) {
  static_assert(rule == ReadRule::kAsAnswered || rule == ReadRule::kNullIfEmpty || rule == ReadRule::kKeepEmpty ||
                    rule == ReadRule::kZeroIfAbsent,
                "a nested object is read as answered, null if empty, keeping an empty one, or from an empty record");
  const auto* present = detail::Present(got);
  if constexpr (std::is_same_v<Coll, Value>) {
    if constexpr (rule == ReadRule::kZeroIfAbsent) {
      if (present == nullptr) return element(held, std::remove_cvref_t<decltype(*present)>{});
    }
    if (present == nullptr) return Value{};
    return element(held, *present);
  } else if constexpr (std::is_same_v<Coll, tf::types::ObjectValue>) {
    // An object nested deeper, held as a plain object of the pair's members.
    if constexpr (rule == ReadRule::kZeroIfAbsent) {
      if (present == nullptr) {
        return element(detail::AsValue<Value>(held), std::remove_cvref_t<decltype(*present)>{}).ToObjectValue(diags);
      }
    }
    if (present == nullptr) return tf::types::ObjectValue::Null(Value::AttributeTypes());
    return element(detail::AsValue<Value>(held), *present).ToObjectValue(diags);
  } else {
    const bool empty = present == nullptr || present->empty();
    const bool held_empty = !held.IsNull() && !held.IsUnknown() && held.Elements().empty();
    // A held, known empty collection is what an answer without the field
    // holds, and what an empty one holds where the rule makes that null.
    if (held_empty && (present == nullptr || (empty && rule == ReadRule::kNullIfEmpty))) return held;
    if (empty && rule == ReadRule::kKeepEmpty) {
      return held_empty ? held : Coll::Null(held.ElementType());
    }
    if (present == nullptr || (empty && rule == ReadRule::kNullIfEmpty)) return Coll::Null(held.ElementType());
    std::vector<tf::types::AnyValue> elements;
    elements.reserve(present->size());
    for (std::size_t i = 0; i < present->size(); ++i) {
      elements.emplace_back(
          detail::Stored(element(detail::HeldElement<Value>(held, i), (*present)[i]), held.ElementType(), diags));
    }
    return Coll::New(held.ElementType(), std::move(elements), diags);
  }
}

// The body's field `out` from a planned nested attribute: a null or unknown
// one is left out; `element(planned_element, record)` fills one record.
// kNonEmpty leaves out an empty collection too; kKnownElements and
// kKnownNonEmpty leave out a null or unknown element (the latter an empty
// collection too, though not one whose elements were all left out). An
// element that is not of the attribute's object type is "Internal", at
// `at`'s element where the attribute's path is given, its text naming the
// element by `noun` ("statement #0").
template <SendRule rule, class Value, class Coll, class B, class F>
void SendObjects(const Coll& plan, B& out, F&& element, tf::diag::Diagnostics& diags,
                 const tf::tftypes::AttributePath& at = {}, std::string_view noun = "element") {
  static_assert(rule == SendRule::kAsPlanned || rule == SendRule::kNonEmpty || rule == SendRule::kKnownElements ||
                    rule == SendRule::kKnownNonEmpty,
                "a nested object is sent as planned, only when it holds an entry, or with its known elements");
  if (plan.IsNull() || plan.IsUnknown()) return;
  if constexpr (std::is_same_v<Coll, Value> || std::is_same_v<Coll, tf::types::ObjectValue>) {
    const Value planned = detail::AsValue<Value>(tf::types::AnyValue(plan));
    if constexpr (detail::isOptional<B>::value) {
      typename detail::isOptional<B>::type record{};
      element(planned, record);
      out = std::move(record);
    } else {
      element(planned, out);
    }
  } else {
    using L = std::conditional_t<detail::isOptional<B>::value, typename detail::isOptional<B>::type, B>;
    using R = typename detail::isVector<L>::type;
    std::vector<R> records;
    records.reserve(plan.Elements().size());
    constexpr bool known_only = rule == SendRule::kKnownElements || rule == SendRule::kKnownNonEmpty;
    if (rule == SendRule::kKnownNonEmpty && plan.Elements().empty()) return;
    for (std::size_t i = 0; i < plan.Elements().size(); ++i) {
      const tf::types::AnyValue& e = plan.Elements()[i];
      if (known_only && (e.IsNull() || e.IsUnknown())) continue;
      const Value v = detail::AsValue<Value>(e);
      if (v.IsNull() && !e.IsNull()) {
        if (at.IsEmpty()) {
          diags.AddError("Internal", "a nested element is not of its attribute's object type: " + e.TypeName());
        } else {
          diags.AddAttributeError(at.WithElementKeyInt(static_cast<std::int64_t>(i)), "Internal",
                                  std::string(noun) + " #" + std::to_string(i) + " is not an object: " + e.TypeName());
        }
        return;
      }
      R record{};
      element(v, record);
      records.push_back(std::move(record));
    }
    if (rule == SendRule::kNonEmpty && records.empty()) return;
    out = L(std::move(records));
  }
}

}  // namespace common::fields

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_API_FIELDS_H_
