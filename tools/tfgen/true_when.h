// A switch of the provider's own that the copy turns on once a text the
// answer carries says so (`true_when: {flag: {text: [value, ...]}}` in the
// `api:` section), as codegen/README.md ("The defaults the copy gives")
// describes it: the generated Sync (or SyncAnswer) ends, after the
// defaults it gives, by setting the bool `flag` true while the text
// attribute `text`, as just copied, is one of the values; otherwise the flag
// keeps what the copy left.
//
// ReadTrueWhen reads the section's `true_when`, giving the error's text when
// it does not fit; TrueWhenLines gives the copy's lines (each with its
// newline), "" without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_TRUE_WHEN_H_
#define VELMORA_TOOLS_TFGEN_TRUE_WHEN_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `true_when` of the `api:` section `n` into `api`: each top-level
// bool attribute the answer carries none of, named once, to one top-level
// text attribute copied as answered and the distinct values that turn it
// on; the record named.
std::optional<std::string> ReadTrueWhen(const YAML::Node& n, const Resource& r, Api& api);

// The copy's lines that turn the switches on, or "".
std::string TrueWhenLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_TRUE_WHEN_H_
