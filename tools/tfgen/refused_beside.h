// Inputs a set text input refuses beside it (`refuse_beside:` in the `api:`
// section), as codegen/README.md ("Inputs refused beside another")
// describes it: the Frame's ValidateConfig, over the configuration read as
// the model, adds an error at each listed attribute the configuration sets
// (unknown counts as set) while the text input is known and not empty; its
// summary is the form's, its detail the form's text with `{attribute}` the
// refused attribute's name and `{value}` the text input's value.
//
// ReadRefusedBeside reads the section's `refuse_beside` into `api`, giving
// the error's text when it does not fit; RefusedBesideLines gives the
// lines of the Frame's ValidateConfig, none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_REFUSED_BESIDE_H_
#define VELMORA_TOOLS_TFGEN_REFUSED_BESIDE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `refuse_beside` of the `api:` section `n`: a mapping of one
// top-level string attribute of `r` to {attributes: [...], summary: S,
// detail: D}, the attributes other top-level non-nested ones of `r`, D's
// braces only `{attribute}` and `{value}`; not beside a ValidateConfig hook.
std::optional<std::string> ReadRefusedBeside(const YAML::Node& n, const Resource& r, Api& api);

// The lines of the Frame's ValidateConfig, none without the form.
std::vector<std::string> RefusedBesideLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_REFUSED_BESIDE_H_
