// The resource's own steps around the copy of the frame's update (`hooks:
// {SettleUpdated: area::function, AfterUpdate: area::function}`), as
// codegen/README.md ("A step after the frame's update") describes them:
// common::resourceFrame runs SettleUpdated on the answered record before it
// is copied (a wait for the state the update asks for), and AfterUpdate once
// the update's answer is copied into the plan without an error, before the
// plan is written as the state, for a call of the resource's own that the
// change asks for too.
#ifndef VELMORA_TOOLS_TFGEN_AFTER_UPDATE_H_
#define VELMORA_TOOLS_TFGEN_AFTER_UPDATE_H_

#include <optional>
#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

// The error's text when a `SettleUpdated` or `AfterUpdate` hook does not fit: it follows the
// frame's update of a record (its call, with an answer that holds the
// record), which no `Update` or `UpdateStep` hook replaces.
std::optional<std::string> CheckAfterUpdate(const Api& api);

// True when the frame's own update runs: the description's call, not read
// again, answered with the record, and no `Update` or `UpdateStep` hook.
bool FrameUpdates(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_AFTER_UPDATE_H_
