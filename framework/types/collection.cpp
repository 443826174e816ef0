/*
 * Converts lists, sets and maps between framework values and wire values, and builds, compares and
 * prints them. Reading runs in a fixed order: CheckWire settles type and state, the elements are
 * converted one by one, and New checks the results against the element type. Writing goes the
 * other way, with the collection's wire type derived from the element type even when there are no
 * elements to look at. Lists and sets share the sequence helpers, while maps repeat the same steps
 * by key.
 */
#include "framework/types/collection.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "base/text.h"

namespace tf::types {
namespace {

// Wire value of a collection whose elements convert one by one.
base::Result<tftypes::Value> SequenceToTerraform(ValueState state, const AnyType& element,
                                                 const std::vector<AnyValue>& elements, bool set) {
  // The type is built before the state is tested because null and unknown collections must carry
  // it too: a null list of strings goes out as a null of List[String], not as an untyped null.
  tftypes::Type element_type = element.TerraformType();
  tftypes::Type type = set ? tftypes::Type::Set(element_type) : tftypes::Type::List(element_type);
  if (state == ValueState::kNull) return tftypes::Value::Null(type);
  if (state == ValueState::kUnknown) return tftypes::Value::Unknown(type);
  std::vector<tftypes::Value> wire;
  wire.reserve(elements.size());
  for (const auto& e : elements) {
    auto v = e.ToTerraformValue();
    // The first element that fails ends the conversion, and the partly filled vector is dropped.
    if (!v) return std::unexpected(v.error());
    wire.push_back(std::move(*v));
  }
  return set ? tftypes::Value::MakeSet(element_type, std::move(wire))
             : tftypes::Value::MakeList(element_type, std::move(wire));
}

// Converts the elements of a known wire list or set with `element`.
base::Result<std::vector<AnyValue>> SequenceFromTerraform(const tftypes::Value& v,
                                                          const AnyType& element) {
  // Expects a known value; callers get null and unknown out of the way through CheckWire. Order
  // and duplicates are kept as the wire value lists them.
  std::vector<AnyValue> out;
  out.reserve(v.Elements().size());
  for (const auto& e : v.Elements()) {
    auto converted = element.ValueFromTerraform(e);
    if (!converted) return std::unexpected(converted.error());
    out.push_back(std::move(*converted));
  }
  return out;
}

// Checks that a wire value fits a collection type before conversion; the
// state to give when it is not known.
base::Result<std::optional<ValueState>> CheckWire(const tftypes::Value& v, const tftypes::Type& want) {
  // Must come before the type comparison: an untyped null has the dynamic type, which differs from
  // a collection type and would be refused below.
  if (HasNoType(v)) return ValueState::kNull;
  if (!(v.type() == want)) return std::unexpected(WrongTerraformType(want, v.type()));
  if (v.IsUnknown()) return ValueState::kUnknown;
  if (v.IsNull()) return ValueState::kNull;
  // The result has two layers. An error means the wire type is wrong, a filled optional means null
  // or unknown with nothing more to convert, and this empty optional tells the caller to go on to
  // the elements.
  return std::optional<ValueState>();
}

// Elements print through their own String(), so nulls and nested collections appear inline, as in
// ["a",<null>]. No elements gives "[]".
std::string JoinElements(const std::vector<AnyValue>& elements) {
  std::string out = "[";
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i != 0) out += ',';
    out += elements[i].String();
  }
  out += ']';
  return out;
}

// Only for states other than known: a known state would also come out as "<unknown>".
std::string StateText(ValueState state) { return state == ValueState::kNull ? "<null>" : "<unknown>"; }

// Adds at most one error per element. `position` is finished text such as "Index (1)" or "Key
// (k)", which lets sequences and maps share one message.
void CheckElementType(std::string_view kind, const AnyType& element, const AnyValue& value,
                      std::string_view position, diag::Diagnostics& diags) {
  // An empty handle reports an empty type, so it is refused wherever a real element type is
  // required. A null StringValue still reports its type and passes.
  AnyType given = value.Type();
  if (element.Equal(given)) return;
  diags.AddError(
      fmt::format("Invalid {} Element Type", kind),
      fmt::format("While creating a {0} value, an invalid element was detected. A {0} must use the "
                  "single, given element type. This is always an issue with the provider and "
                  "should be reported to the provider developers.\n\n"
                  "{0} Element Type: {1}\n{0} {2} Element Type: {3}",
                  kind, element.String(), position, given.String()));
}

bool SequenceEqual(const std::vector<AnyValue>& a, const std::vector<AnyValue>& b) {
  // Comparing sizes first also keeps b[i] in range in the loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].Equal(b[i])) return false;
  }
  return true;
}

template <typename V>
base::Result<AnyValue> AsAnyValue(V v) {
  return AnyValue(std::move(v));
}

}  // namespace

void DieOnError(std::string_view what, const diag::Diagnostics& diags) {
  // Warnings alone let the process continue. Once there is an error, the warnings are listed
  // beside it.
  if (!diags.HasError()) return;
  std::vector<std::string> lines;
  for (const auto& d : diags) {
    lines.push_back(fmt::format("{} | {} | {}", d.severity == diag::Severity::kError ? "Error" : "Warning",
                                d.summary, d.detail));
  }
  std::string text = fmt::format("{} received error(s): {}", what, base::Join(lines, "\n"));
  std::fputs(text.c_str(), stderr);
  std::fputc('\n', stderr);
  // Abort ends the process without unwinding, so destructors of the callers do not run.
  std::abort();
}

// ---- list

tftypes::Type ListType::TerraformType() const { return tftypes::Type::List(element_.TerraformType()); }

// In `**state` the first star opens the Result and the second the optional. The element type is
// passed into the null and unknown values too, so Type() on the result equals this type.
base::Result<AnyValue> ListType::ValueFromTerraform(const tftypes::Value& v) const {
  auto state = CheckWire(v, TerraformType());
  if (!state) return std::unexpected(state.error());
  if (*state) {
    return **state == ValueState::kNull ? AsAnyValue(ListValue::Null(element_))
                                        : AsAnyValue(ListValue::Unknown(element_));
  }
  auto elements = SequenceFromTerraform(v, element_);
  if (!elements) return std::unexpected(elements.error());
  diag::Diagnostics diags;
  ListValue list = ListValue::New(element_, std::move(*elements), diags);
  // Can trigger when the element type produces values that report a different type. Only the first
  // message is returned; New adds nothing but errors to this fresh list, so index 0 is one.
  if (diags.HasError()) return base::Fail(diags[0].detail);
  return AnyValue(std::move(list));
}

// A null list is enough to reveal the value class and still carries the element type.
AnyValue ListType::ValueType() const { return ListValue::Null(element_); }

bool ListType::Equal(const AttrType& other) const {
  const auto* o = dynamic_cast<const ListType*>(&other);
  return o != nullptr && element_.Equal(o->element_);
}

std::string ListType::String() const { return "types.ListType[" + element_.String() + "]"; }

std::optional<AnyType> ListType::StepType(const tftypes::PathStep& step) const {
  // Only the kind of step matters: any integer index leads to the element type, since a type has
  // no length to check against.
  if (!std::holds_alternative<tftypes::ElementKeyInt>(step)) return std::nullopt;
  return element_;
}

ListValue ListValue::New(AnyType element, std::vector<AnyValue> elements, diag::Diagnostics& diags) {
  // Errors are gathered separately because `diags` may already hold some from the caller's earlier
  // work, and those must not turn a valid list unknown.
  diag::Diagnostics local;
  for (size_t i = 0; i < elements.size(); ++i) {
    // The loop does not stop at the first mismatch, so one call reports each wrong element with
    // its index.
    CheckElementType("List", element, elements[i], fmt::format("Index ({})", i), local);
  }
  diags.Append(local);
  // Moving `element` is fine only here, after the loop has finished comparing against it.
  if (local.HasError()) return Unknown(std::move(element));
  return ListValue(ValueState::kKnown, std::move(element), std::move(elements));
}

ListValue ListValue::Must(AnyType element, std::vector<AnyValue> elements) {
  diag::Diagnostics diags;
  ListValue v = New(std::move(element), std::move(elements), diags);
  // Runs before the return, so the unknown list New gives on error never reaches the caller.
  DieOnError("ListValueMust", diags);
  return v;
}

base::Result<tftypes::Value> ListValue::ToTerraformValue() const {
  return SequenceToTerraform(state_, element_, elements_, /*set=*/false);
}

bool ListValue::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const ListValue*>(&other);
  // Element types count in any state: a null list of strings differs from a null list of integers.
  if (o == nullptr || o->state_ != state_ || !element_.Equal(o->element_)) return false;
  return state_ != ValueState::kKnown || SequenceEqual(elements_, o->elements_);
}

std::string ListValue::String() const {
  return state_ == ValueState::kKnown ? JoinElements(elements_) : StateText(state_);
}

// ---- set

tftypes::Type SetType::TerraformType() const { return tftypes::Type::Set(element_.TerraformType()); }

// Same steps as for a list, but the wire type must be a set: a wire list with the same elements is
// refused by CheckWire.
base::Result<AnyValue> SetType::ValueFromTerraform(const tftypes::Value& v) const {
  auto state = CheckWire(v, TerraformType());
  if (!state) return std::unexpected(state.error());
  if (*state) {
    return **state == ValueState::kNull ? AsAnyValue(SetValue::Null(element_))
                                        : AsAnyValue(SetValue::Unknown(element_));
  }
  auto elements = SequenceFromTerraform(v, element_);
  if (!elements) return std::unexpected(elements.error());
  diag::Diagnostics diags;
  SetValue set = SetValue::New(element_, std::move(*elements), diags);
  if (diags.HasError()) return base::Fail(diags[0].detail);
  return AnyValue(std::move(set));
}

AnyValue SetType::ValueType() const { return SetValue::Null(element_); }

bool SetType::Equal(const AttrType& other) const {
  const auto* o = dynamic_cast<const SetType*>(&other);
  return o != nullptr && element_.Equal(o->element_);
}

std::string SetType::String() const { return "types.SetType[" + element_.String() + "]"; }

std::optional<AnyType> SetType::StepType(const tftypes::PathStep& step) const {
  // Set elements have no index, so a path addresses them by value.
  if (!std::holds_alternative<tftypes::ElementKeyValue>(step)) return std::nullopt;
  return element_;
}

SetValue SetValue::New(AnyType element, std::vector<AnyValue> elements, diag::Diagnostics& diags) {
  diag::Diagnostics local;
  for (size_t i = 0; i < elements.size(); ++i) {
    CheckElementType("Set", element, elements[i], fmt::format("Index ({})", i), local);
  }
  diags.Append(local);
  if (local.HasError()) return Unknown(std::move(element));
  // Duplicates are neither rejected nor removed, so Elements() can be longer than the number of
  // distinct values.
  return SetValue(ValueState::kKnown, std::move(element), std::move(elements));
}

SetValue SetValue::Must(AnyType element, std::vector<AnyValue> elements) {
  diag::Diagnostics diags;
  SetValue v = New(std::move(element), std::move(elements), diags);
  DieOnError("SetValueMust", diags);
  return v;
}

base::Result<tftypes::Value> SetValue::ToTerraformValue() const {
  return SequenceToTerraform(state_, element_, elements_, /*set=*/true);
}

bool SetValue::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const SetValue*>(&other);
  if (o == nullptr || o->state_ != state_ || !element_.Equal(o->element_)) return false;
  if (state_ != ValueState::kKnown) return true;
  // Linear search using Equal, which makes comparing two sets quadratic in their size.
  auto contains = [](const std::vector<AnyValue>& in, const AnyValue& v) {
    for (const auto& e : in) {
      if (e.Equal(v)) return true;
    }
    return false;
  };
  // Both directions are needed. With {x} and {x,y} this loop passes and the next one fails on y.
  // Sizes are deliberately not compared: {x,x,y} and {x,y} are equal.
  for (const auto& e : elements_) {
    if (!contains(o->elements_, e)) return false;
  }
  for (const auto& e : o->elements_) {
    if (!contains(elements_, e)) return false;
  }
  return true;
}

std::string SetValue::String() const {
  return state_ == ValueState::kKnown ? JoinElements(elements_) : StateText(state_);
}

// ---- map

tftypes::Type MapType::TerraformType() const { return tftypes::Type::Map(element_.TerraformType()); }

base::Result<AnyValue> MapType::ValueFromTerraform(const tftypes::Value& v) const {
  auto state = CheckWire(v, TerraformType());
  if (!state) return std::unexpected(state.error());
  if (*state) {
    return **state == ValueState::kNull ? AsAnyValue(MapValue::Null(element_))
                                        : AsAnyValue(MapValue::Unknown(element_));
  }
  std::map<std::string, AnyValue> elements;
  // Keys are carried over unchanged; only the values go through the element type.
  for (const auto& [key, e] : v.MapElements()) {
    auto converted = element_.ValueFromTerraform(e);
    if (!converted) return std::unexpected(converted.error());
    elements.emplace(key, std::move(*converted));
  }
  diag::Diagnostics diags;
  MapValue map = MapValue::New(element_, std::move(elements), diags);
  if (diags.HasError()) return base::Fail(diags[0].detail);
  return AnyValue(std::move(map));
}

AnyValue MapType::ValueType() const { return MapValue::Null(element_); }

bool MapType::Equal(const AttrType& other) const {
  const auto* o = dynamic_cast<const MapType*>(&other);
  return o != nullptr && element_.Equal(o->element_);
}

std::string MapType::String() const { return "types.MapType[" + element_.String() + "]"; }

std::optional<AnyType> MapType::StepType(const tftypes::PathStep& step) const {
  // Maps accept string keys only. The key need not exist, as the type knows nothing of the
  // contents.
  if (!std::holds_alternative<tftypes::ElementKeyString>(step)) return std::nullopt;
  return element_;
}

MapValue MapValue::New(AnyType element, std::map<std::string, AnyValue> elements,
                       diag::Diagnostics& diags) {
  diag::Diagnostics local;
  // The map iterates in key order, so several errors come out sorted by key, each with a position
  // such as "Key (k)".
  for (const auto& [key, e] : elements) {
    CheckElementType("Map", element, e, fmt::format("Key ({})", key), local);
  }
  diags.Append(local);
  if (local.HasError()) return Unknown(std::move(element));
  return MapValue(ValueState::kKnown, std::move(element), std::move(elements));
}

MapValue MapValue::Must(AnyType element, std::map<std::string, AnyValue> elements) {
  diag::Diagnostics diags;
  MapValue v = New(std::move(element), std::move(elements), diags);
  DieOnError("MapValueMust", diags);
  return v;
}

base::Result<tftypes::Value> MapValue::ToTerraformValue() const {
  // Follows the sequence helper step for step: type first, then the two states without content,
  // then the elements.
  tftypes::Type element_type = element_.TerraformType();
  tftypes::Type type = tftypes::Type::Map(element_type);
  if (state_ == ValueState::kNull) return tftypes::Value::Null(type);
  if (state_ == ValueState::kUnknown) return tftypes::Value::Unknown(type);
  std::map<std::string, tftypes::Value> wire;
  for (const auto& [key, e] : elements_) {
    auto v = e.ToTerraformValue();
    if (!v) return std::unexpected(v.error());
    wire.emplace(key, std::move(*v));
  }
  return tftypes::Value::MakeMap(element_type, std::move(wire));
}

bool MapValue::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const MapValue*>(&other);
  if (o == nullptr || o->state_ != state_ || !element_.Equal(o->element_)) return false;
  if (state_ != ValueState::kKnown) return true;
  // Equal sizes make the one-way lookup below sufficient: keys are unique, so if each key here is
  // found there, the other map has no extra ones.
  if (elements_.size() != o->elements_.size()) return false;
  for (const auto& [key, e] : elements_) {
    auto it = o->elements_.find(key);
    if (it == o->elements_.end() || !e.Equal(it->second)) return false;
  }
  return true;
}

std::string MapValue::String() const {
  if (state_ != ValueState::kKnown) return StateText(state_);
  std::string out = "{";
  bool first = true;
  // Key order makes the text the same for equal contents, however the map was filled. Keys are
  // quoted by base::Quote, while values choose their own form, as in {"k":3}.
  for (const auto& [key, e] : elements_) {
    if (!first) out += ',';
    first = false;
    out += base::Quote(key);
    out += ':';
    out += e.String();
  }
  out += '}';
  return out;
}

}  // namespace tf::types
