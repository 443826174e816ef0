// Schemas of providers, resources and data sources.
//
// A schema is a tree of attributes: primitive ones (string, bool, int64,
// float64, number), collections of a primitive or object element type (list,
// set, map, object), and nested attributes whose elements are objects with
// attributes of their own (single, list, set and map nesting, to any depth).
// Attributes are held by name in sorted order, which is also the order on
// the wire.
#ifndef VELMORA_FRAMEWORK_SCHEMA_SCHEMA_H_
#define VELMORA_FRAMEWORK_SCHEMA_SCHEMA_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "framework/planmodifier/planmodifier.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/type.h"
#include "framework/tftypes/value.h"
#include "framework/types/attr.h"
#include "framework/validator/validator.h"

namespace tf::schema {

enum class AttributeKind {
  kString,
  kBool,
  kInt64,
  kFloat64,
  kNumber,
  kList,
  kSet,
  kMap,
  kObject,
  kDynamic,
  kSingleNested,
  kListNested,
  kSetNested,
  kMapNested,
};

struct Attribute;
using Attributes = std::map<std::string, Attribute>;

// The element object of a nested attribute.
struct NestedObject {
  std::shared_ptr<const Attributes> attributes;
  std::vector<validator::ValidatorPtr> validators;        // on each element object
  std::vector<planmodifier::ModifierPtr> plan_modifiers;  // on each element object
  // The framework type of each element object (a custom object type such
  // as a generated pair's); empty for a plain object type. Its wire type
  // must be the element object's.
  types::AnyType custom_type;
};

// What every attribute kind shares.
struct Options {
  bool required = false;
  bool optional = false;
  bool computed = false;
  bool sensitive = false;
  bool write_only = false;
  std::string description;
  std::string markdown_description;
  std::string deprecation_message;
  std::vector<planmodifier::ModifierPtr> plan_modifiers;
  std::vector<validator::ValidatorPtr> validators;
  // A static default, used when the configuration leaves the attribute
  // null; the attribute must be computed.
  std::optional<tftypes::Value> default_value;
};

struct Attribute {
  AttributeKind kind = AttributeKind::kString;
  // List, set, map: the element type. Object: the object type.
  tftypes::Type element_type;
  // Nested kinds only.
  NestedObject nested;
  Options options;
  // The framework type models read this attribute with (for a single nested
  // attribute, a custom object type); empty for the kind's own type. Its
  // wire type must be GetType().
  types::AnyType custom_type;

  // The attribute's type on the wire.
  tftypes::Type GetType() const;
  bool IsNested() const;
  bool IsRequired() const { return options.required; }
  bool IsOptional() const { return options.optional; }
  bool IsComputed() const { return options.computed; }
  bool IsSensitive() const { return options.sensitive; }
  bool IsWriteOnly() const { return options.write_only; }
};

Attribute StringAttribute(Options o);
Attribute BoolAttribute(Options o);
Attribute Int64Attribute(Options o);
Attribute Float64Attribute(Options o);
Attribute NumberAttribute(Options o);
Attribute DynamicAttribute(Options o);
Attribute ListAttribute(tftypes::Type element, Options o);
Attribute SetAttribute(tftypes::Type element, Options o);
Attribute MapAttribute(tftypes::Type element, Options o);
Attribute ObjectAttribute(tftypes::Type object_type, Options o);
Attribute SingleNestedAttribute(Attributes attributes, Options o, NestedObject extras = {});
Attribute ListNestedAttribute(Attributes attributes, Options o, NestedObject extras = {});
Attribute SetNestedAttribute(Attributes attributes, Options o, NestedObject extras = {});
Attribute MapNestedAttribute(Attributes attributes, Options o, NestedObject extras = {});

struct Schema {
  std::int64_t version = 0;
  Attributes attributes;
  std::string description;
  std::string markdown_description;
  std::string deprecation_message;

  // The object type every value of this schema has.
  tftypes::Type GetType() const;
  // The attribute a path names (element steps pass through collections and
  // nested attributes), or nullptr.
  const Attribute* AttributeAtPath(const tftypes::AttributePath& path) const;
  // Checks the rules the CLIs and the framework rely on: names of lower-case
  // letters, digits and underscores; each attribute required, optional or
  // computed, never required with optional or computed; defaults only on
  // computed attributes and of the attribute's type; write-only attributes
  // neither computed nor defaulted nor inside a set; deprecation as a
  // message. The error names the first offending attribute.
  base::Status Validate() const;
};

// The object type of a set of attributes.
tftypes::Type ObjectTypeOf(const Attributes& attributes);

}  // namespace tf::schema

#endif  // VELMORA_FRAMEWORK_SCHEMA_SCHEMA_H_
