// A composite identifier an import leaves in one attribute
// (`import: {attribute: id, as: "{project_id}/{group_id}/{name}"}`), as
// codegen/README.md ("An imported composite identifier") describes it: the
// Frame's `Imported(model)`, which sets the attributes the identifier's
// parts name, so that the read finds the object by them and the state keeps
// them.
//
// ReadImportAs reads the `as` text into the section; ImportedLines gives the
// Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_COMPOSITE_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_COMPOSITE_IMPORT_H_

#include <optional>
#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `as` (the identifier's form, its parts "{attribute}" joined by "/",
// at least two, each a top-level string attribute, the first the project)
// of the import whose attribute is `from` into `api`; the error's text when
// it does not fit.
std::optional<std::string> ReadImportAs(const std::string& as, const std::string& from, const Resource& r, Api& api);

// The top-level string attribute `name` of `r`, or null when there is no
// such attribute or it is of another kind.
const Attribute* StringAttribute(const Resource& r, const std::string& name);

// The Frame's `Imported`, or "".
std::string ImportedLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_COMPOSITE_IMPORT_H_
