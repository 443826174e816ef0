// A delete waited out in texts of its own (`delete: {..., wait: {accepted:
// A, timeout: T, interval: I, texts: {poll: P, late: L}, judge: J}, params:
// S}`), as codegen/README.md ("A delete waited out in texts of its own")
// describes it: the Frame's `DeleteStep` sends the call (with the
// parameters the area's step `S(t, ctx, m, diags)` gives, when it names
// one; none ends the delete before anything is sent) and, once the
// platform took it, pauses `I` and reads the object by the read call until
// it answers 404, for at most `T` (common::DeleteBegun and
// common::AwaitGoneInTexts, internal/resources/common/gone_wait.h): a read
// that fails is the error `P`, the time-out the error `L`, the judge's
// text of a record in a state the object never leaves, a failed pause and
// any other answer to the delete the delete's error under its summary.
#ifndef VELMORA_TOOLS_TFGEN_TEXTED_DELETE_H_
#define VELMORA_TOOLS_TFGEN_TEXTED_DELETE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the step `n` is of this form (its wait names `texts`).
bool IsTextedDelete(const YAML::Node& n);

// Reads `wait` and `params` of the delete `n` into `c`; the error's text
// when they do not fit: a delete's, an accepted answer typed or a 202, the
// area's constants and functions by qualified names, both texts given, and
// no `gone` of its own.
std::optional<std::string> ReadTextedDelete(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `kDelete` and `DeleteStep`.
std::vector<std::string> TextedDeleteLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_TEXTED_DELETE_H_
