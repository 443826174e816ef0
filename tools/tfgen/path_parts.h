// An input that fills a part of a request's path (any attribute named in a
// `path:` list of the description's `api:` section, a step's, a wait's or a
// lookup's) names an object: a configured "" would send a path with an empty
// part, such as "/v1/organizations//projects". Every such top-level string
// input that none of its validators already refuses "" for gets
// validators::PathPart() after its own validators, so that "" is refused at
// validation, at the attribute (codegen/README.md, "Inputs of a request
// path"). An optional input left out (null) stays allowed: a project then
// comes from the provider's default.
//
// Pure: PathAttributeNames reads the names, RefuseEmptyPathParts adds the
// validator to the resource's attributes.
#ifndef VELMORA_TOOLS_TFGEN_PATH_PARTS_H_
#define VELMORA_TOOLS_TFGEN_PATH_PARTS_H_

#include <set>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// The names in every `path:` sequence of scalars at any depth of `api`.
std::set<std::string> PathAttributeNames(const YAML::Node& api);

// Adds validators::PathPart() to each top-level string attribute of `r`
// named by PathAttributeNames(api) that is required or optional and has no
// validator refusing "" (Attribute::refuses_empty).
void RefuseEmptyPathParts(const YAML::Node& api, Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_PATH_PARTS_H_
