// An update of the frame's form whose answered record the area settles
// before the frame copies it (`update: {..., settled_by: area::function}`),
// as codegen/README.md ("An update settled by the area's step") describes
// it: the Frame's `Update` sends the call as the form says (`UpdateSent`)
// and, when its answer holds the record and nothing failed, gives that
// record to `function(tools, ctx, plan, record, diags)`, which replaces it
// with the settled one (a wait for the state the update asks for) or adds
// its error, which ends the update with the state as it was.
//
// ReadSettledUpdate reads the key of the `api:` section's steps, giving the
// error's text when it does not fit; SettledUpdateName names the function
// the form's own lines define; SettledUpdateLines gives the Frame's
// `Update` around it, none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SETTLED_UPDATE_H_
#define VELMORA_TOOLS_TFGEN_SETTLED_UPDATE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `settled_by` of the `api:` section `n`'s update into `api`: a
// qualified name of the area's, on an update of the frame's form (its call
// answered with the record, sent as it is or at its update time or
// revision), of a type that names its record, with no Update or UpdateStep
// hook; no other step takes it.
std::optional<std::string> ReadSettledUpdate(const YAML::Node& n, Api& api);

// "UpdateSent" for an update of the form, else "Update": the name the
// update's own lines give the call.
std::string SettledUpdateName(const Api& api);

// The Frame's Update that settles UpdateSent's record, or none.
std::vector<std::string> SettledUpdateLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SETTLED_UPDATE_H_
