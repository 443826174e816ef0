// Attribute paths into values, and walking, changing and transforming values
// along them.
//
// A path is a sequence of steps from the root object: an attribute name, a
// map key, a list or tuple index, or a set element (addressed by its value).
// Paths are plain values, ordered (for sorting and de-duplicating
// requires_replace) and printable in Terraform's form:
// `network_interface[0].security_groups`, `tags["env"]`.
#ifndef VELMORA_FRAMEWORK_TFTYPES_PATH_H_
#define VELMORA_FRAMEWORK_TFTYPES_PATH_H_

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "base/error.h"
#include "framework/tftypes/value.h"

namespace tf::tftypes {

struct AttributeName {
  std::string name;
  bool operator==(const AttributeName&) const = default;
};
struct ElementKeyString {
  std::string key;
  bool operator==(const ElementKeyString&) const = default;
};
struct ElementKeyInt {
  int64_t index = 0;
  bool operator==(const ElementKeyInt&) const = default;
};
// A set element, identified by its whole value.
struct ElementKeyValue {
  Value value;
  bool operator==(const ElementKeyValue&) const = default;
};

using PathStep = std::variant<AttributeName, ElementKeyString, ElementKeyInt, ElementKeyValue>;

class AttributePath {
 public:
  AttributePath() = default;
  explicit AttributePath(std::vector<PathStep> steps) : steps_(std::move(steps)) {}

  AttributePath WithAttributeName(std::string name) const;
  AttributePath WithElementKeyString(std::string key) const;
  AttributePath WithElementKeyInt(int64_t index) const;
  AttributePath WithElementKeyValue(Value value) const;
  // The path without its last step (the root's parent is the root).
  AttributePath Parent() const;

  const std::vector<PathStep>& Steps() const { return steps_; }
  bool IsEmpty() const { return steps_.empty(); }

  // The path with everything from the first set-element step on removed: the
  // protocol cannot address set elements.
  AttributePath WithoutSetElements() const;

  bool operator==(const AttributePath& other) const { return steps_ == other.steps_; }
  // Step by step: attribute names < map keys < indexes < set elements, each
  // ordered by content; a prefix sorts before its extensions.
  bool operator<(const AttributePath& other) const;

  // `a.b[0]["k"]`; a set element prints as `[<value>]`; the root is "".
  std::string String() const;

  // Appending and removing steps in place (for walkers that build paths as
  // they descend).
  void Push(PathStep step) { steps_.push_back(std::move(step)); }
  void Pop() { steps_.pop_back(); }

 private:
  std::vector<PathStep> steps_;
};

// The value at `path`. Stepping into a null or unknown object or collection
// gives a null or unknown of the step's type (Dynamic when that type is not
// known). Errors: a step that does not fit the value's type (kInvalidArgument),
// a missing map key, list index or set element (kNotFound).
base::Result<Value> WalkPath(const Value& root, const AttributePath& path);

// `root` with the value at `path` replaced by `v`, sharing everything off the
// path. A null parent object becomes an object of nulls first; a null list,
// map or set an empty one; an index one past a list's end appends; a missing
// map key or set element is added. Fails when `v` does not conform to the
// type at `path`, when a step does not fit, or when a parent is unknown.
base::Result<Value> SetAtPath(const Value& root, const AttributePath& path, Value v);

// Post-order rewrite: `fn` sees every value in the tree (children first),
// with its path, after its children have been rewritten, and returns its
// replacement. Children of null and unknown values are not visited. Parts
// that `fn` leaves unchanged stay shared with `root`. The first error stops
// the walk; a replacement whose type does not conform to its place is an
// error too.
using TransformFunc = std::function<base::Result<Value>(const AttributePath&, const Value&)>;
base::Result<Value> Transform(const Value& root, const TransformFunc& fn);

// Pre-order visit: `fn` returns whether to descend into the value's children.
using WalkFunc = std::function<base::Result<bool>(const AttributePath&, const Value&)>;
base::Status Walk(const Value& root, const WalkFunc& fn);

}  // namespace tf::tftypes

#endif  // VELMORA_FRAMEWORK_TFTYPES_PATH_H_
