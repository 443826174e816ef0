// Schema attributes that several identity and access resources describe
// the same way.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_SCHEMA_ATTRIBUTES_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_SCHEMA_ATTRIBUTES_H_

#include <string>
#include <vector>

#include "framework/schema/schema.h"
#include "framework/validator/validator.h"

namespace iam {

// A computed text.
tf::schema::Attribute computedText(std::string doc);

// A required text whose change replaces the object.
tf::schema::Attribute replacingText(std::string doc, std::vector<tf::validator::ValidatorPtr> validators);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_SCHEMA_ATTRIBUTES_H_
