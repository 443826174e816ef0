// Writes the C++ of one generated module from a loaded description: the
// header and the source of codegen/generated/resource_<name>
// (data_source_<name> for a data source).
//
// The module's shape (schema function, model record, one type and value
// pair per nested object) is described in codegen/README.md. Pure.
#ifndef VELMORA_TOOLS_TFGEN_EMITTER_H_
#define VELMORA_TOOLS_TFGEN_EMITTER_H_

#include <map>
#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

// File name ("resource_instance.h", "resource_instance.cpp") to content.
// `origin` is the description as the first line of each file names it
// ("codegen/instance.yaml").
std::map<std::string, std::string> Emit(const Resource& resource, const std::string& origin);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_EMITTER_H_
