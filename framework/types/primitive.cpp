/*
 * Converts strings, booleans and numbers between framework values and wire values. Each
 * FromTerraform first calls PrimitiveState to check the wire type and find the state, and reads
 * the content only when that state is known. The way back goes through WireOf, which keeps the
 * wire type on null and unknown values. The type classes at the end delegate to these functions
 * and use Lift to turn the typed result into an AnyValue. Int64, Float64 and Number share one wire
 * type, so the framework type chosen decides which numbers are accepted.
 */
#include "framework/types/primitive.h"

#include <cmath>

#include <fmt/format.h>

#include "base/text.h"

namespace tf::types {
namespace {

// The state of a wire value that a primitive's FromTerraform accepts; an
// error when the value has another wire type.
base::Result<ValueState> PrimitiveState(const tftypes::Value& v, const tftypes::Type& want) {
  // An untyped value counts as null and has to be caught here, before the type comparison would
  // reject it.
  if (HasNoType(v)) return ValueState::kNull;
  // Comes before the state tests, so a null string offered to a boolean is an error and not a null
  // boolean.
  if (!(v.type() == want)) return std::unexpected(WrongTerraformType(want, v.type()));
  if (v.IsUnknown()) return ValueState::kUnknown;
  if (v.IsNull()) return ValueState::kNull;
  return ValueState::kKnown;
}

// make_known is called only for a known value, so its lambda never reads the placeholder content
// of a null or unknown one.
tftypes::Value WireOf(ValueState state, const tftypes::Type& type, auto make_known) {
  switch (state) {
    case ValueState::kNull:
      return tftypes::Value::Null(type);
    case ValueState::kUnknown:
      return tftypes::Value::Unknown(type);
    case ValueState::kKnown:
      break;
  }
  return make_known();
}

// Known text is built on demand by the callback; the other states print fixed markers without
// touching the content.
std::string TextOf(ValueState state, auto known_text) {
  if (state == ValueState::kNull) return "<null>";
  if (state == ValueState::kUnknown) return "<unknown>";
  return known_text();
}

// Moves a typed value into an AnyValue so that the type classes can share one return type. An
// error passes through unchanged.
template <typename V>
base::Result<AnyValue> Lift(base::Result<V> r) {
  if (!r) return std::unexpected(r.error());
  return AnyValue(std::move(*r));
}

}  // namespace

// ---- string

base::Result<StringValue> StringValue::FromTerraform(const tftypes::Value& v) {
  auto state = PrimitiveState(v, tftypes::Type::String());
  if (!state) return std::unexpected(state.error());
  // Null and unknown values get default content. Equal compares the content in each state, so
  // leftovers here would make two nulls differ.
  if (*state != ValueState::kKnown) return StringValue(*state, {});
  return Known(v.AsString());
}

AnyType StringValue::Type() const { return StringType(); }

base::Result<tftypes::Value> StringValue::ToTerraformValue() const {
  return WireOf(state_, tftypes::Type::String(), [&] { return tftypes::Value::String(value_); });
}

bool StringValue::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const StringValue*>(&other);
  // Relies on null and unknown values holding the same default content, and so needs no separate
  // branch for them. BoolValue and Int64Value compare in the same way.
  return o != nullptr && o->state_ == state_ && o->value_ == value_;
}

std::string StringValue::String() const {
  return TextOf(state_, [&] { return base::Quote(value_); });
}

// ---- bool

base::Result<BoolValue> BoolValue::FromTerraform(const tftypes::Value& v) {
  auto state = PrimitiveState(v, tftypes::Type::Bool());
  if (!state) return std::unexpected(state.error());
  // The false is only a placeholder; the state says that there is no boolean to read.
  if (*state != ValueState::kKnown) return BoolValue(*state, false);
  return Known(v.AsBool());
}

AnyType BoolValue::Type() const { return BoolType(); }

base::Result<tftypes::Value> BoolValue::ToTerraformValue() const {
  return WireOf(state_, tftypes::Type::Bool(), [&] { return tftypes::Value::Bool(value_); });
}

bool BoolValue::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const BoolValue*>(&other);
  return o != nullptr && o->state_ == state_ && o->value_ == value_;
}

std::string BoolValue::String() const {
  return TextOf(state_, [&] { return std::string(value_ ? "true" : "false"); });
}

// ---- int64

base::Result<Int64Value> Int64Value::FromTerraform(const tftypes::Value& v) {
  auto state = PrimitiveState(v, tftypes::Type::Number());
  if (!state) return std::unexpected(state.error());
  if (*state != ValueState::kKnown) return Int64Value(*state, 0);
  const tftypes::Number& n = v.AsNumber();
  // Fractions are refused, not rounded: 1.5 gives an error, while 2 goes on to the range check.
  if (!n.IsInteger()) return base::Fail(fmt::format("Value {} is not an integer.", n.ToString()));
  auto i = n.ToInt64();
  // A whole number can still be too large. 9223372036854775808 is one above the largest 64-bit
  // signed value, so it passes the integer test and is refused here instead of wrapping round.
  if (!i) {
    return base::Fail(fmt::format("Value {} cannot be represented as a 64-bit integer.", n.ToString()));
  }
  return Known(*i);
}

AnyType Int64Value::Type() const { return Int64Type(); }

base::Result<tftypes::Value> Int64Value::ToTerraformValue() const {
  return WireOf(state_, tftypes::Type::Number(),
                [&] { return tftypes::Value::Number(tftypes::Number::FromInt64(value_)); });
}

bool Int64Value::Equal(const AttrValue& other) const {
  // The class must match, so an Int64Value of 2 does not equal a NumberValue of 2 although both
  // have the same wire type.
  const auto* o = dynamic_cast<const Int64Value*>(&other);
  return o != nullptr && o->state_ == state_ && o->value_ == value_;
}

std::string Int64Value::String() const {
  return TextOf(state_, [&] { return std::to_string(value_); });
}

// ---- float64

base::Result<Float64Value> Float64Value::FromTerraform(const tftypes::Value& v) {
  auto state = PrimitiveState(v, tftypes::Type::Number());
  if (!state) return std::unexpected(state.error());
  if (*state != ValueState::kKnown) return Float64Value(*state, {});
  const tftypes::Number& n = v.AsNumber();
  // Detects overflow: a finite number that turns infinite as a double, such as 1e400, is refused.
  // A number that is already infinite is let through, which is why IsInfinite is asked first.
  if (!n.IsInfinite() && std::isinf(n.ToDouble())) {
    return base::Fail(
        fmt::format("Value {} cannot be represented as a 64-bit floating point.", n.ToString()));
  }
  // The Number itself is handed on, not the double computed for the check. ToTerraformValue then
  // writes from the stored Number.
  return KnownNumber(n);
}

AnyType Float64Value::Type() const { return Float64Type(); }

base::Result<tftypes::Value> Float64Value::ToTerraformValue() const {
  return WireOf(state_, tftypes::Type::Number(), [&] { return tftypes::Value::Number(number_); });
}

bool Float64Value::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const Float64Value*>(&other);
  if (o == nullptr || o->state_ != state_) return false;
  // Known values compare through EqualAsFloat64, where NumberValue uses == on the numbers. The
  // content is skipped for null and unknown values.
  return state_ != ValueState::kKnown || number_.EqualAsFloat64(o->number_);
}

std::string Float64Value::String() const {
  // The f format prints six decimals, so 1.5 becomes 1.500000 and 0.0000001 becomes 0.000000. The
  // text is for display and can lose digits that the stored number has.
  return TextOf(state_, [&] { return fmt::format("{:f}", number_.ToDouble()); });
}

// ---- number

base::Result<NumberValue> NumberValue::FromTerraform(const tftypes::Value& v) {
  auto state = PrimitiveState(v, tftypes::Type::Number());
  if (!state) return std::unexpected(state.error());
  if (*state != ValueState::kKnown) return NumberValue(*state, {});
  // No integer or range check applies here, so numbers that Int64Value or Float64Value would
  // refuse are accepted.
  return Known(v.AsNumber());
}

AnyType NumberValue::Type() const { return NumberType(); }

base::Result<tftypes::Value> NumberValue::ToTerraformValue() const {
  return WireOf(state_, tftypes::Type::Number(), [&] { return tftypes::Value::Number(number_); });
}

bool NumberValue::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const NumberValue*>(&other);
  if (o == nullptr || o->state_ != state_) return false;
  // The numbers are compared directly, without going through a double first.
  return state_ != ValueState::kKnown || number_ == o->number_;
}

std::string NumberValue::String() const {
  return TextOf(state_, [&] { return number_.ToString(); });
}

// ---- types

base::Result<AnyValue> StringType::ValueFromTerraform(const tftypes::Value& v) const {
  // The type and state checks all happen in FromTerraform; the other primitive types below
  // delegate in the same way.
  return Lift(StringValue::FromTerraform(v));
}
AnyValue StringType::ValueType() const { return StringValue(); }
bool StringType::Equal(const AttrType& other) const {
  // These types have no parameters to compare, so being of the same class is enough for equality.
  return dynamic_cast<const StringType*>(&other) != nullptr;
}

base::Result<AnyValue> BoolType::ValueFromTerraform(const tftypes::Value& v) const {
  return Lift(BoolValue::FromTerraform(v));
}
AnyValue BoolType::ValueType() const { return BoolValue(); }
bool BoolType::Equal(const AttrType& other) const {
  return dynamic_cast<const BoolType*>(&other) != nullptr;
}

base::Result<AnyValue> Int64Type::ValueFromTerraform(const tftypes::Value& v) const {
  // For the wire number 1.5 this gives an error, while Float64Type and NumberType accept it.
  return Lift(Int64Value::FromTerraform(v));
}
AnyValue Int64Type::ValueType() const { return Int64Value(); }
bool Int64Type::Equal(const AttrType& other) const {
  // Int64Type, Float64Type and NumberType are never equal to one another despite their common wire
  // type, so CheckAttributeValues reports a Float64Value given for an Int64Type attribute.
  return dynamic_cast<const Int64Type*>(&other) != nullptr;
}

base::Result<AnyValue> Float64Type::ValueFromTerraform(const tftypes::Value& v) const {
  return Lift(Float64Value::FromTerraform(v));
}
AnyValue Float64Type::ValueType() const { return Float64Value(); }
bool Float64Type::Equal(const AttrType& other) const {
  return dynamic_cast<const Float64Type*>(&other) != nullptr;
}

base::Result<AnyValue> NumberType::ValueFromTerraform(const tftypes::Value& v) const {
  return Lift(NumberValue::FromTerraform(v));
}
AnyValue NumberType::ValueType() const { return NumberValue(); }
bool NumberType::Equal(const AttrType& other) const {
  return dynamic_cast<const NumberType*>(&other) != nullptr;
}

}  // namespace tf::types
