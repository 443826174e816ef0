// A single nested object whose members the answer may leave out, each then
// the platform's default of it (`defaults_held: {object: {member: default}}`
// in the `api:` section), as codegen/README.md ("An object whose left-out
// members are the platform's defaults") describes it: the generated Sync
// (or SyncAnswer) ends by copying the record's object over the held one
// (by `<Object>WithDefaults(reported, held, diags)`),
// each member as answered, or, when the answer leaves it out, the held
// member while it is known and the platform's default (else null); an
// object the answer leaves out is null unless the held one is known.
//
// ReadDefaultsHeld reads the section's `defaults_held`, giving the error's
// text when it does not fit; DefaultsHeldLines gives the copy's lines and
// DefaultsHeldFunctions the functions it calls (each line with its newline),
// none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_DEFAULTS_HELD_H_
#define VELMORA_TOOLS_TFGEN_DEFAULTS_HELD_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `defaults_held` of the `api:` section `n` into `api`: top-level
// single nested attributes of an API field no read rule copies (`read:
// none`), each mapping every one of its members (string or int64 members of
// an API field) to the platform's default (its members' mapping already
// needs the type's record).
std::optional<std::string> ReadDefaultsHeld(const YAML::Node& n, const Resource& r, Api& api);

// The copy's lines, or "".
std::string DefaultsHeldLines(const Resource& r);

// The functions the copy calls, one per object (`<Object>WithDefaults`,
// for the area's own copies too), or "".
std::string DefaultsHeldFunctions(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DEFAULTS_HELD_H_
