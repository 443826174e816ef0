// The framework types of schema attributes: what models read each
// attribute with.
#ifndef VELMORA_FRAMEWORK_TFSDK_FRAMEWORK_TYPE_H_
#define VELMORA_FRAMEWORK_TFSDK_FRAMEWORK_TYPE_H_

#include "framework/schema/schema.h"
#include "framework/tftypes/path.h"
#include "framework/types/attr.h"

namespace tf::tfsdk {

// The attribute's custom type when it has one; otherwise its kind's type:
// StringType, Int64Type, ..., ListType of the element (a nested element
// object's custom type when it has one), ObjectType of nested attributes.
types::AnyType AttributeType(const schema::Attribute& attribute);
// The object type of a whole schema.
types::AnyType SchemaType(const schema::Schema& schema);
// The type at `path` inside `root`; an empty handle when a step does not fit.
types::AnyType TypeAtPath(const types::AnyType& root, const tftypes::AttributePath& path);

}  // namespace tf::tfsdk

#endif  // VELMORA_FRAMEWORK_TFSDK_FRAMEWORK_TYPE_H_
