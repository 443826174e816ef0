// A create settled by the area's own wait (`create: {..., settle: {by:
// S}}`), as codegen/README.md ("A create settled by the area's wait")
// describes it: the Frame's `Create` sends the call with its body under its
// key by common::CreateUnderKey, and settles the answered object by the
// area's `S(t, ctx, m, made)` (a common::Settled or common::SettledSeen of
// the record). With `failure: F`, an answer without its record is named by
// the area's `F(answer)` in place of its body.
#ifndef VELMORA_TOOLS_TFGEN_SETTLED_CREATE_H_
#define VELMORA_TOOLS_TFGEN_SETTLED_CREATE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the step `n` is of this form (its settle names `by`).
bool IsSettledCreate(const YAML::Node& n);

// Reads `settle` of the create `n` into `c`; the error's text when it does
// not fit: a create's with its body, the area's wait by a qualified name, a
// qualified name for `failure`, and the CreateCall's noun, key and answer
// named.
std::optional<std::string> ReadSettledCreate(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `kCreate`, `kProject` and `Create`.
std::vector<std::string> SettledCreateLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SETTLED_CREATE_H_
