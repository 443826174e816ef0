// Writes the API side of a generated module: codegen/generated/
// resource_<name>_api.h, for a description with an `api:` section.
//
// The header holds, inline, the state copy from the type's record (`Sync`)
// and a function per request body (`CreateBody`, ...), each one line per
// mapped attribute through common::fields (internal/resources/common/
// api_fields.h). It is included by the resource that calls them, and
// compiled there, so that only that unit reads the client's records. Pure.
#ifndef VELMORA_TOOLS_TFGEN_API_EMITTER_H_
#define VELMORA_TOOLS_TFGEN_API_EMITTER_H_

#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

// The header's content; `origin` as for Emit.
std::string ApiHeader(const Resource& resource, const std::string& origin);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_API_EMITTER_H_
