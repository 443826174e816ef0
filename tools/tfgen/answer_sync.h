// One copy of the answer after a read and after a write
// (`hooks: {SyncAnswer: area::function}`), as codegen/README.md ("One copy
// after a read and a write") describes it: the area's function
// `function(model, record, common::AnswerTo, diags)` stands for the Frame's
// `Sync` (common::AnswerTo::kRead) and its `SyncCreated` and `SyncUpdated`
// (kWrite), for a type whose optional inputs the answer leaves out are kept
// after a write and null after a read.
#ifndef VELMORA_TOOLS_TFGEN_ANSWER_SYNC_H_
#define VELMORA_TOOLS_TFGEN_ANSWER_SYNC_H_

#include <optional>
#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

// The error's text when the hook does not fit: it copies the section's
// record, and is the Sync, SyncCreated and SyncUpdated, none of which
// another hook names.
std::optional<std::string> ReadAnswerSync(const Api& api);

// The Frame's Sync, SyncCreated and SyncUpdated through the hook, or "".
std::string AnswerSyncLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_ANSWER_SYNC_H_
