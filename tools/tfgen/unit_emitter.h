// The generated resource unit of a description whose `api:` section names
// its area: codegen/generated/<module>_resource.h, declaring the module's
// NewResource() and NewResourceForTest(client, clock), and
// <module>_resource.cpp, defining them on common::resourceFrame<Frame>, which
// the build compiles into the area's library. And the hooks: the frame's
// statics the description binds to functions of the area, in place of what
// it would generate.
#ifndef VELMORA_TOOLS_TFGEN_UNIT_EMITTER_H_
#define VELMORA_TOOLS_TFGEN_UNIT_EMITTER_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `area:`, `hooks:` and `keep_prior_when_inputs_unchanged:` of the
// `api:` mapping `n` into `api`; the refusal's text
// (after "<file>: api: ") when one does not fit.
std::optional<std::string> ReadUnit(const YAML::Node& n, Api& api);

// True when the description binds the frame's static `name` to a hook.
bool Hooked(const Api& api, std::string_view name);

// The function the description binds the frame's static `name` to; none
// when it binds none.
const std::string* HookNamed(const Api& api, std::string_view name);

// True when a hook takes the call of `step` ("read", "delete", "update",
// "create"): its mapping then gives the step's summary (and a create's
// project) alone. An `AfterCreateStep` hook takes a create that names no
// call, as the whole create.
bool StepHooked(const Api& api, std::string_view step);

// The Frame's lines of the hooks and the plan's constants.
std::string HookLines(const Api& api);

// The unit's NewResource() and NewResourceForTest(client, clock), making the
// C++ type `resource` ("common::resourceFrame<Frame>").
std::string UnitFactories(std::string_view resource);

// File name to content: the unit's header and source, none without an area.
std::map<std::string, std::string> EmitUnit(const Resource& resource, const std::string& origin);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_UNIT_EMITTER_H_
