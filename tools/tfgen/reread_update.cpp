/*
 * Reads an update that changes nothing remotely and writes a frame Update that answers with a
 * fresh read. Rereads picks the form, ReadRereadUpdate fills api.update with the summary and the
 * `rereads` flag, and EmitRereadUpdate acts on that flag.
 */
#include "tools/tfgen/reread_update.h"

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

// IsMap guards the lookup, as yaml-cpp throws on indexing a scalar such as keeps_prior.
bool Rereads(const YAML::Node& n) { return n.IsMap() && n["rereads"]; }

std::optional<std::string> ReadRereadUpdate(const YAML::Node& n, Api& api) {
  const YAML::Node summary = n["rereads"];
  if (!summary.IsScalar() || summary.Scalar().empty()) return "rereads is the update's error summary, a text";
  // The value of `rereads` is itself the summary, so a separate `summary` or a `call` is refused.
  if (n.size() != 1) return "an update that reads again names only its summary (rereads)";
  if (!api.read && !Hooked(api, "Get")) return "an update that reads again needs the read: name read or a Get hook";
  if (Hooked(api, "Update")) return "an update that reads again is no Update hook's";
  ApiCall c;
  c.summary = summary.Scalar();
  c.rereads = true;
  api.update = std::move(c);
  return std::nullopt;
}

std::vector<std::string> EmitRereadUpdate(const Api& api) {
  if (!api.update || !api.update->rereads) return {};
  // Get runs here with the plan, not the prior state, and its answer is returned unchanged, which
  // is why a read or a Get hook is required.
  return {
      "  // No call changes the object: the update reads it again.",
      "  template <class Tools>",
      "  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model&,",
      "                     tf::diag::Diagnostics&) {",
      "    return Get(t, ctx, plan);",
      "  }",
  };
}

}  // namespace tfgen
