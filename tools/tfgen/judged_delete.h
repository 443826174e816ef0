// A delete whose wait judges the records it reads (`delete: {..., params: P,
// wait: {accepted: typed, poll: W, judge: J}}`), as codegen/README.md ("A
// delete judged by the area while it waits") describes it: the Frame's
// `Delete` sends the call (with `P(m)` by address when it names params)
// and, once the platform accepted it, reads the object by the read call as
// velmoraclient::waits::W says until it reads 404 or the area's judge
// `J(record)` (a base::Result<bool>) finds it gone; the judge's error, for a
// state the object never leaves, is the delete's (common::DeletedAndWaited
// and common::WaitJudgedGone, internal/resources/common/judged_delete.h).
// `Gone` is a 202 or a 404.
//
// ReadJudgedDelete reads the form into a delete's call; JudgedDeleteLines
// gives the Frame's lines (each without its newline). Pure.
#ifndef VELMORA_TOOLS_TFGEN_JUDGED_DELETE_H_
#define VELMORA_TOOLS_TFGEN_JUDGED_DELETE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the step `n` is of this form (its wait names `judge` and `poll`).
bool IsJudgedDelete(const YAML::Node& n);

// Reads `params` and `wait` of the delete `n` into `c`; the error's text
// when they do not fit: a delete's, the area's judge and parameters by
// qualified names, waits options by name, an accepted answer typed or a
// 202, and no `gone` of its own.
std::optional<std::string> ReadJudgedDelete(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `kDelete` and `Delete`.
std::vector<std::string> JudgedDeleteLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_JUDGED_DELETE_H_
