/*
 * Turns the `refuse_beside` form into the text of the Frame's ValidateConfig. ReadRefusedBeside
 * checks the form against the resource's attributes, has DetailFormat rewrite the detail as a
 * format string, and stores the finished lines in the Api; RefusedBesideLines later hands them
 * out. The reading must therefore come before the emitting.
 */
#include "tools/tfgen/refused_beside.h"

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/rules.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

namespace {

// The detail as a format string of fmt: `{attribute}` the first argument,
// `{value}` the second, any other brace doubled; nullopt when it holds a
// brace of neither.
std::optional<std::string> DetailFormat(const std::string& detail) {
  std::string out;
  for (std::size_t i = 0; i < detail.size(); ++i) {
    // The placeholder is 11 characters long; skipping 10 leaves the last one to the loop's own
    // step. "beside {value}" becomes "beside {1}", while "{name}" falls through to the brace check
    // and gives nullopt.
    if (detail.compare(i, 11, "{attribute}") == 0) {
      out += "{0}";
      i += 10;
    } else if (detail.compare(i, 7, "{value}") == 0) {
      out += "{1}";
      i += 6;
    } else if (detail[i] == '{' || detail[i] == '}') {
      return std::nullopt;
    } else {
      out += detail[i];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> ReadRefusedBeside(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node form = n["refuse_beside"];
  if (!form) return std::nullopt;
  if (!form.IsMap() || form.size() != 1) {
    return "refuse_beside maps one text attribute to {attributes: [...], summary: S, detail: D}";
  }
  if (Hooked(api, "ValidateConfig")) return "refuse_beside: a ValidateConfig hook is the whole check; not both";
  const std::string name = form.begin()->first.Scalar();
  const Attribute* text = TopAttribute(r, name);
  // Computed without optional means the configuration cannot set it. An attribute that is both
  // optional and computed passes.
  if (text == nullptr || text->kind != Kind::kString || (text->computed && !text->optional)) {
    return fmt::format("refuse_beside: {:?} is no top-level string input", name);
  }
  const YAML::Node body = form.begin()->second;
  // Looking up a key in a plain scalar throws in yaml-cpp, so a body that is no mapping gets empty
  // nodes here and is refused by the first test below.
  const YAML::Node refused = body.IsMap() ? body["attributes"] : YAML::Node();
  const YAML::Node summary = body.IsMap() ? body["summary"] : YAML::Node();
  const YAML::Node detail = body.IsMap() ? body["detail"] : YAML::Node();
  // Three entries with all three names present leave no room for an unknown key.
  if (!body.IsMap() || body.size() != 3 || !refused || !refused.IsSequence() || refused.size() == 0 || !summary ||
      !summary.IsScalar() || summary.Scalar().empty() || !detail || !detail.IsScalar() || detail.Scalar().empty()) {
    return fmt::format("refuse_beside: {}: takes {{attributes: [...], summary: S, detail: D}}", name);
  }
  const auto format = DetailFormat(detail.Scalar());
  if (!format) return fmt::format("refuse_beside: {}: the detail's braces are {{attribute}} and {{value}} only", name);
  std::vector<std::string> lines = {
      "  // The inputs the configuration may not set beside " + name + " (tools/tfgen/refused_beside.h).",
      "  static void ValidateConfig(const Model& config, tf::diag::Diagnostics& diags) {",
      fmt::format("    if (!tf::types::Known(config.{0}) || config.{0}.ValueString().empty()) return;", text->field)};
  for (const auto& e : refused) {
    const Attribute* a = e.IsScalar() ? TopAttribute(r, e.Scalar()) : nullptr;
    // Comparing the pointers catches the text input listed beside itself.
    if (a == nullptr || a == text || IsNested(a->kind) || (a->computed && !a->optional)) {
      return fmt::format("refuse_beside: {}: {} is no other top-level input", name, e.IsScalar() ? e.Scalar() : "?");
    }
    lines.push_back(fmt::format("    if (!config.{}.IsNull()) {{", a->field));
    lines.push_back(fmt::format("      diags.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName({}), {},",
                                CppString(a->name), CppString(summary.Scalar())));
    // The detail goes in as an argument, so its `{0}` and `{1}` survive this formatting and are
    // filled when the generated check runs.
    lines.push_back(fmt::format("                              fmt::format({}, {}, config.{}.ValueString()));",
                                CppString(*format), CppString(a->name), text->field));
    lines.push_back("    }");
  }
  lines.push_back("  }");
  // Stored after the last attribute has passed, so a refused form leaves the Api's lines as they
  // were.
  api.refused_beside = std::move(lines);
  return std::nullopt;
}

std::vector<std::string> RefusedBesideLines(const Resource& r) {
  if (!r.api) return {};
  return r.api->refused_beside;
}

}  // namespace tfgen
