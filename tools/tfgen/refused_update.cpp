/*
 * Reads an update that is refused and writes the frame's Update for it. RefusesUpdate picks the
 * form, ReadRefusedUpdate checks it and fills api.update, and EmitRefusedUpdate knows it again by
 * its non-empty `refused` text.
 */
#include "tools/tfgen/refused_update.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

// An update may also be a plain word such as keeps_prior, and yaml-cpp throws when a scalar is
// indexed, so IsMap comes first.
bool RefusesUpdate(const YAML::Node& n) { return n.IsMap() && n["refused"]; }

std::optional<std::string> ReadRefusedUpdate(const YAML::Node& n, Api& api) {
  const YAML::Node detail = n["refused"];
  const YAML::Node summary = n["summary"];
  // `refused` is used without a presence test, so RefusesUpdate must have held for `n`; the
  // summary may be missing and is tested.
  if (!detail.IsScalar() || detail.Scalar().empty()) return "refused is the refusal's detail, a text";
  if (!summary || !summary.IsScalar() || summary.Scalar().empty()) {
    return "a refused update names its error summary, a text (summary)";
  }
  if (n.size() != 2) return "a refused update names only its summary and refused";
  if (!api.read && !Hooked(api, "Get")) return "a refused update answers as the read: name read or a Get hook";
  if (Hooked(api, "Update")) return "a refused update is no Update hook's";
  ApiCall c;
  c.summary = summary.Scalar();
  c.refused = detail.Scalar();
  api.update = std::move(c);
  return std::nullopt;
}

std::vector<std::string> EmitRefusedUpdate(const Api& api) {
  if (!api.update || api.update->refused.empty()) return {};
  const std::string detail = CppString(api.update->refused);
  // The generated Update names Get inside decltype alone, which takes its return type without
  // running it, so no read is sent.
  return {
      "  // Every input replaces the object: an update is refused, and nothing is sent.",
      "  template <class Tools>",
      "  static auto Update(const Tools& t, const base::Context& ctx, const Model&, const Model& prior,",
      "                     tf::diag::Diagnostics& diags) {",
      fmt::format("    diags.AddError(kUpdate, {});", detail),
      "    using Answer = decltype(Get(t, ctx, prior));",
      fmt::format("    return Answer(base::Fail({}));", detail),
      "  }",
  };
}

}  // namespace tfgen
