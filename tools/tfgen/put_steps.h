// The one put that both creates and changes an object addressed by its
// inputs alone (`put: {call: C, path: [...], body: B}` in the `api:`
// section), as codegen/README.md ("A put that creates and changes, asked
// again while its answer cannot be read") describes it: the header holds
// `PutCreate` and `PutUpdate`, which the Frame takes as its `Create` and
// `Update`. Each sends the body of the model whole on its path (the update's
// on the prior state's) under the client's random key, once more when the
// answer came but cannot be read (velmoraclient::SendReadable: a put
// replaces the object whole, so a second one changes nothing more). The
// create's error is the call's, or the client's HTTPError of an answer
// without the record.
//
// ReadPutSteps reads the form into `api` (naming the two functions as its
// Create and Update hooks), giving the error's text when it does not fit;
// PutStepLines gives the functions (each line with its newline), none
// without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_PUT_STEPS_H_
#define VELMORA_TOOLS_TFGEN_PUT_STEPS_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `put` of the `api:` section `n` of `r` into `api`: its call, its
// path (top-level string attributes) and its body (one of `bodies:`), beside
// a `create:` and an `update:` that name their summaries alone and no
// Create or Update hook, of a type that names its record.
std::optional<std::string> ReadPutSteps(const YAML::Node& n, const Resource& r, Api& api);

// The header's functions of the put, or "".
std::string PutStepLines(const Resource& r);

// The headers the functions need, none without the form.
std::vector<std::string> PutStepIncludes(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_PUT_STEPS_H_
