// The steps that wait, as a description's `api:` section names them
// (codegen/README.md, "Steps that wait"): a delete that waits until the
// object reads 404 (`wait:`), an update sent at the object's update time
// (`at: update_time`), and a create whose settle step is the area's wait
// until the object is ready (`settle: {wait: ..., helper: ...}`).
#ifndef VELMORA_TOOLS_TFGEN_WAIT_STEPS_H_
#define VELMORA_TOOLS_TFGEN_WAIT_STEPS_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `wait`, `at`, `settle` (its mapping form) and `params` of the step
// `step` ("delete", "update", "create") in `n` into `c` (`params` also of a
// delete that does not wait). The error's text,
// without the file, when they do not fit the step.
std::optional<std::string> ReadWaits(const YAML::Node& n, const std::string& step, ApiCall& c);

// The checks that need the whole section: the read call a wait reads by,
// the model's `id` a delete waits on. The error's text, or none.
std::optional<std::string> CheckWaits(const Resource& r);

// True when the step is one of these forms.
bool Waits(const ApiCall& c);

// The Delete, Update or Create of the Frame, for a step that Waits.
std::vector<std::string> EmitWaitedDelete(const Resource& r);
std::vector<std::string> EmitUpdateAt(const Resource& r);
std::vector<std::string> EmitAwaitedCreate(const Resource& r);

// A wait's late text as C++: "{timeout}" becomes `timeout` as a duration.
std::string LateText(const std::string& late, const std::string& timeout);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_WAIT_STEPS_H_
