// A delete whose call takes parameters of the model and whose wait is the
// area's (`delete: {..., params: P, wait: {accepted: status_202, by: W}}`),
// as codegen/README.md ("A delete with parameters of the model, waited out
// by the area") describes it: the Frame's `Delete` sends `P(m)` by address
// and, once the platform accepted (202), gives the area's wait `W(ctx,
// t.client, t.clock, <the delete's path>)` (a base::Status) as the
// delete's; `Gone` is a 202 or a 404. With `until_gone: W` and `timeout: T`
// in place of `by`, the wait is the description's for the object to go
// (loop_wait_options.h).
//
// ReadAreaWaitedDelete reads the form into a delete's call;
// AreaWaitedDeleteLines gives the Frame's lines (each without its newline).
// Pure.
#ifndef VELMORA_TOOLS_TFGEN_AREA_WAITED_DELETE_H_
#define VELMORA_TOOLS_TFGEN_AREA_WAITED_DELETE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when `name` is a qualified C++ name of the area's
// ("asg::drainGroup"); the forms of the area's steps name them so.
bool IsAreaFunction(const std::string& name);

// True when the step `n` is of this form (its wait names `by`).
bool IsAreaWaitedDelete(const YAML::Node& n);

// Reads `params` and `wait` of the delete `n` into `c`; the error's text
// when they do not fit: qualified names of the area's, a wait of a 202, and
// a delete that names no `gone` of its own.
std::optional<std::string> ReadAreaWaitedDelete(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `kDelete` and `Delete`.
std::vector<std::string> AreaWaitedDeleteLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_AREA_WAITED_DELETE_H_
