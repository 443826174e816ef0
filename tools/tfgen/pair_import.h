// An import of "<a>:<b>" into two attributes (`import: {pair: [A, B],
// expected: "Expected `<a>:<b>` ..., got "}`), as codegen/README.md ("An
// import of two parts") describes it: the Frame's `Import`,
// common::ImportPair, which sets the two string attributes from the parts
// around the identifier's first ":", or refuses it as "Invalid import ID",
// the expected form and the identifier its detail. `separator: "/"`,
// `summary:`, `quoted: true` and `id: true` give the refusal texts and the
// cut of a type's own, and set the whole identifier as `id` too; `bare:
// true` leaves the identifier out of the refusal, and `project:` with
// `no_project:` sets an attribute to the provider's default project or
// refuses without one: common::ImportPairAs.
//
// ReadPairImport reads the form into the section; PairImportLines gives the
// Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_PAIR_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_PAIR_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads the `import:` mapping `n` (`pair`, two string attributes, and
// `expected`, a text, and the options above) into `api`; the error's text
// when it does not fit.
std::optional<std::string> ReadPairImport(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string PairImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_PAIR_IMPORT_H_
