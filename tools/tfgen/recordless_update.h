// An update whose answer holds no record (`update: {..., answer: none}`), as
// codegen/README.md ("An update answered without a record") describes it:
// the Frame's `kUpdateAnswersNothing`, with which common::resourceFrame sends
// the plan (what it left unknown taken from the prior state) by the Frame's
// `Update` and, once the call succeeded, writes that plan as the state.
//
// ReadRecordlessUpdate checks the key against the update; RecordlessUpdateLine
// gives the Frame's line, "" for any other update. Pure.
#ifndef VELMORA_TOOLS_TFGEN_RECORDLESS_UPDATE_H_
#define VELMORA_TOOLS_TFGEN_RECORDLESS_UPDATE_H_

#include <optional>
#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

// The error's text when an update's `answer` does not fit: it is `none`, on
// an update of the frame's form (its call and body, sent at no update time
// or revision).
std::optional<std::string> ReadRecordlessUpdate(const Api& api);

// "  static constexpr bool kUpdateAnswersNothing = true;", or "".
std::string RecordlessUpdateLine(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_RECORDLESS_UPDATE_H_
