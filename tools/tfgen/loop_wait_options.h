// What a wait the area's loop runs (`by:` under `waits:`, state_waits.h)
// says beyond its statuses and texts, as codegen/README.md ("A wait on the
// record's state") describes it: `pending: P`, the area's test of a record
// that still holds changes (`bool P(const Record&)`), while which a status
// of `done` does not end the wait; `empty_reason: none`, an empty
// statusReason standing for none in the texts; `{(reason)}`, the reason in
// parentheses after a space; and a wait for the object to go, without
// `done` and `gone`, which a 404 ends (gone, with `not_found`'s text), and
// the delete that waits by it (`wait: {accepted: status_202, until_gone: W,
// timeout: T}`, beside the area's own wait of area_waited_delete.h).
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

// Reads a delete's `wait:` of `until_gone` (the loop wait's function) and
// `timeout` (the area's constant) into `c.wait_by` and `c.wait_by_timeout`.
std::optional<std::string> ReadUntilGoneWait(const YAML::Node& wait, ApiCall& c);

// Checks that a delete's `until_gone` names a wait of `waits:` for the
// object to go.
std::optional<std::string> CheckUntilGoneWait(const Resource& r);

// The delete's wait by its loop wait for the object to go, whose gone is
// the delete done and whose error otherwise the delete's (lines without
// their newline), `path` the call's arguments after `ctx`.
std::vector<std::string> UntilGoneLines(const ApiCall& d, const std::string& path);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_LOOP_WAIT_OPTIONS_H_
