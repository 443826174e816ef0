#include "internal/datasources/common/lookup.h"

#include <string>
#include <string_view>
#include <utility>

namespace common {

namespace schema = tf::schema;

schema::Attribute LookupKey(std::string markdown) {
  return schema::StringAttribute({.required = true, .markdown_description = std::move(markdown)});
}
schema::Attribute ComputedString(std::string markdown) {
  return schema::StringAttribute({.computed = true, .markdown_description = std::move(markdown)});
}
schema::Attribute ComputedBool() { return schema::BoolAttribute({.computed = true}); }
schema::Attribute ComputedStringList(std::string markdown) {
  return schema::ListAttribute(tf::tftypes::Type::String(),
                               {.computed = true, .markdown_description = std::move(markdown)});
}

schema::Attribute Described(schema::Attribute attribute, std::string_view text) {
  attribute.options.description = std::string(text);
  attribute.options.markdown_description = std::string(text);
  return attribute;
}

}  // namespace common
