// A description's key that holds a secret (`sealed_when:` of a key under
// `api: keys:`, codegen/README.md, "Idempotency keys"): the key's inputs may
// then take that one sensitive text, and the generated `_api.h` gives beside
// the plain key function (CreateKey, UpdateKey) its sealed form
// (SealedCreateKey, SealedUpdateKey), of the client and the model, whose
// fingerprint the provider's key seals while the secret is set, so that
// whoever sees the key cannot test a guess of it.
#ifndef VELMORA_TOOLS_TFGEN_SEALED_KEY_H_
#define VELMORA_TOOLS_TFGEN_SEALED_KEY_H_

#include <expected>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `sealed_when` of the key mapping `n` into `key`: the name of a
// top-level sensitive text attribute among `attributes`. The error's text
// (after `where`, "api: keys: <step>") when it is not a name, names no
// attribute, or one that is no secret text.
std::expected<void, std::string> ReadSealedWhen(const YAML::Node& n, const std::vector<Attribute>& attributes,
                                                const std::string& where, ApiKey& key);

// The sealed form of `key` for a model named `model` (a blank line, its
// comment and body); "" for a key without `sealed_when`.
std::string SealedKeyFunction(const ApiKey& key, const std::string& model);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SEALED_KEY_H_
