// The settings whose record says where each one's value comes from
// (`sourced_settings: {names: [...], of: F, map: A, set: S, body: B}` in the
// `api:` section), as codegen/README.md ("Settings handed back by their
// sources") describes it: the record's field `F` holds one source per
// setting, each named by its JSON name; the generated Sync (or SyncAnswer)
// ends by setting the map `A` to each setting's source, and the header holds
// `SetSettings(record)`, the settings whose source is `S` (set through the
// API) in the order `names` gives, and `UnsentSetSettings(body, record)`,
// those of them that the body `B` leaves out: what a write and a destroy
// hand back.
//
// ReadSourcedSettings reads the section's `sourced_settings`, giving the
// error's text when it does not fit; SourcedMapLines gives the copy's lines
// and SourcedSettingFunctions the header's functions (each line with its
// newline), none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SOURCED_SETTINGS_H_
#define VELMORA_TOOLS_TFGEN_SOURCED_SETTINGS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `sourced_settings` of the `api:` section `n` of `r` into `api`: the
// settings' JSON names (`names`, each once), the record's field of their
// sources (`of`, each source an enumeration over text), the top-level
// computed-only map of strings without an `api:` mapping that shows them
// (`map`), the source of a setting set (`set`) and the body whose fields
// say what a write sends (`body`, one of `bodies:`), of a type that names
// its record.
std::optional<std::string> ReadSourcedSettings(const YAML::Node& n, const Resource& r, Api& api);

// The copy's lines that make the map, or "".
std::string SourcedMapLines(const Resource& r);

// The header's SetSettings and UnsentSetSettings, or "".
std::string SourcedSettingFunctions(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SOURCED_SETTINGS_H_
