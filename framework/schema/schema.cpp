/*
 * Builds attribute trees, derives their wire types, looks attributes up by path and checks a
 * finished tree. The factory functions go through two builders that fix an attribute's kind and
 * element type, which GetType later combines into the full type. A nested attribute takes its
 * element type from its children when it is built, so trees are assembled from the leaves up.
 * Building checks nothing; rule violations show up only when Validate is called.
 */
#include "framework/schema/schema.h"

#include <fmt/format.h>

namespace tf::schema {
namespace {

using tftypes::Type;

// Primitive and dynamic kinds store a type here too, but GetType answers for them from the kind
// alone.
Attribute Make(AttributeKind kind, Type element, Options o) {
  Attribute a;
  a.kind = kind;
  a.element_type = std::move(element);
  a.options = std::move(o);
  return a;
}

Attribute MakeNested(AttributeKind kind, Attributes attributes, Options o, NestedObject extras) {
  Attribute a;
  a.kind = kind;
  // The extras go in first, so that the map built next replaces any map they carried.
  a.nested = std::move(extras);
  a.nested.attributes = std::make_shared<const Attributes>(std::move(attributes));
  // Read from the stored map because `attributes` has been moved from. Replacing nested.attributes
  // afterwards would leave this type out of step.
  a.element_type = ObjectTypeOf(*a.nested.attributes);
  a.options = std::move(o);
  return a;
}

// A leading digit or underscore passes: `9_a` is valid, while `Name` and the empty string are not.
bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Goes depth first in name order and stops at the first failure. `in_set` stays true at every
// level below a set, while `parent_write_only` describes the direct parent only; that suffices
// because a write-only parent forces the same on its children.
base::Status ValidateAttributes(const Attributes& attrs, const std::string& prefix, bool in_set,
                                bool parent_write_only) {
  for (const auto& [name, a] : attrs) {
    // Gives the dotted path for messages: `b` nested in `a` is reported as `a.b`.
    const std::string where = prefix.empty() ? name : prefix + "." + name;
    auto bad = [&](std::string_view why) {
      return base::Fail(fmt::format("schema attribute {}: {}", where, why),
                        base::ErrorKind::kInvalidArgument);
    };
    const auto& o = a.options;
    if (!ValidName(name)) return bad("name must consist of a-z, 0-9 and _");
    if (!o.required && !o.optional && !o.computed) {
      return bad("must be required, optional or computed");
    }
    if (o.required && (o.optional || o.computed)) {
      return bad("a required attribute cannot be optional or computed");
    }
    if (o.default_value) {
      if (!o.computed) return bad("a default needs the attribute to be computed");
      // A dynamic attribute accepts a default of any type.
      if (!(o.default_value->type() == a.GetType()) && !a.GetType().IsDynamic()) {
        return bad("the default is not of the attribute's type");
      }
    }
    // Children of a write-only attribute are checked here even when unmarked, so a computed one is
    // reported as computed before its missing mark is.
    if (o.write_only || parent_write_only) {
      if (o.computed) return bad("a write-only attribute cannot be computed");
      if (o.default_value) return bad("a write-only attribute cannot have a default");
      if (in_set) return bad("a write-only attribute cannot be inside a set");
    }
    if (parent_write_only && !o.write_only) {
      return bad("every attribute inside a write-only attribute must be write-only");
    }
    if (in_set && a.kind == AttributeKind::kDynamic) {
      return bad("a dynamic attribute cannot be inside a set");
    }
    if (a.IsNested()) {
      // Guards the dereference below. MakeNested sets the map, but an Attribute filled in by hand
      // may lack it.
      if (!a.nested.attributes) return bad("nested attribute without attributes");
      // A set nested attribute counts as a set for its children, not for itself. A write-only one
      // that has children therefore fails, as they are checked as write-only inside a set.
      auto st = ValidateAttributes(*a.nested.attributes, where,
                                   in_set || a.kind == AttributeKind::kSetNested, o.write_only);
      if (!st) return st;
    }
  }
  return {};
}

}  // namespace

bool Attribute::IsNested() const {
  return kind == AttributeKind::kSingleNested || kind == AttributeKind::kListNested ||
         kind == AttributeKind::kSetNested || kind == AttributeKind::kMapNested;
}

// Int64, float64 and number share one wire type, so telling them apart takes the kind. Object and
// single nested attributes already hold their complete object type and return it unwrapped.
Type Attribute::GetType() const {
  switch (kind) {
    case AttributeKind::kString: return Type::String();
    case AttributeKind::kBool: return Type::Bool();
    case AttributeKind::kInt64:
    case AttributeKind::kFloat64:
    case AttributeKind::kNumber: return Type::Number();
    case AttributeKind::kDynamic: return Type::Dynamic();
    case AttributeKind::kList: return Type::List(element_type);
    case AttributeKind::kSet: return Type::Set(element_type);
    case AttributeKind::kMap: return Type::Map(element_type);
    case AttributeKind::kObject: return element_type;
    case AttributeKind::kSingleNested: return element_type;
    case AttributeKind::kListNested: return Type::List(element_type);
    case AttributeKind::kSetNested: return Type::Set(element_type);
    case AttributeKind::kMapNested: return Type::Map(element_type);
  }
  // Reached only when kind holds a value outside the enumerators, since the switch covers them
  // all.
  return Type::Dynamic();
}

Attribute StringAttribute(Options o) { return Make(AttributeKind::kString, Type::String(), std::move(o)); }
Attribute BoolAttribute(Options o) { return Make(AttributeKind::kBool, Type::Bool(), std::move(o)); }
Attribute Int64Attribute(Options o) { return Make(AttributeKind::kInt64, Type::Number(), std::move(o)); }
Attribute Float64Attribute(Options o) { return Make(AttributeKind::kFloat64, Type::Number(), std::move(o)); }
Attribute NumberAttribute(Options o) { return Make(AttributeKind::kNumber, Type::Number(), std::move(o)); }
Attribute DynamicAttribute(Options o) { return Make(AttributeKind::kDynamic, Type::Dynamic(), std::move(o)); }
Attribute ListAttribute(Type element, Options o) { return Make(AttributeKind::kList, std::move(element), std::move(o)); }
Attribute SetAttribute(Type element, Options o) { return Make(AttributeKind::kSet, std::move(element), std::move(o)); }
Attribute MapAttribute(Type element, Options o) { return Make(AttributeKind::kMap, std::move(element), std::move(o)); }
Attribute ObjectAttribute(Type object_type, Options o) { return Make(AttributeKind::kObject, std::move(object_type), std::move(o)); }

Attribute SingleNestedAttribute(Attributes attributes, Options o, NestedObject extras) {
  return MakeNested(AttributeKind::kSingleNested, std::move(attributes), std::move(o), std::move(extras));
}
Attribute ListNestedAttribute(Attributes attributes, Options o, NestedObject extras) {
  return MakeNested(AttributeKind::kListNested, std::move(attributes), std::move(o), std::move(extras));
}
Attribute SetNestedAttribute(Attributes attributes, Options o, NestedObject extras) {
  return MakeNested(AttributeKind::kSetNested, std::move(attributes), std::move(o), std::move(extras));
}
Attribute MapNestedAttribute(Attributes attributes, Options o, NestedObject extras) {
  return MakeNested(AttributeKind::kMapNested, std::move(attributes), std::move(o), std::move(extras));
}

Type ObjectTypeOf(const Attributes& attributes) {
  std::map<std::string, Type> types;
  // No recursion is needed: a nested child's GetType already contains the type of its subtree.
  for (const auto& [name, a] : attributes) types.emplace(name, a.GetType());
  return Type::Object(std::move(types));
}

Type Schema::GetType() const { return ObjectTypeOf(attributes); }

// With a list nested `a` holding `b`, the path a, element 0, b first finds `a` and moves `level`
// to its children; the element step changes nothing, then `b` is found there. An empty path gives
// nullptr.
const Attribute* Schema::AttributeAtPath(const tftypes::AttributePath& path) const {
  const Attributes* level = &attributes;
  const Attribute* current = nullptr;
  for (const auto& step : path.Steps()) {
    if (const auto* name = std::get_if<tftypes::AttributeName>(&step)) {
      // A name step below a non-nested attribute ends here, even for a kObject member, which has a
      // type but no Attribute of its own.
      if (level == nullptr) return nullptr;
      auto it = level->find(name->name);
      if (it == level->end()) return nullptr;
      current = &it->second;
      level = current->IsNested() ? current->nested.attributes.get() : nullptr;
    } else {
      // An element step: stays on the collection's attribute; inside a
      // nested attribute the next name is one of its element's attributes.
      if (current == nullptr) return nullptr;
    }
  }
  return current;
}

base::Status Schema::Validate() const {
  return ValidateAttributes(attributes, "", false, false);
}

}  // namespace tf::schema
