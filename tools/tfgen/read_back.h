// The values of other objects that the copy of the record is followed by
// (`read_back:` in the `api:` section), as codegen/README.md ("Values read
// back from other objects") describes it: the module's `_api.h` gets
// `ReadBack(tools, ctx, model, diags)`, which for each entry, while the model
// holds a non-empty id for it, reads that object by the entry's call and
// copies the named fields of its record over the model; a 404 leaves the
// model as it is, any other failure adds the entry's error. The Frame's
// `AfterRead` is that function, and so is its `AfterUpdate` beside an update
// of the frame's form (`ReadBackUpdated`); the area's own steps call it
// after their copies.
//
// ReadReadBack reads the section's `read_back`, giving the error's text when
// it does not fit; ReadBackLines gives the function's lines (each with its
// newline), none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_READ_BACK_H_
#define VELMORA_TOOLS_TFGEN_READ_BACK_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `read_back` of the `api:` section `n` into `api`: a list of entries,
// each a call (of the client file `file:`, the section's by default), its
// path of top-level string attributes (the last the object's id), the
// summary and the noun of its errors, and `copy:`, top-level attributes
// mapped to the record's field (or {field:, read: as_answered or
// same_members}). It needs the frame's read, its record and no AfterRead
// hook, which it stands for.
std::optional<std::string> ReadReadBack(const YAML::Node& n, const Resource& r, Api& api);

// The function ReadBack's lines, or "".
std::string ReadBackLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_READ_BACK_H_
