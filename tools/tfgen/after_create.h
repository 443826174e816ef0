// A step of the new object's own once the create has written it (`create:
// {..., after: {summary: S}}` with `hooks: {AfterCreate: area::function}`),
// as codegen/README.md ("A step after the create") describes it: the
// Frame's `kAfterCreate` and `AfterCreate`, which common::resourceFrame's
// create calls with the model as the create sent it and as it was written.
// A step that is one call of the object (`after: {summary: S, call: C, path:
// [...], when: B}`, "A create followed by a call of the new object") is
// generated whole: its AfterCreate sends the call, unless the plan's bool B
// is false, and with B the Frame's SyncCreated stores that choice.
//
// ReadAfterCreate reads a create's `after` into its section; AfterCreateLines
// gives the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_AFTER_CREATE_H_
#define VELMORA_TOOLS_TFGEN_AFTER_CREATE_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `after` of the create `n` of `r` into `api` (r's section): a mapping
// of its error's `summary`, the step itself the AfterCreate hook, or of the
// summary, the `call`, its `path` and `when`; the error's text when it does
// not fit (a summary without the hook, the hook without a summary or beside
// a call, a create that is not the frame's, a path or `when` attribute that
// does not fit).
std::optional<std::string> ReadAfterCreate(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's kAfterCreate (and a generated step's statics), or "".
std::string AfterCreateLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_AFTER_CREATE_H_
