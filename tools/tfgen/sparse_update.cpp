/*
 * Covers the sparse update from description to generated code. The reader stores the two keys in
 * the call, the check compares them with the attributes once those are known, and the emitter
 * writes the Frame's `Update` from both. The emitter dereferences what the check has established,
 * so it must run after a check that found no error.
 */
#include "tools/tfgen/sparse_update.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/wait_steps.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

bool SparseUpdate(const ApiCall& c) { return c.unchanged_not_sent || !c.unsent.empty(); }

std::optional<std::string> ReadSparseUpdate(const YAML::Node& n, ApiCall& c) {
  if (const YAML::Node unchanged = n["unchanged"]) {
    if (ScalarText(unchanged) != "not_sent") return "update: unchanged is not_sent";
    c.unchanged_not_sent = true;
  }
  if (const YAML::Node unsent = n["unsent"]) {
    if (!unsent.IsMap()) return "update: unsent: a mapping of each attribute to its warning";
    for (const auto& kv : unsent) {
      const std::string name = kv.first.Scalar();
      const YAML::Node w = kv.second;
      // With summary and detail both present, a size of two proves that no further key is there.
      if (!w.IsMap() || ScalarText(w["summary"]).empty() || ScalarText(w["detail"]).empty() || w.size() != 2) {
        return fmt::format("update: unsent: {}: a summary and a detail", name);
      }
      c.unsent.push_back({.attribute = name, .summary = w["summary"].Scalar(), .detail = w["detail"].Scalar()});
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckSparseUpdate(const Resource& r) {
  if (!r.api || !r.api->update || !SparseUpdate(*r.api->update)) return std::nullopt;
  const Api& api = *r.api;
  const ApiCall& u = *api.update;
  // The emitted function is built around one call with one body, so an update lacking either, or
  // one with waits or a hook, has no place in it.
  if (u.call.empty() || u.body.empty() || Waits(u) || Hooked(api, "Update")) {
    return "update: unchanged and unsent are of an update of the frame's form (call, path and body)";
  }
  for (const auto& w : u.unsent) {
    const Attribute* a = TopAttribute(r, w.attribute);
    if (a == nullptr) return fmt::format("update: unsent: no attribute {:?}", w.attribute);
    // A send pairs a body's name with how it is sent. In an update with body `update`, an
    // attribute sent just in `create` counts as unsent, while one that also lists `update` is
    // refused.
    const bool sent = a->api && std::ranges::any_of(a->api->sends, [&](const auto& s) { return s.first == u.body; });
    // A computed-only attribute is refused too: the user cannot set it, so there is no planned
    // change to warn about.
    if (sent || !(a->required || a->optional)) {
      return fmt::format("update: unsent: {} is an input the update's body leaves out", w.attribute);
    }
  }
  return std::nullopt;
}

std::string SparseUpdateLines(const Resource& r, const std::string& view) {
  const Api& api = *r.api;
  const ApiCall& u = *api.update;
  std::string body_type;
  for (const auto& b : api.bodies) {
    if (b.name == u.body) body_type = b.type;
  }
  const std::string path = PathArgs(u, "prior");
  const std::string call = fmt::format("{}{}WithResponse(ctx{}, body)", view, u.call, path);
  std::string o;
  auto line = [&](std::string_view text) {
    o += text;
    o += '\n';
  };
  line("  template <class Tools>");
  line("  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model& prior,");
  line("                     tf::diag::Diagnostics& diags) {");
  for (const auto& w : u.unsent) {
    const Attribute& a = *TopAttribute(r, w.attribute);
    // Comparing addresses finds the first element, so the explanation is emitted once, above the
    // first warning.
    if (&w == &u.unsent.front()) {
      line("    // A change no update sends is kept in the state, not sent. Not tied to the");
      line("    // attribute, so that the CLI shows no source line (which may hold a secret)");
      line("    // beside it.");
    }
    line(fmt::format("    if (!plan.{0}.IsNull() && !plan.{0}.IsUnknown() && !plan.{0}.Equal(prior.{0})) {{", a.field));
    line(fmt::format("      diags.AddWarning({}, {});", CppString(w.summary), CppString(w.detail)));
    line("    }");
  }
  line(fmt::format("    const ::gen::{} body = UpdateBody(plan, prior, diags);", body_type));
  // The call inside decltype is not evaluated, so nothing is sent here. Naming the type lets the
  // `auto` function's returns agree on one type.
  line(fmt::format("    using Answer = decltype({});", call));
  // Emitted ahead of the empty-body test, or a body left empty by a failed conversion would pass
  // for nothing to send. The failure travels inside a filled optional, since an empty one means no
  // request.
  line("    if (diags.HasError()) {");
  line("      return std::optional<Answer>(Answer(base::Fail(\"the update's body does not convert\")));");
  line("    }");
  if (u.unchanged_not_sent) {
    line("    // A body that holds nothing is not sent: what the platform last reported");
    line("    // stands.");
    // Left out when the update has just `unsent`; such an update sends its body even when it is
    // empty.
    line(fmt::format("    if (body == ::gen::{}{{}}) return std::optional<Answer>();", body_type));
  }
  line(fmt::format("    return std::optional<Answer>({});", call));
  line("  }");
  return o;
}

}  // namespace tfgen
