#include "framework/types/attr.h"

#include <fmt/format.h>

namespace tf::types {

const char* ValueStateName(ValueState state) {
  switch (state) {
    case ValueState::kNull:
      return "null";
    case ValueState::kUnknown:
      return "unknown";
    case ValueState::kKnown:
      return "known";
  }
  // Reached only by a number cast to the enum that matches no enumerator, such as ValueState(7).
  return "invalid";
}

// The default suits types without inner parts: no step leads anywhere. Types that hold others
// override it.
std::optional<AnyType> AttrType::StepType(const tftypes::PathStep&) const { return std::nullopt; }

tftypes::Type AnyType::TerraformType() const {
  return type_ ? type_->TerraformType() : tftypes::Type::Dynamic();
}

base::Result<AnyValue> AnyType::ValueFromTerraform(const tftypes::Value& v) const {
  // Unlike the other empty-handle cases this one fails, because no value class is known that could
  // hold the wire value.
  if (!type_) return base::Fail("no attribute type to convert " + v.ToDebugString() + " with");
  return type_->ValueFromTerraform(v);
}

AnyValue AnyType::ValueType() const { return type_ ? type_->ValueType() : AnyValue(); }

bool AnyType::Equal(const AnyType& other) const {
  // With either side empty, the result is true only when both are, so the dereferences below never
  // meet a null pointer.
  if (!type_ || !other.type_) return !type_ && !other.type_;
  return type_->Equal(*other.type_);
}

std::string AnyType::String() const { return type_ ? type_->String() : "<nil>"; }

std::optional<AnyType> AnyType::StepType(const tftypes::PathStep& step) const {
  if (!type_) return std::nullopt;
  return type_->StepType(step);
}

AnyType AnyValue::Type() const { return value_ ? value_->Type() : AnyType(); }

base::Result<tftypes::Value> AnyValue::ToTerraformValue() const {
  if (!value_) return tftypes::Value::Null(tftypes::Type::Dynamic());
  return value_->ToTerraformValue();
}

bool AnyValue::Equal(const AnyValue& other) const {
  if (!value_ || !other.value_) return !value_ && !other.value_;
  return value_->Equal(*other.value_);
}

// Empty counts as null here and as not unknown in the next method, so a handle never reports both
// states at once.
bool AnyValue::IsNull() const { return !value_ || value_->IsNull(); }
bool AnyValue::IsUnknown() const { return value_ && value_->IsUnknown(); }
std::string AnyValue::String() const { return value_ ? value_->String() : "<nil>"; }
std::string AnyValue::TypeName() const { return value_ ? value_->TypeName() : "<nil>"; }

namespace {

// Recursion writes into one shared buffer, so nested types append in place. An object with "id" as
// a string and "tags" as a list of numbers gives tftypes.Object["id":tftypes.String,
// "tags":tftypes.List[tftypes.Number]].
void AppendTypeString(std::string& out, const tftypes::Type& type) {
  using Kind = tftypes::Type::Kind;
  switch (type.kind()) {
    case Kind::String:
      out += "tftypes.String";
      return;
    case Kind::Number:
      out += "tftypes.Number";
      return;
    case Kind::Bool:
      out += "tftypes.Bool";
      return;
    case Kind::Dynamic:
      out += "tftypes.DynamicPseudoType";
      return;
    case Kind::List:
    case Kind::Set:
    case Kind::Map:
      out += type.kind() == Kind::List ? "tftypes.List[" : type.kind() == Kind::Set ? "tftypes.Set[" : "tftypes.Map[";
      AppendTypeString(out, type.ElementType());
      out += ']';
      return;
    case Kind::Object: {
      out += "tftypes.Object[";
      bool first = true;
      for (const auto& [name, attr] : type.AttributeTypes()) {
        if (!first) out += ", ";
        first = false;
        out += '"';
        out += name;
        out += "\":";
        AppendTypeString(out, attr);
      }
      out += ']';
      return;
    }
    case Kind::Tuple: {
      out += "tftypes.Tuple[";
      bool first = true;
      for (const auto& element : type.TupleElementTypes()) {
        if (!first) out += ", ";
        first = false;
        AppendTypeString(out, element);
      }
      out += ']';
      return;
    }
  }
}

}  // namespace

std::string TerraformTypeString(const tftypes::Type& type) {
  std::string out;
  AppendTypeString(out, type);
  return out;
}

base::Error WrongTerraformType(const tftypes::Type& want, const tftypes::Type& got) {
  return base::Error(
      fmt::format("expected {}, got {}", TerraformTypeString(want), TerraformTypeString(got)));
}

// Both tests are needed: a null list still carries its type, and an unknown of the dynamic type is
// not null.
bool HasNoType(const tftypes::Value& v) { return v.IsNull() && v.type().IsDynamic(); }

}  // namespace tf::types
