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
#include <vector>

#include "tools/tfgen/model.h"

namespace tfgen {

// The header's content; `origin` as for Emit.
std::string ApiHeader(const Resource& resource, const std::string& origin);

// The lines of a nested attribute's copy from `got` against `held` (the
// expression common::fields::ReadObjects gives, ending in ";"), and of its
// part of the body `body` from `planned` into `into`, as Sync and the
// bodies write them; for the forms that write them in functions of their own.
std::vector<std::string> NestedReadLines(const Resource& r, const Attribute& a, const std::string& held,
                                         const std::string& got);
std::vector<std::string> NestedSendLines(const Resource& r, const Attribute& a, const std::string& body,
                                         const std::string& planned, const std::string& into);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_API_EMITTER_H_
