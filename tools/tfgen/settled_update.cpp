/*
 * Lets an area's function settle the record an update is answered with. ReadSettledUpdate checks
 * `settled_by` and stores the name in api.update; from then on SettledUpdateName gives the form's
 * own function the name UpdateSent, and SettledUpdateLines emits an Update around it. Those two
 * must agree, as the emitted Update calls UpdateSent by its literal name.
 */
#include "tools/tfgen/settled_update.h"

#include <fmt/format.h>

#include "tools/tfgen/after_update.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/sparse_update.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadSettledUpdate(const YAML::Node& n, Api& api) {
  // Checked before the update, so a misplaced key is refused even in a section without one: on a
  // delete it gives "delete: settled_by is an update's".
  for (const char* step : {"read", "delete", "create"}) {
    if (n[step] && n[step].IsMap() && n[step]["settled_by"]) return fmt::format("{}: settled_by is an update's", step);
  }
  const YAML::Node update = n["update"];
  if (!update || !update.IsMap() || !update["settled_by"]) return std::nullopt;
  const YAML::Node by = update["settled_by"];
  const std::string name = ScalarText(by);
  if (!IsAreaFunction(name)) return "update: settled_by names the area's function (compute::settleUpdatedInstance)";
  // These conditions read fields of api.update, so the update step must already have been read
  // into `api` when this runs.
  const bool frame_form = FrameUpdates(api) && !api.update->body.empty() && api.update->refused.empty() &&
                          !SparseUpdate(*api.update) && api.update->sent_when_changed.empty();
  if (!frame_form || api.record.empty()) {
    return "update: settled_by settles the record of an update of the frame's form (call, path and body, answered "
           "with the record): name the record, and no Update or UpdateStep hook";
  }
  api.update->settled_by = name;
  return std::nullopt;
}

std::string SettledUpdateName(const Api& api) {
  return api.update && !api.update->settled_by.empty() ? "UpdateSent" : "Update";
}

std::vector<std::string> SettledUpdateLines(const Api& api) {
  if (!api.update || api.update->settled_by.empty()) return {};
  // The emitted condition tests diags, the answer and its JSON200 in turn, so the record is
  // dereferenced only when there is one.
  return {
      "  // The answered record is settled by the area's step before the frame copies",
      "  // it; the step's error ends the update with the state as it was.",
      "  template <class Tools>",
      "  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model& prior,",
      "                     tf::diag::Diagnostics& diags) {",
      "    auto answer = UpdateSent(t, ctx, plan, prior, diags);",
      fmt::format("    if (!diags.HasError() && answer && answer->JSON200) ::{}(t, ctx, plan, *answer->JSON200, diags);",
                  api.update->settled_by),
      "    return answer;",
      "  }",
  };
}

}  // namespace tfgen
