#include "internal/resources/iam/schema_attributes.h"

#include <utility>

#include "framework/planmodifier/standard.h"
#include "internal/validators/validators.h"

namespace iam {

namespace schema = tf::schema;

schema::Attribute projectAttribute() {
  const std::string doc = "The project; the provider's default project when not set.";
  return schema::StringAttribute({.optional = true,
                                  .computed = true,
                                  .description = doc,
                                  .markdown_description = doc,
                                  .plan_modifiers = {tf::planmodifier::UseStateForUnknown(),
                                                     tf::planmodifier::RequiresReplace()},
                                  .validators = {validators::ProjectID()}});
}

schema::Attribute idAttribute(std::string doc) {
  return schema::StringAttribute({.computed = true,
                                  .description = doc,
                                  .markdown_description = doc,
                                  .plan_modifiers = {tf::planmodifier::UseStateForUnknown()}});
}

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
