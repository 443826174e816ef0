// A setting's write whose answer is only checked (`write: {settle: planned}`),
// a bound the write refuses before anything is sent (`write: {refuse:
// {attribute: A, below: N, detail: TEXT}}`) and computed texts that are
// always empty (`empty_texts: [A, ...]` in the `api:` section), as
// codegen/README.md ("A write that keeps its plan") describes them:
//
// - settled so, the Shape's Write requires the record of its call's answer
//   and copies none of it: the model stays as planned, its `id_from:` id and
//   its empty texts set;
// - refused so, the Write first adds the error (headed by the step's
//   summary) and sends nothing while the int64 A is known and below N, a
//   value the schema's validator could not see before the apply;
// - the generated Sync ends by setting each empty text to "".
#ifndef VELMORA_TOOLS_TFGEN_PLANNED_WRITE_H_
#define VELMORA_TOOLS_TFGEN_PLANNED_WRITE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `empty_texts` of the `api:` section `n`, and `settle` and `refuse`
// of its `write:`, into `r`'s api. Empty texts are top-level computed-only
// strings other than `id`, each once, that no answer's field fills, of a
// type that names its record; `settle: planned` goes with the write's
// `call:` and no SyncWritten hook; `refuse` names a
// top-level int64 attribute, an integer bound and the error's detail, with
// the write's `call:`. The error's text when one does not fit.
std::optional<std::string> ReadPlannedWrite(const YAML::Node& n, Resource& r);

// The Write's lines before its body: the refusal of a value below the bound.
std::vector<std::string> RefusedWriteLines(const Resource& r);

// The Write's lines once its answer is in `answer`, when it keeps the plan:
// the record required, the id and the empty texts set.
std::vector<std::string> PlannedSettleLines(const Resource& r);

// The copy's lines that empty the texts (each with its newline), or "".
std::string EmptyTextLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_PLANNED_WRITE_H_
