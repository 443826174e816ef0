// Framework attribute types and values: the typed, three-state view of wire
// values that resource code works with.
//
// An AttrType knows its wire type and turns wire values into values of its
// own class; an AttrValue is null, unknown or known and turns itself back
// into a wire value. The concrete classes (StringValue, ListValue,
// ObjectValue, and custom object types such as a generated nested-object
// pair) are plain copyable value classes. AnyType and AnyValue are shared,
// immutable handles that hold any of them where the class is only known at
// run time: the elements of a list, the attributes of an object.
//
// Messages print a value's class as TypeName() ("basetypes.StringValue") and
// a type as String() ("basetypes.StringType", "types.ListType[basetypes.StringType]").
// Everything here is immutable once made and safe to share across threads.
#ifndef VELMORA_FRAMEWORK_TYPES_ATTR_H_
#define VELMORA_FRAMEWORK_TYPES_ATTR_H_

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/error.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/type.h"
#include "framework/tftypes/value.h"

namespace tf::types {

// The three states of every framework value.
enum class ValueState : unsigned char { kNull, kUnknown, kKnown };

// "null", "unknown", "known".
const char* ValueStateName(ValueState state);

class AnyType;
class AnyValue;

class AttrType {
 public:
  virtual ~AttrType() = default;
  // The type of this type's values on the wire.
  virtual tftypes::Type TerraformType() const = 0;
  // A value of this type's value class from a wire value. Fails when the wire
  // value's type is not TerraformType() (a value without a type, that is
  // Null(Dynamic()), gives this type's null value).
  virtual base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const = 0;
  // A null value of the class this type produces.
  virtual AnyValue ValueType() const = 0;
  virtual bool Equal(const AttrType& other) const = 0;
  // The type's name in messages.
  virtual std::string String() const = 0;
  // The type that one path step into a value of this type leads to (an
  // attribute of an object, the element of a collection); nullopt when the
  // step does not fit this type.
  virtual std::optional<AnyType> StepType(const tftypes::PathStep& step) const;
};

class AttrValue {
 public:
  virtual ~AttrValue() = default;
  virtual AnyType Type() const = 0;
  // The value on the wire, of Type().TerraformType().
  virtual base::Result<tftypes::Value> ToTerraformValue() const = 0;
  // Same class, same state and, when known, the same content.
  virtual bool Equal(const AttrValue& other) const = 0;
  virtual bool IsNull() const = 0;
  virtual bool IsUnknown() const = 0;
  // For logs and validator messages: `"abc"`, `5`, `<null>`, `<unknown>`.
  virtual std::string String() const = 0;
  // The value's class as messages print it: "basetypes.StringValue".
  virtual std::string TypeName() const = 0;
};

// A shared handle on any attribute type. An empty handle (default made)
// stands for a missing type: its wire type is Dynamic and it equals only
// another empty handle.
class AnyType {
 public:
  AnyType() = default;
  template <typename T>
    requires(std::derived_from<T, AttrType> && !std::same_as<T, AttrType>)
  AnyType(T type)  // NOLINT(google-explicit-constructor): a handle converts implicitly
      : type_(std::make_shared<const T>(std::move(type))) {}

  bool empty() const { return type_ == nullptr; }
  // The concrete type, when it is a T (or derives from T).
  template <typename T>
  const T* As() const {
    return dynamic_cast<const T*>(type_.get());
  }
  const AttrType* get() const { return type_.get(); }

  tftypes::Type TerraformType() const;
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const;
  AnyValue ValueType() const;
  bool Equal(const AnyType& other) const;
  bool operator==(const AnyType& other) const { return Equal(other); }
  std::string String() const;
  std::optional<AnyType> StepType(const tftypes::PathStep& step) const;

 private:
  std::shared_ptr<const AttrType> type_;
};

// A shared handle on any attribute value. An empty handle stands for "no
// value": it is null, its TypeName() is "<nil>", its wire value
// Null(Dynamic()).
class AnyValue {
 public:
  AnyValue() = default;
  template <typename V>
    requires(std::derived_from<V, AttrValue> && !std::same_as<V, AttrValue>)
  AnyValue(V value)  // NOLINT(google-explicit-constructor)
      : value_(std::make_shared<const V>(std::move(value))) {}

  bool empty() const { return value_ == nullptr; }
  template <typename V>
  const V* As() const {
    return dynamic_cast<const V*>(value_.get());
  }
  const AttrValue* get() const { return value_.get(); }

  AnyType Type() const;
  base::Result<tftypes::Value> ToTerraformValue() const;
  bool Equal(const AnyValue& other) const;
  bool operator==(const AnyValue& other) const { return Equal(other); }
  bool IsNull() const;
  bool IsUnknown() const;
  std::string String() const;
  std::string TypeName() const;

 private:
  std::shared_ptr<const AttrValue> value_;
};

using AttrTypes = std::map<std::string, AnyType>;
using AttrValues = std::map<std::string, AnyValue>;

// A wire type as the protocol layer names it in messages:
// `tftypes.String`, `tftypes.List[tftypes.Number]`,
// `tftypes.Object["id":tftypes.String, "kind":tftypes.String]`.
std::string TerraformTypeString(const tftypes::Type& type);

// The error of a type's ValueFromTerraform for a wire value of another type:
// "expected <want>, got <got>".
base::Error WrongTerraformType(const tftypes::Type& want, const tftypes::Type& got);

// True for a wire value that carries no type (a null of the dynamic pseudo-type).
bool HasNoType(const tftypes::Value& v);

// True for a value that is neither null nor unknown.
inline bool Known(const AttrValue& v) { return !v.IsNull() && !v.IsUnknown(); }

}  // namespace tf::types

#endif  // VELMORA_FRAMEWORK_TYPES_ATTR_H_
