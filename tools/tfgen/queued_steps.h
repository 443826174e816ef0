// A create or a delete the platform may queue (`queued: {wait: W, poll: P}`
// in the step), as codegen/README.md ("A create and a delete the platform
// may queue") describes it. The platform answers such a step 202 with the
// record of its intent, whose `Id` the description's wait `Await<W>`
// follows at the area's pace `P` until it is done.
//
// The Frame's `Create` sends the body under the description's key
// (common::CreateUnderKey, its texts the step's); a queued answer stands for
// the object by the name it was sent under (the read's last path part), and
// the settle waits the intent out before it reads the object back by that
// name. An object that exists but did not settle is kept as planned (the
// Frame's `SyncCreated` copies only an object that settled). The Frame's
// `Delete` sends the call, and waits a queued one out, the wait's failure
// being the delete's error.
//
// ReadQueuedStep reads the key; CheckQueuedSteps checks it against the rest
// of the section; QueuedStepLines gives the Frame's lines (each without its
// newline). Pure.
#ifndef VELMORA_TOOLS_TFGEN_QUEUED_STEPS_H_
#define VELMORA_TOOLS_TFGEN_QUEUED_STEPS_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `queued` of the step `n` (`create` or `delete`) into `c`; the
// error's text when it does not fit: a mapping of the wait's state and the
// area's pace by its qualified name.
std::optional<std::string> ReadQueuedStep(const YAML::Node& n, const std::string& step, ApiCall& c);

// The error's text when a queued step does not fit the section: the wait is
// one of `waits:`; a create names its body, answer and noun, goes under the
// deterministic key and reads back by the read call, which the body names
// as the record does; no Create, SyncCreated or Delete hook.
std::optional<std::string> CheckQueuedSteps(const Resource& r);

// The Frame's `Create` and `SyncCreated` of a queued create, and `Delete` of
// a queued delete; none without them.
std::vector<std::string> QueuedStepLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_QUEUED_STEPS_H_
