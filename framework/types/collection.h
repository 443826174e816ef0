// Framework list, set and map types and values.
//
// A collection value has an element type and, when known, its elements as
// framework values (AnyValue) of that type. New checks that every element
// has the element type and otherwise reports an error diagnostic and gives
// an unknown value; Must stops the process on such an error, for callers
// whose elements are of the right type by construction.
//
// ElementsAs converts the elements into C++ targets through the model
// mechanism of reflect.h: typed values (StringValue), plain values
// (std::string, int64_t), models with a field table, and optionals of them.
#ifndef VELMORA_FRAMEWORK_TYPES_COLLECTION_H_
#define VELMORA_FRAMEWORK_TYPES_COLLECTION_H_

#include <map>
#include <string>
#include <vector>

#include "framework/diag/diagnostics.h"
#include "framework/types/attr.h"

namespace tf::types {

class ListType final : public AttrType {
 public:
  ListType() = default;
  explicit ListType(AnyType element) : element_(std::move(element)) {}
  const AnyType& ElementType() const { return element_; }

  tftypes::Type TerraformType() const override;
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  // "types.ListType[basetypes.StringType]".
  std::string String() const override;
  std::optional<AnyType> StepType(const tftypes::PathStep& step) const override;

 private:
  AnyType element_;
};

class SetType final : public AttrType {
 public:
  SetType() = default;
  explicit SetType(AnyType element) : element_(std::move(element)) {}
  const AnyType& ElementType() const { return element_; }

  tftypes::Type TerraformType() const override;
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  std::string String() const override;
  std::optional<AnyType> StepType(const tftypes::PathStep& step) const override;

 private:
  AnyType element_;
};

class MapType final : public AttrType {
 public:
  MapType() = default;
  explicit MapType(AnyType element) : element_(std::move(element)) {}
  const AnyType& ElementType() const { return element_; }

  tftypes::Type TerraformType() const override;
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  bool Equal(const AttrType& other) const override;
  std::string String() const override;
  std::optional<AnyType> StepType(const tftypes::PathStep& step) const override;

 private:
  AnyType element_;
};

class ListValue final : public AttrValue {
 public:
  // A null list without element type.
  ListValue() = default;
  static ListValue Null(AnyType element) { return ListValue(ValueState::kNull, std::move(element), {}); }
  static ListValue Unknown(AnyType element) {
    return ListValue(ValueState::kUnknown, std::move(element), {});
  }
  // Errors ("Invalid List Element Type") give an unknown list.
  static ListValue New(AnyType element, std::vector<AnyValue> elements, diag::Diagnostics& diags);
  static ListValue Must(AnyType element, std::vector<AnyValue> elements);

  const AnyType& ElementType() const { return element_; }
  // Empty unless known.
  const std::vector<AnyValue>& Elements() const { return elements_; }
  ValueState State() const { return state_; }
  // Converts every element into `out` (cleared first); an unknown or null
  // list gives no elements.
  template <typename T>
  diag::Diagnostics ElementsAs(std::vector<T>& out) const;

  AnyType Type() const override { return ListType(element_); }
  base::Result<tftypes::Value> ToTerraformValue() const override;
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  // `["a","b"]`.
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.ListValue"; }
  bool operator==(const ListValue& other) const { return Equal(other); }

 private:
  ListValue(ValueState state, AnyType element, std::vector<AnyValue> elements)
      : state_(state), element_(std::move(element)), elements_(std::move(elements)) {}
  ValueState state_ = ValueState::kNull;
  AnyType element_;
  std::vector<AnyValue> elements_;
};

class SetValue final : public AttrValue {
 public:
  SetValue() = default;
  static SetValue Null(AnyType element) { return SetValue(ValueState::kNull, std::move(element), {}); }
  static SetValue Unknown(AnyType element) {
    return SetValue(ValueState::kUnknown, std::move(element), {});
  }
  // Errors ("Invalid Set Element Type") give an unknown set. Elements are
  // kept in the order given; the wire form de-duplicates and orders them.
  static SetValue New(AnyType element, std::vector<AnyValue> elements, diag::Diagnostics& diags);
  static SetValue Must(AnyType element, std::vector<AnyValue> elements);

  const AnyType& ElementType() const { return element_; }
  const std::vector<AnyValue>& Elements() const { return elements_; }
  ValueState State() const { return state_; }
  template <typename T>
  diag::Diagnostics ElementsAs(std::vector<T>& out) const;

  AnyType Type() const override { return SetType(element_); }
  base::Result<tftypes::Value> ToTerraformValue() const override;
  // Known sets are equal when each element of one equals an element of the
  // other, in any order.
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.SetValue"; }
  bool operator==(const SetValue& other) const { return Equal(other); }

 private:
  SetValue(ValueState state, AnyType element, std::vector<AnyValue> elements)
      : state_(state), element_(std::move(element)), elements_(std::move(elements)) {}
  ValueState state_ = ValueState::kNull;
  AnyType element_;
  std::vector<AnyValue> elements_;
};

class MapValue final : public AttrValue {
 public:
  MapValue() = default;
  static MapValue Null(AnyType element) { return MapValue(ValueState::kNull, std::move(element), {}); }
  static MapValue Unknown(AnyType element) {
    return MapValue(ValueState::kUnknown, std::move(element), {});
  }
  // Errors ("Invalid Map Element Type") give an unknown map.
  static MapValue New(AnyType element, std::map<std::string, AnyValue> elements,
                      diag::Diagnostics& diags);
  static MapValue Must(AnyType element, std::map<std::string, AnyValue> elements);

  const AnyType& ElementType() const { return element_; }
  const std::map<std::string, AnyValue>& Elements() const { return elements_; }
  ValueState State() const { return state_; }
  template <typename T>
  diag::Diagnostics ElementsAs(std::map<std::string, T>& out) const;

  AnyType Type() const override { return MapType(element_); }
  base::Result<tftypes::Value> ToTerraformValue() const override;
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  // `{"k":"v"}`.
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.MapValue"; }
  bool operator==(const MapValue& other) const { return Equal(other); }

 private:
  MapValue(ValueState state, AnyType element, std::map<std::string, AnyValue> elements)
      : state_(state), element_(std::move(element)), elements_(std::move(elements)) {}
  ValueState state_ = ValueState::kNull;
  AnyType element_;
  std::map<std::string, AnyValue> elements_;
};

// Stops the process with "<what> received error(s): " and one
// "severity | summary | detail" line per diagnostic when `diags` holds an
// error: the Must constructors' answer to a fault in the provider.
void DieOnError(std::string_view what, const diag::Diagnostics& diags);

}  // namespace tf::types

// ElementsAs is defined with the model mechanism.
#include "framework/types/reflect.h"  // IWYU pragma: export

#endif  // VELMORA_FRAMEWORK_TYPES_COLLECTION_H_
