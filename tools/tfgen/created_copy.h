// A create whose answer sets only some attributes of the state (`create:
// {..., copies: {attribute: field, ...}}`), as codegen/README.md ("A create
// that copies a few attributes") describes it: the Frame's `SyncCreated`,
// each named text attribute the plain copy of the created record's field,
// every other attribute left as planned for the next read to take from the
// platform.
#ifndef VELMORA_TOOLS_TFGEN_CREATED_COPY_H_
#define VELMORA_TOOLS_TFGEN_CREATED_COPY_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `copies` of the create `n` into `api`: a mapping of top-level string
// attributes to the JSON names of the record's fields, of a type that names
// its record, no SyncCreated or SyncAnswer hook, and no attribute kept after
// a write.
std::optional<std::string> ReadCreatedCopy(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's SyncCreated, or "".
std::string CreatedCopyLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_CREATED_COPY_H_
