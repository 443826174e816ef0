#include "internal/resources/iam/schema_attributes.h"

#include <utility>

#include "framework/planmodifier/standard.h"

namespace iam {

namespace schema = tf::schema;

schema::Attribute computedText(std::string doc) {
  return schema::StringAttribute({.computed = true, .description = doc, .markdown_description = doc});
}

schema::Attribute replacingText(std::string doc, std::vector<tf::validator::ValidatorPtr> validators) {
  return schema::StringAttribute({.required = true,
                                  .description = doc,
                                  .markdown_description = doc,
                                  .plan_modifiers = {tf::planmodifier::RequiresReplace()},
                                  .validators = std::move(validators)});
}

}  // namespace iam
