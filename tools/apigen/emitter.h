// Writes the C++ of the generated client from the generator's model.
//
// The output has a fixed shape, so that the build knows every file before
// the generator runs: for the whole API "declarations.gen.h" (every name
// declared, aliases defined), "models.gen.h" (includes every area's models),
// "client.gen.h" (the client classes, over the declarations only), "api.gen.h"
// and "operations.gen.cpp"; for each area file <area>.yaml
// "<area>.models.gen.h" (its models, including only the model headers of the
// areas it refers to), "<area>.gen.h" (its operations), "<area>.api.gen.h"
// (the interface <Area>API of its typed methods, over the declarations only,
// which ClientWithResponses implements), and
// "<area>.models.<k>.gen.cpp" and "<area>.ops.<k>.gen.cpp" for k = 0 ..
// shards-1 (a shard may be empty of code).
#ifndef VELMORA_TOOLS_APIGEN_EMITTER_H_
#define VELMORA_TOOLS_APIGEN_EMITTER_H_

#include <map>
#include <string>

#include "tools/apigen/model.h"

namespace apigen {

// File name (relative to the output folder, e.g. "client.gen.h") to content.
std::map<std::string, std::string> Emit(const Api& api, int shards);

// The C++ spelling of a type as a member ("std::optional<...>" when not required).
std::string CppType(const Type& t);

}  // namespace apigen

#endif  // VELMORA_TOOLS_APIGEN_EMITTER_H_
