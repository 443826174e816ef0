// The deterministic idempotency keys a description gives (`api: keys:`):
// reading them against the type's attributes, and writing them as the
// functions CreateKey / UpdateKey of the generated `_api.h`.
//
// A key is a scope, a text whose {attribute} parts are the attribute's text,
// and a fingerprint, the attributes in order and then the labelled extras,
// each converted by its kind as velmoraclient::Fingerprint takes it, or by
// the area's function that `texts:` names for it.
#ifndef VELMORA_TOOLS_TFGEN_KEYS_H_
#define VELMORA_TOOLS_TFGEN_KEYS_H_

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// The keys of `n` (the `keys:` mapping), each attribute they name found
// among `r`'s top-level attributes; an error text naming the step and the
// attribute when one does not fit (no such attribute, a nested kind, a kind
// with no conversion, a sensitive value). A key may also be of a create's
// body of `bodies:` (a key of each of several creates: from_instance gives
// FromInstanceKey).
std::expected<std::vector<ApiKey>, std::string> ReadKeys(const YAML::Node& n, const Resource& r);

// Refuses an update's key that leaves out an attribute the update's body
// sends (a replay of an update that changed only it would answer the
// earlier one), unless its `not_in_key:` names it with the reason; and one
// that names there an attribute the body does not send. The error's text,
// or none.
std::optional<std::string> CheckUpdateKey(const Resource& r);

// Reads the key of the step `step` (`key:` in its mapping `n`: a choice, or
// `sealed`) into `c`, with the inputs that `keys:` gives it; the error's
// text (after "<file>: api: <step>: ") when it does not fit.
std::optional<std::string> ReadStepKey(const YAML::Node& n, const std::string& step, const Resource& r, ApiCall& c);

// The functions of `r`'s keys, each a blank line and then its comment and
// body, for a model named `model`.
std::string KeyFunctions(const Resource& r, const std::string& model);

// The headers the functions of `r`'s keys need, none when it has no key.
std::vector<std::string> KeyIncludes(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEYS_H_
