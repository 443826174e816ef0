// The types a provider documents, each with its schema: what docs_schema
// describes and what the pages test reads the pages against.
#ifndef VELMORA_INTERNAL_PROVIDER_DOCS_TYPES_H_
#define VELMORA_INTERNAL_PROVIDER_DOCS_TYPES_H_

#include <string>
#include <vector>

#include "framework/provider/provider.h"
#include "framework/schema/schema.h"

namespace docs {

struct TypeSchema {
  std::string kind;  // "resources" or "data-sources", the folder of its page
  std::string type;  // velmora_load_balancer
  std::string short_name;  // load_balancer, the name of its page
  tf::schema::Schema schema;
};

// Every resource, then every data source, of `provider`.
std::vector<TypeSchema> TypeSchemas(tf::provider::Provider& provider);

}  // namespace docs

#endif  // VELMORA_INTERNAL_PROVIDER_DOCS_TYPES_H_
