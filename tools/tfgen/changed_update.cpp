/*
 * Handles an update call that is sent only when a listed input changed, from the description to
 * the generated C++. ReadChangedUpdate stores the names in the call, CheckChangedUpdate holds them
 * against the whole resource, and ChangedUpdateLines turns them into a static UpdateStep. The last
 * one relies on the checks: it dereferences the api section and its update, and it calls the Get
 * that a read call stands for. The first two return an error text, or nothing when all fits or the
 * form is not used.
 */
#include "tools/tfgen/changed_update.h"

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/sparse_update.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/wait_steps.h"

namespace tfgen {

// A missing key is no error and leaves the list empty, which the other functions take as an
// ordinary update. A single name such as tags is refused, as it must be written [tags].
std::optional<std::string> ReadChangedUpdate(const YAML::Node& n, ApiCall& c) {
  const YAML::Node changed = n["sent_when_changed"];
  if (!changed) return std::nullopt;
  if (!changed.IsSequence() || changed.size() == 0) return "sent_when_changed lists the attributes it sends";
  for (const auto& a : changed) {
    if (!a.IsScalar() || a.Scalar().empty()) return "sent_when_changed lists the attributes it sends";
    c.sent_when_changed.push_back(a.Scalar());
  }
  return std::nullopt;
}

std::optional<std::string> CheckChangedUpdate(const Resource& r) {
  const Api& api = *r.api;
  if (!api.update || api.update->sent_when_changed.empty()) return std::nullopt;
  if (!api.read) return "update: an update sent only when its inputs changed reads again by the read call";
  // The generated UpdateStep is the whole update and has no place for a wait, a hook or a second
  // rule about unchanged values.
  if (Waits(*api.update) || Hooked(api, "Update") || Hooked(api, "UpdateStep") || SparseUpdate(*api.update)) {
    return "update: an update sent only when its inputs changed takes no wait, hook or unchanged of its own";
  }
  // ChangedUpdateLines skips a name that matches no attribute, so an unknown one has to be refused
  // here or its changes would never cause a call.
  for (const auto& name : api.update->sent_when_changed) {
    bool found = false;
    for (const auto& a : r.attributes) found = found || a.name == name;
    if (!found) return fmt::format("update: sent_when_changed: no attribute {:?}", name);
  }
  return std::nullopt;
}

std::vector<std::string> ChangedUpdateLines(const Resource& r) {
  const Api& api = *r.api;
  const ApiCall& u = *api.update;
  // Becomes one parenthesised test for each listed attribute, joined by ||. An unknown planned
  // value does not count as a change.
  std::string changed;
  for (const auto& name : u.sent_when_changed) {
    for (const auto& a : r.attributes) {
      if (a.name != name) continue;
      changed += fmt::format("{0}(tf::types::Known(plan.{1}) && plan.{1} != prior.{1})",
                             changed.empty() ? "" : " || ", a.field);
    }
  }
  // The path entries already carry their accessor, so project_id comes out as ",
  // prior.ProjectId.ValueString()". The leading comma lets the text follow ctx directly.
  const std::string path = PathArgs(u, "prior");
  const ApiBody* body = nullptr;
  for (const auto& b : api.bodies) {
    if (b.name == u.body) body = &b;
  }
  return {
      "  // Sent only when an input it sends changed; otherwise the object is read",
      "  // again. Either answer's record is the state.",
      "  static void UpdateStep(const common::frameTools& t, const base::Context& ctx, Model plan,",
      "                         const Model& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {",
      "    const auto written = [&](const auto& answer) {",
      "      const auto* got = common::Record(t.client, answer, kUpdate, diags);",
      "      if (got == nullptr) return;",
      "      common::SyncModel(ctx, Sync, plan, *got, diags);",
      "      if (diags.HasError()) return;",
      "      diags.Append(state.Set(plan));",
      "    };",
      fmt::format("    if (!({})) {{", changed),
      "      const auto answer = Get(t, ctx, prior);",
      "      return written(answer);",
      "    }",
      fmt::format("    const ::gen::{} body = {}(plan{}, diags);", body->type, body->function,
                  body->with_prior ? ", prior" : ""),
      "    if (diags.HasError()) return;",
      fmt::format("    const auto answer = t.client.{}->{}WithResponse(ctx{}, body);", api.file, u.call, path),
      "    written(answer);",
      "  }",
  };
}

}  // namespace tfgen
