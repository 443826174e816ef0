// The computed texts the copy makes of other attributes
// (`composed_texts: {attribute: "text {other} ..."}` in the `api:` section),
// as codegen/README.md ("A text made of other attributes") describes it: the
// generated Sync (or SyncAnswer) ends by setting each named attribute to its
// text, each "{other}" the value of that top-level string attribute as the
// copy left it, while every one it names is known, else to null.
//
// ReadComposedTexts reads the section's `composed_texts`, giving the error's
// text when it does not fit; ComposedTextLines gives the copy's lines (each
// with its newline), none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_COMPOSED_TEXTS_H_
#define VELMORA_TOOLS_TFGEN_COMPOSED_TEXTS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `composed_texts` of the `api:` section `n` into `api`: a mapping of
// top-level computed-only string attributes that read from no field of the
// answer to their texts, each naming one or more top-level string
// attributes in braces, of a type that names its record.
std::optional<std::string> ReadComposedTexts(const YAML::Node& n, const Resource& r, Api& api);

// The copy's lines that make the texts, or "".
std::string ComposedTextLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_COMPOSED_TEXTS_H_
