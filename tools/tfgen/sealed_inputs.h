// The inputs of an update's key whose fingerprint the area seals with the
// provider's key (`sealed_inputs:` of an `update:` at its update time or
// revision, codegen/README.md, "Steps that wait"): for inputs that hold a
// secret, which a plain fingerprint would let whoever sees the key test
// guesses of. The function is the area's, of the client and the model.
//
// ReadSealedInputs reads the key into the step; SealedInputsCall gives the
// call of the inputs in the Frame's update. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SEALED_INPUTS_H_
#define VELMORA_TOOLS_TFGEN_SEALED_INPUTS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `sealed_inputs` of the step mapping `n` (of `step`) into `c`; the
// error's text (after "<file>: api: <step>: ") when it is not an update's
// at its update time or revision, names no C++ function, or stands beside
// `inputs`.
std::optional<std::string> ReadSealedInputs(const YAML::Node& n, const std::string& step, ApiCall& c);

// The call of the update's inputs on the model `plan`: `inputs(plan)`, or
// `inputs(t.client, plan)` when they are sealed.
std::string SealedInputsCall(const ApiCall& c, const std::string& plan);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SEALED_INPUTS_H_
