// A collection the write's answer gives back in the platform's own form
// (`api: kept_while_as_many: A` beside `write:`), as codegen/README.md ("A
// collection kept while the answer holds as many") describes it: the
// Frame's SyncWritten copies the write's answer as a read does, but keeps
// the planned A while the answer holds as many elements, so that an apply
// keeps what it sent and the next read shows the platform's form.
//
// ReadKeptWhileAsMany reads the section's key into `api`, giving the
// error's text when it does not fit; KeptWhileAsManyLines gives the Frame's
// SyncWritten (each line with its newline), "" without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_KEPT_COUNT_H_
#define VELMORA_TOOLS_TFGEN_KEPT_COUNT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// A top-level list or set attribute of an API field of the record; the type
// is a setting written whole by its call, with no SyncWritten or SyncAnswer
// hook.
std::optional<std::string> ReadKeptWhileAsMany(const YAML::Node& n, const Resource& r, Api& api);

std::string KeptWhileAsManyLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEPT_COUNT_H_
