/*
 * Checks the `accepted` mapping of a create and later renders it as C++ text. ReadAcceptedCreate
 * stores the names in the ApiCall, and AcceptedCreateLines pastes them behind "::", taking a
 * non-empty accepted_helper as the sign that the form is in use.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/call_args.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"
#include "tools/tfgen/text_lines.h"

namespace tfgen {

// Returns nothing both when the key is absent and when it fits. The checks read `keyed`, `what`,
// `noun`, `status` and the settle fields from `c`, so those must be filled in before this call.
// After an error `c` may already hold the accepted names.
std::optional<std::string> ReadAcceptedCreate(const YAML::Node& n, ApiCall& c) {
  const YAML::Node accepted = n["accepted"];
  if (!accepted) return std::nullopt;
  if (!accepted.IsMap()) return "accepted: a mapping of helper, wait and timeout";
  if (auto key = UnknownKey(accepted, {"helper", "wait", "timeout", "sync"})) {
    return fmt::format("accepted: unknown key {:?}", *key);
  }
  c.accepted_helper = ScalarText(accepted["helper"]);
  c.accepted_wait = ScalarText(accepted["wait"]);
  c.accepted_timeout = ScalarText(accepted["timeout"]);
  c.accepted_sync = ScalarText(accepted["sync"]);
  if (!IsAreaFunction(c.accepted_helper) || !IsAreaFunction(c.accepted_wait) || !IsAreaFunction(c.accepted_timeout)) {
    return "accepted: helper, wait and timeout name the area's (db::createAccepted, db::waitSnapshot, "
           "db::kSnapshotCreateTimeout)";
  }
  // Sync is optional, so its name is judged only when the key is present.
  if (accepted["sync"] && !IsAreaFunction(c.accepted_sync)) return "accepted: sync names the area's";
  if (c.keyed != "kDeterministic" || c.what.empty() || c.noun.empty()) {
    return "accepted: the create goes under a deterministic key and names what and noun";
  }
  if (n["settle"] || c.status != 0 || !c.gone_text.empty() || c.settle_failed || c.gone_tracked) {
    return "accepted: the create takes its settle, status and texts from its helper";
  }
  return std::nullopt;
}

std::string AcceptedCreateLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.create || api.create->accepted_helper.empty() || Hooked(api, "Create")) return "";
  const ApiCall& c = *api.create;
  const std::string path = PathArgs(c, "m");
  std::string o;
  auto line = LineTo(o);
  line("  // Accepted, the new object is waited out by the area's judge; one the");
  line("  // wait finds gone was the replay of an earlier create's.");
  // `path` brings its own leading comma, hence "ctx{}" without a separator; the doubled braces
  // print as "{editor}".
  const std::string send = fmt::format("t.client.{}->{}WithResponse(ctx{}, body, {{editor}})", api.file, c.call, path);
  // The swap depends on the exact text and indentation of the line from CreateHeadLines; if that
  // line changes, this prefix must change with it.
  for (const auto& l : CreateHeadLines(api, send)) {
    // The helper, not common::CreateUnderKey, sends the create.
    if (l.starts_with("    return common::CreateUnderKey(")) {
      line(fmt::format("    return ::{}(t, {},", c.accepted_helper, CreateCallOptions(c)));
      continue;
    }
    line(l);
  }
  line(fmt::format("        &::gen::{}Response::{}, [&](const std::string& id) {{", c.call, c.answer));
  line(fmt::format("          return ::{}(ctx, t.client, t.clock{}, id, ::{});", c.accepted_wait, path,
                   c.accepted_timeout));
  line("        });");
  line("  }");
  // The template wraps the module's own Sync unless a "Sync" hook names another function.
  if (!c.accepted_sync.empty()) {
    std::string sync = "::" + r.module + "::Sync";
    for (const auto& [hook, function] : api.hooks) {
      if (hook == "Sync") sync = "::" + function;
    }
    line(fmt::format("  static constexpr auto SyncCreated = ::{}<{}>;", c.accepted_sync, sync));
  }
  return o;
}

}  // namespace tfgen
