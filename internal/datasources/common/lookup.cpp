/*
 * Builds the two string attributes a lookup's schema is made of: the required key to search by and
 * the values the read computes.
 */
#include "internal/datasources/common/lookup.h"

#include <string>
#include <utility>

namespace common {

namespace schema = tf::schema;

schema::Attribute LookupKey(std::string markdown) {
  return schema::StringAttribute({.required = true, .markdown_description = std::move(markdown)});
}
schema::Attribute ComputedString(std::string markdown) {
  return schema::StringAttribute({.computed = true, .markdown_description = std::move(markdown)});
}

}  // namespace common
