/*
 * Turns a create's `answer_body` key into a flag on its call, and that flag into extra initializer
 * text for the emitted create; without the key the flag is left alone.
 */
#include "tools/tfgen/withheld_answer.h"

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadWithheldAnswer(const YAML::Node& n, const Api& api, ApiCall& c) {
  const YAML::Node body = n["answer_body"];
  if (!body) return std::nullopt;
  if (!body.IsScalar() || body.Scalar() != "withheld") {
    return "answer_body is withheld: an answer named by its status alone";
  }
  // The hooks in `api` and the call and helper in `c` must be read before this check.
  if (Hooked(api, "Create") || !c.accepted_helper.empty() || c.call.empty()) {
    return "answer_body withholds the answer of the frame's own create, not a Create hook's or a helper's";
  }
  c.answer_withheld = true;
  return std::nullopt;
}

std::string WithheldAnswerOption(const ApiCall& c) {
  return c.answer_withheld ? ", .body = common::AnswerBody::kWithheld" : "";
}

}  // namespace tfgen
