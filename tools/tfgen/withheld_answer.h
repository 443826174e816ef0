// A create whose answer carries a secret made once (a signing key's secret)
// names it `answer_body: withheld` (codegen/README.md, "A create whose
// answer is withheld"): the frame's create under its key names an answer it
// cannot read by its status alone, never quoting the body
// (common::AnswerBody::kWithheld), where any other create quotes it.
//
// ReadWithheldAnswer reads the key into a create's call; WithheldAnswerOption
// gives the option of common::CreateCall it adds. Pure.
#ifndef VELMORA_TOOLS_TFGEN_WITHHELD_ANSWER_H_
#define VELMORA_TOOLS_TFGEN_WITHHELD_ANSWER_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `answer_body` of the create `n` of the section `api` into `c`. The
// error's text when it does not fit: `withheld`, on the frame's own create
// under a key (no Create hook, no helper of the area).
std::optional<std::string> ReadWithheldAnswer(const YAML::Node& n, const Api& api, ApiCall& c);

// ", .body = common::AnswerBody::kWithheld", or "".
std::string WithheldAnswerOption(const ApiCall& c);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_WITHHELD_ANSWER_H_
