// Terraform values: a type plus one of three states, null, unknown or known.
//
// A Value is an immutable handle: strings, collections and objects live in a
// shared node, so copying a value (or a whole state tree) costs a couple of
// reference-count increments, and changing one attribute of a large object
// copies only the path down to it (see path.h). Values are safe to share
// across threads.
//
// Where a schema says Dynamic, a known value carries its concrete type (a
// string there has type String); the containing collection or object keeps
// the schema's type. A null or unknown whose type is not known is
// Null(Dynamic()) / Unknown(Dynamic()).
//
// Sets hold their elements de-duplicated and in a canonical order (the order
// of Value::Compare), so equal sets list equal elements in the same order and
// encoding is deterministic.
#ifndef VELMORA_FRAMEWORK_TFTYPES_VALUE_H_
#define VELMORA_FRAMEWORK_TFTYPES_VALUE_H_

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "framework/tftypes/number.h"
#include "framework/tftypes/type.h"

namespace tf::tftypes {

namespace internal {
struct ValueAccess;
}

class Value {
 public:
  // Null of the dynamic pseudo-type.
  Value();

  static Value Null(Type type);
  static Value Unknown(Type type);
  static Value String(std::string s);
  static Value Bool(bool b);
  static Value Number(tftypes::Number n);

  // Collection factories trust the caller: every element's type must conform
  // to `element` (see Conforms). The Make* variants below check and fail.
  static Value List(Type element, std::vector<Value> elements);
  // De-duplicates (by operator==) and orders the elements canonically.
  static Value Set(Type element, std::vector<Value> elements);
  static Value Map(Type element, std::map<std::string, Value> elements);
  // Attributes the type has but `attributes` lacks become nulls of their
  // type; names the type does not have are dropped (MakeObject refuses them).
  // For a type that is not an object, a null of it.
  static Value Object(Type object_type, std::map<std::string, Value> attributes);
  // For a type that is not a tuple, a null of it.
  static Value Tuple(Type tuple_type, std::vector<Value> elements);

  static base::Result<Value> MakeList(Type element, std::vector<Value> elements);
  static base::Result<Value> MakeSet(Type element, std::vector<Value> elements);
  static base::Result<Value> MakeMap(Type element, std::map<std::string, Value> elements);
  // Fails on an attribute the type does not have or a value of the wrong
  // type; missing attributes become nulls.
  static base::Result<Value> MakeObject(Type object_type, std::map<std::string, Value> attributes);
  static base::Result<Value> MakeTuple(Type tuple_type, std::vector<Value> elements);

  const Type& type() const { return type_; }
  bool IsNull() const { return state_ == State::kNull; }
  bool IsUnknown() const { return state_ == State::kUnknown; }
  bool IsKnown() const { return state_ != State::kUnknown; }
  // Not unknown, and no unknown anywhere inside (a null is wholly known).
  bool IsWhollyKnown() const;

  // The content of a known value of the matching kind; for anything else an
  // empty string, false, zero or an empty container.
  const std::string& AsString() const;
  bool AsBool() const { return bool_; }
  const tftypes::Number& AsNumber() const { return number_; }
  // List, set and tuple elements (set elements in canonical order).
  const std::vector<Value>& Elements() const;
  const std::map<std::string, Value>& MapElements() const;
  const std::map<std::string, Value>& Attributes() const;
  // An object's attribute. For a null or unknown object, a null or unknown of
  // the attribute's type; for a name the type does not have, Null(Dynamic()).
  Value Attribute(std::string_view name) const;
  // Element count of a known list, set, tuple or map; attribute count of an object.
  size_t Length() const;

  // Same type, same state, same content; numbers compare by exact value.
  bool operator==(const Value& other) const;
  // A total order consistent with operator==: by type, then state (null <
  // unknown < known), then content.
  int Compare(const Value& other) const;
  bool operator<(const Value& other) const { return Compare(other) < 0; }
  // True when both handles share their content node (and so are equal if
  // their types and states are).
  bool SharesRepresentation(const Value& other) const;

  // For logs and test failures: `"abc"`, `1.5`, `null`, `<unknown>`,
  // `["a", "b"]`, `toset([1])`, `{"k" = true}`, `{id = "x", n = 1}`.
  std::string ToDebugString() const;
  void AppendDebugString(std::string& out) const;

 private:
  friend struct internal::ValueAccess;
  enum class State : unsigned char { kNull, kUnknown, kKnown };
  struct Payload;

  Value(Type type, State state) : type_(std::move(type)), state_(state) {}

  Type type_;
  State state_ = State::kNull;
  bool bool_ = false;
  tftypes::Number number_;
  std::shared_ptr<const Payload> payload_;
};

// Writes ToDebugString() (for test failures).
std::ostream& operator<<(std::ostream& os, const Value& v);

namespace internal {

// Unchecked constructors for the codecs and path helpers, which already hold
// the full collection type and guarantee the contents conform to it.
struct ValueAccess {
  // A known list or tuple of `type`.
  static Value Sequence(Type type, std::vector<Value> elements);
  // A known set of `set_type`; sorts and de-duplicates.
  static Value SetOf(Type set_type, std::vector<Value> elements);
  // A known map of `map_type`, or an object of `object_type` whose keys are
  // exactly its attributes.
  static Value Keyed(Type type, std::map<std::string, Value> elements);
};

}  // namespace internal

}  // namespace tf::tftypes

#endif  // VELMORA_FRAMEWORK_TFTYPES_VALUE_H_
