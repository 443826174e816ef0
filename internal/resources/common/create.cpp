#include "internal/resources/common/create.h"

#include "base/http/http.h"

namespace common::create_internal {

std::string GoneText(const CreateCall& call, std::string_view id) {
  if (call.gone.empty()) {
    return "the " + call.noun + " the create answered with is gone: it reads as not found or deleted";
  }
  std::string text = call.gone;
  constexpr std::string_view kId = "{id}";
  if (const auto at = text.find(kId); at != std::string::npos) text.replace(at, kId.size(), id);
  return text;
}

std::string SettleFailedText(const CreateCall& call, const base::Error& error) {
  if (call.settle_failed) return *call.settle_failed + error.Text();
  return "read the " + call.noun + " back after its create: " + error.Text();
}

std::string WithheldText(const CreateCall& call, int status, std::string_view body) {
  if (auto problem = ReadProblem(status, body)) return ProblemText(status, *problem);
  return "http " + std::to_string(status) + ": an answer without the " + call.noun +
         " (not shown: it may hold a secret)";
}

gen::RequestEditorFn ClientKeyEditor() {
  // Leaves the key the client-wide editor set, a new random one per request.
  return [](const base::Context&, base::http::Request&) -> base::Status { return {}; };
}

}  // namespace common::create_internal
