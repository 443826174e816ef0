/*
 * Decides whether the frame sends its own update, and refuses the two hooks that run around that
 * update's copy when it does not or when the section names no record to copy.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

bool FrameUpdates(const Api& api) {
  // An update that gives only a summary has no call, so it does not count as the frame's.
  return api.update && !api.update->call.empty() &&
         !Hooked(api, "Update") && !Hooked(api, "UpdateStep");
}

std::optional<std::string> CheckAfterUpdate(const Api& api) {
  for (const char* hook : {"SettleUpdated", "AfterUpdate"}) {
    if (Hooked(api, hook) && (!FrameUpdates(api) || api.record.empty())) {
      return fmt::format("hooks: {} follows the frame's update and its copy; name update with its call and the "
                         "record, and no Update or UpdateStep hook",
                         hook);
    }
  }
  return std::nullopt;
}

}  // namespace tfgen
