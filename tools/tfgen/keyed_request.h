// The idempotent request of a key (`what:` in a key of `api: keys:`), as
// codegen/README.md ("A key's request") describes it: beside CreateKey (or
// UpdateKey, or <Body>Key) the generated `_api.h` gives CreateRequest(m)
// (UpdateRequest(m, revision)), the velmoraclient::IdempotentRequest of the
// key's inputs under that log name, which a step of the area's own sends
// and its tests take the key from.
#ifndef VELMORA_TOOLS_TFGEN_KEYED_REQUEST_H_
#define VELMORA_TOOLS_TFGEN_KEYED_REQUEST_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `what` of the key's mapping `n` into `key.what`: a text (the log
// name, such as "velmora_instance create"). `where` names the key.
std::optional<std::string> ReadKeyedRequest(const YAML::Node& n, const std::string& where, ApiKey& key);

// The request function of `key` for a model named `model`, or "".
std::string KeyedRequestFunction(const ApiKey& key, const std::string& model);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEYED_REQUEST_H_
