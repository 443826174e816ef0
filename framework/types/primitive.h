// The primitive framework types and values: string, bool, int64, float64
// and number.
//
// Each value is null, unknown or known; a default-made value is null. The
// accessors (ValueString, ValueInt64, ...) give the content of a known
// value and the zero value otherwise. Int64Value holds a 64-bit integer end
// to end (a wire number that is not an integer in range does not convert);
// Float64Value and NumberValue keep the exact wire number they were made
// from, so a value read from the CLI goes back unchanged.
#ifndef VELMORA_FRAMEWORK_TYPES_PRIMITIVE_H_
#define VELMORA_FRAMEWORK_TYPES_PRIMITIVE_H_

#include <cstdint>
#include <string>

#include "framework/tftypes/number.h"
#include "framework/types/attr.h"

namespace tf::types {

class StringValue final : public AttrValue {
 public:
  StringValue() = default;
  static StringValue Null() { return StringValue(); }
  static StringValue Unknown() { return StringValue(ValueState::kUnknown, {}); }
  static StringValue Known(std::string s) { return StringValue(ValueState::kKnown, std::move(s)); }
  static base::Result<StringValue> FromTerraform(const tftypes::Value& v);

  const std::string& ValueString() const { return value_; }
  ValueState State() const { return state_; }

  AnyType Type() const override;
  base::Result<tftypes::Value> ToTerraformValue() const override;
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  // Known: the text quoted as Go's %q does.
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.StringValue"; }
  bool operator==(const StringValue& other) const { return Equal(other); }

 private:
  StringValue(ValueState state, std::string value) : state_(state), value_(std::move(value)) {}
  ValueState state_ = ValueState::kNull;
  std::string value_;
};

class BoolValue final : public AttrValue {
 public:
  BoolValue() = default;
  static BoolValue Null() { return BoolValue(); }
  static BoolValue Unknown() { return BoolValue(ValueState::kUnknown, false); }
  static BoolValue Known(bool b) { return BoolValue(ValueState::kKnown, b); }
  static base::Result<BoolValue> FromTerraform(const tftypes::Value& v);

  bool ValueBool() const { return value_; }
  ValueState State() const { return state_; }

  AnyType Type() const override;
  base::Result<tftypes::Value> ToTerraformValue() const override;
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.BoolValue"; }
  bool operator==(const BoolValue& other) const { return Equal(other); }

 private:
  BoolValue(ValueState state, bool value) : state_(state), value_(value) {}
  ValueState state_ = ValueState::kNull;
  bool value_ = false;
};

class Int64Value final : public AttrValue {
 public:
  Int64Value() = default;
  static Int64Value Null() { return Int64Value(); }
  static Int64Value Unknown() { return Int64Value(ValueState::kUnknown, 0); }
  static Int64Value Known(int64_t v) { return Int64Value(ValueState::kKnown, v); }
  // Fails on a number that is not an integer or does not fit 64 bits.
  static base::Result<Int64Value> FromTerraform(const tftypes::Value& v);

  int64_t ValueInt64() const { return value_; }
  ValueState State() const { return state_; }

  AnyType Type() const override;
  base::Result<tftypes::Value> ToTerraformValue() const override;
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.Int64Value"; }
  bool operator==(const Int64Value& other) const { return Equal(other); }

 private:
  Int64Value(ValueState state, int64_t value) : state_(state), value_(value) {}
  ValueState state_ = ValueState::kNull;
  int64_t value_ = 0;
};

class Float64Value final : public AttrValue {
 public:
  Float64Value() = default;
  static Float64Value Null() { return Float64Value(); }
  static Float64Value Unknown() { return Float64Value(ValueState::kUnknown, {}); }
  static Float64Value Known(double v) {
    return Float64Value(ValueState::kKnown, tftypes::Number::FromDouble(v));
  }
  // Keeps `n` exactly; ValueFloat64 gives its nearest double.
  static Float64Value KnownNumber(tftypes::Number n) {
    return Float64Value(ValueState::kKnown, std::move(n));
  }
  // Fails on a number beyond the float64 range.
  static base::Result<Float64Value> FromTerraform(const tftypes::Value& v);

  double ValueFloat64() const { return number_.ToDouble(); }
  const tftypes::Number& ValueNumber() const { return number_; }
  ValueState State() const { return state_; }

  AnyType Type() const override;
  base::Result<tftypes::Value> ToTerraformValue() const override;
  // Known values are equal when they are the same float64.
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  // Known: six decimals, as Go's %f ("1.500000").
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.Float64Value"; }
  bool operator==(const Float64Value& other) const { return Equal(other); }

 private:
  Float64Value(ValueState state, tftypes::Number n) : state_(state), number_(std::move(n)) {}
  ValueState state_ = ValueState::kNull;
  tftypes::Number number_;
};

class NumberValue final : public AttrValue {
 public:
  NumberValue() = default;
  static NumberValue Null() { return NumberValue(); }
  static NumberValue Unknown() { return NumberValue(ValueState::kUnknown, {}); }
  static NumberValue Known(tftypes::Number n) { return NumberValue(ValueState::kKnown, std::move(n)); }
  static base::Result<NumberValue> FromTerraform(const tftypes::Value& v);

  const tftypes::Number& ValueNumber() const { return number_; }
  ValueState State() const { return state_; }

  AnyType Type() const override;
  base::Result<tftypes::Value> ToTerraformValue() const override;
  // Known values are equal when they are the same exact number.
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.NumberValue"; }
  bool operator==(const NumberValue& other) const { return Equal(other); }

 private:
  NumberValue(ValueState state, tftypes::Number n) : state_(state), number_(std::move(n)) {}
  ValueState state_ = ValueState::kNull;
  tftypes::Number number_;
};

// The types. Each equals only another of its own class.
class StringType final : public AttrType {
 public:
  tftypes::Type TerraformType() const override { return tftypes::Type::String(); }
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  std::string String() const override { return "basetypes.StringType"; }
};

class BoolType final : public AttrType {
 public:
  tftypes::Type TerraformType() const override { return tftypes::Type::Bool(); }
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  std::string String() const override { return "basetypes.BoolType"; }
};

class Int64Type final : public AttrType {
 public:
  tftypes::Type TerraformType() const override { return tftypes::Type::Number(); }
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  std::string String() const override { return "basetypes.Int64Type"; }
};

class Float64Type final : public AttrType {
 public:
  tftypes::Type TerraformType() const override { return tftypes::Type::Number(); }
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  std::string String() const override { return "basetypes.Float64Type"; }
};

class NumberType final : public AttrType {
 public:
  tftypes::Type TerraformType() const override { return tftypes::Type::Number(); }
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  std::string String() const override { return "basetypes.NumberType"; }
};

}  // namespace tf::types

#endif  // VELMORA_FRAMEWORK_TYPES_PRIMITIVE_H_
