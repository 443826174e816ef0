/*
 * Checks the SyncAnswer hook and writes the three static functions it stands for, each passing the
 * model and the record on to the area's one function. ReadAnswerSync refuses an empty record
 * because AnswerSyncLines puts that name into each signature without looking again.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {
namespace {

const std::string* AnswerHook(const Api& api) {
  for (const auto& [hook, function] : api.hooks) {
    if (hook == "SyncAnswer") return &function;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> ReadAnswerSync(const Api& api) {
  if (!AnswerHook(api)) return std::nullopt;
  if (api.record.empty()) return "hooks: SyncAnswer copies the record: name it";
  if (Hooked(api, "Sync") || Hooked(api, "SyncCreated") || Hooked(api, "SyncUpdated")) {
    return "hooks: SyncAnswer is the Sync, SyncCreated and SyncUpdated: name none of them beside it";
  }
  return std::nullopt;
}

std::string AnswerSyncLines(const Api& api) {
  const std::string* function = AnswerHook(api);
  if (!function) return "";
  std::string o = "  // The area's one copy of the answer, after a read and after a write.\n";
  // With things::syncThing as the hook, Sync calls ::things::syncThing with kRead; the other two
  // differ from it only in their name and in kWrite.
  for (const auto& [name, to] : {std::pair{"Sync", "kRead"}, {"SyncCreated", "kWrite"}, {"SyncUpdated", "kWrite"}}) {
    o += fmt::format("  static void {}(Model& m, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{\n", name,
                     api.record);
    o += fmt::format("    ::{}(m, r, common::AnswerTo::{}, diags);\n  }}\n", *function, to);
  }
  return o;
}

}  // namespace tfgen
