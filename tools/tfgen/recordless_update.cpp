/*
 * Checks the `answer` key of an update and gives the Frame's constant for it. Both functions leave
 * the Api unchanged and work from the same text.
 */
#include "tools/tfgen/recordless_update.h"

#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/wait_steps.h"

namespace tfgen {

std::optional<std::string> ReadRecordlessUpdate(const Api& api) {
  // A missing update or an empty answer is no error: it means an update that answers a record.
  if (!api.update || api.update->answer.empty()) return std::nullopt;
  if (api.update->answer != "none") return "update: answer is none, for an answer without a record";
  if (Waits(*api.update)) return "update: answer: none is an update sent at no update time or revision";
  if (Hooked(api, "Update")) return "update: answer: none is the frame's call, which an Update hook replaces";
  return std::nullopt;
}

std::string RecordlessUpdateLine(const Api& api) {
  if (!api.update || api.update->answer != "none") return "";
  return "  static constexpr bool kUpdateAnswersNothing = true;";
}

}  // namespace tfgen
