// An update that refuses a planned change of attributes no call changes
// (`refuse_changes: {tags: {summary: S, detail: D}}` in the `api:` section),
// as codegen/README.md ("An update that refuses a change") describes it: the
// Frame's `kRefusedChanges`, which common::resourceFrame's update checks
// before an update that keeps the prior state or the resource's own
// `UpdateStep`. And the hooks of the resource's own steps, `UpdateStep`,
// `AfterCreateStep` and `AfterRead`, each with the step of the frame it belongs
// to.
#ifndef VELMORA_TOOLS_TFGEN_REFUSED_CHANGES_H_
#define VELMORA_TOOLS_TFGEN_REFUSED_CHANGES_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `refuse_changes` of the `api:` mapping `n` (read after its steps and
// hooks) into `api`: by attribute, a top-level one the configuration sets, a
// mapping of its error's `summary` and `detail` and, optionally, `unknown:
// unchanged` (an unknown planned value is no change). The error's text when
// it does not fit: the update keeps the prior state (`update: keeps_prior`)
// or is an `UpdateStep` hook. Also refuses an `UpdateStep` hook beside an
// `update:`, an `AfterCreateStep` hook without a `create:` (or beside a
// create of no call, which it is the whole of, that names more than its
// `summary` and `project`), and an `AfterRead` hook without a `read:` copied
// by `Sync`.
std::optional<std::string> ReadRefusedChanges(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's `kRefusedChanges`, or "".
std::string RefusedChangeLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_REFUSED_CHANGES_H_
