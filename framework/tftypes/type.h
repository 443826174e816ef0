// Terraform types: the shapes a value can have on the wire.
//
// A Type is an immutable node shared between copies: copying one costs a
// reference-count increment, comparing two that share a node is a pointer
// test. Types are safe to share across threads.
//
// `Dynamic` is Terraform's "any type decided at run time" (`"dynamic"` in type
// JSON). It only appears in schemas: a known value placed where the schema
// says Dynamic carries its own concrete type.
#ifndef VELMORA_FRAMEWORK_TFTYPES_TYPE_H_
#define VELMORA_FRAMEWORK_TFTYPES_TYPE_H_

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace tf::tftypes {

class Type {
 public:
  enum class Kind : unsigned char { String, Number, Bool, List, Set, Map, Object, Tuple, Dynamic };

  // The dynamic pseudo-type.
  Type();

  static Type String();
  static Type Number();
  static Type Bool();
  static Type Dynamic();
  static Type List(Type element);
  static Type Set(Type element);
  static Type Map(Type element);
  // `optional` names the attributes that may be absent on input (they decode
  // as null); names that are not attributes are dropped.
  static Type Object(std::map<std::string, Type> attributes, std::set<std::string> optional = {});
  static Type Tuple(std::vector<Type> elements);

  Kind kind() const;
  bool IsPrimitive() const;   // string, number, bool
  bool IsCollection() const;  // list, set, map
  bool IsDynamic() const { return kind() == Kind::Dynamic; }
  // True when Dynamic appears anywhere in the type, itself included.
  bool HasDynamic() const;

  // The element type of a list, set or map; Dynamic for other kinds.
  const Type& ElementType() const;
  // Attribute types of an object; empty for other kinds.
  const std::map<std::string, Type>& AttributeTypes() const;
  const std::set<std::string>& OptionalAttributes() const;
  // Element types of a tuple; empty for other kinds.
  const std::vector<Type>& TupleElementTypes() const;
  // The type of the named attribute, or nullptr when there is none.
  const Type* AttributeType(std::string_view name) const;

  // Structural equality (object optional-attribute sets included).
  bool operator==(const Type& other) const;
  // A total order consistent with operator== (for sorting and maps).
  int Compare(const Type& other) const;
  bool operator<(const Type& other) const { return Compare(other) < 0; }
  // True when both handles share one node (then they are equal); a cheap
  // test callers use before a structural comparison.
  bool SharesNode(const Type& other) const { return node_ == other.node_; }

  // Compact type JSON, exactly as in the protocol: `"string"`, `["list","number"]`,
  // `["object",{"a":"bool"},["a"]]` (the optional list only when non-empty, sorted).
  std::string ToJSON() const;
  void AppendJSON(std::string& out) const;
  static base::Result<Type> FromJSON(std::string_view json);

  // "string", "list of string", "map of object", "object", "tuple", "dynamic".
  std::string FriendlyName() const;

 private:
  struct Node;
  explicit Type(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
  static std::shared_ptr<const Node> NewPrimitive(Kind kind);
  static Type NewCollection(Kind kind, Type element);
  std::shared_ptr<const Node> node_;
};

// True when a value of type `actual` may stand where `schema` is expected:
// the same type, with any type allowed where `schema` says Dynamic. Object
// optional-attribute sets are not compared.
bool Conforms(const Type& actual, const Type& schema);

// Writes ToJSON() (for test failures).
std::ostream& operator<<(std::ostream& os, const Type& t);

namespace internal {
struct JsonNode;
// The type a parsed type-JSON document describes (used where type JSON is
// embedded in a larger document, like a dynamic value's "type").
base::Result<Type> TypeFromJsonNode(const JsonNode& node);
}  // namespace internal

}  // namespace tf::tftypes

#endif  // VELMORA_FRAMEWORK_TFTYPES_TYPE_H_
