// What a wait the area's loop runs (`by:` under `waits:`, state_waits.h)
// says beyond its statuses and texts, as codegen/README.md ("A wait on the
// record's state") describes it: `pending: P`, the area's test of a record
// that still holds changes (`bool P(const Record&)`), while which a status
// of `done` does not end the wait; `empty_reason: none`, an empty
// statusReason standing for none in the texts; `{(reason)}`, the reason in
// parentheses after a space; and a wait for the object to go, without
// `done` and `gone`, which a 404 ends (gone, with `not_found`'s text).
//
// The readers give the error's text when the description does not fit; the
// emitters give lines of the generated header. Pure.
#ifndef VELMORA_TOOLS_TFGEN_LOOP_WAIT_OPTIONS_H_
#define VELMORA_TOOLS_TFGEN_LOOP_WAIT_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `pending` (a qualified name of the area's) and `empty_reason`
// (`none`) of the loop wait `m` into `w`, whose statuses are read already;
// `where` leads the error's text. A wait for the object to go takes no
// `pending`.
std::optional<std::string> ReadLoopWaitOptions(const YAML::Node& m, const std::string& where, StateWait& w);

// The judge's line that ends the wait at the status `done` (its newline
// included): at once, or, with `pending`, once the record holds none.
std::string LoopDoneLine(const StateWait& w, const std::string& done);

// The lambdas of the record's reason that the wait's texts name, `reason`
// (": <reason>") and `parenthesized_reason` (" (<reason>)"), each line with
// its newline; "" when no text names one.
std::string LoopReasonLambdas(const std::string& record, const StateWait& w);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_LOOP_WAIT_OPTIONS_H_
