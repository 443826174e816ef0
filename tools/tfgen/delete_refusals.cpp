/*
 * Lets a delete answer chosen statuses with errors of its own. Reading walks the `refuse` mapping,
 * splits each detail around `{error}` into two C++ expressions and adds the headers the output
 * needs; printing emits a `Refuses` function with one `if` per refusal and nullopt as the
 * fallback. Reading relies on the delete call and its warnings being in `api` already, because a
 * delete that waits or warns rules the form out.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

constexpr std::string_view kError = "{error}";

// True when the refusal's texts read the model's texts.
bool RefusalReadsModel(const Api::DeleteRefusal& f) {
  // Searches the generated expressions for the helper that reads a model field, so it must change
  // along with the text DetailExpression produces. A `when` counts as well, since its condition
  // reads `m`.
  return !f.when.empty() || (f.before + f.after).find("velmoraclient::StringOrEmpty(m.") != std::string::npos;
}

}  // namespace

std::optional<std::string> ReadRefusals(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node refuse = n["refuse"];
  if (!refuse) return std::nullopt;
  if (!refuse.IsMap() || refuse.size() == 0) return "delete: refuse maps a status to its error";
  if (api.del && Waits(*api.del)) return "delete: refuse: a delete that waits does not refuse";
  if (!api.delete_warnings.empty()) return "delete: refuse: a delete that warns does not refuse";
  for (const auto& kv : refuse) {
    int status = 0;
    // Every gone takes a 404 and nothing else from 400 on.
    if (!YAML::convert<int>::decode(kv.first, status) || status < 400 || status > 599 || status == 404) {
      return fmt::format("delete: refuse: {:?} is not a status from 400 to 599 other than 404", kv.first.Scalar());
    }
    const YAML::Node f = kv.second;
    // IsMap comes before the lookups because yaml-cpp throws on indexing a scalar.
    for (const char* key : {"summary", "detail"}) {
      if (!f.IsMap() || !f[key] || !f[key].IsScalar() || f[key].Scalar().empty()) {
        return fmt::format("delete: refuse: {}: name the error's {}", status, key);
      }
    }
    if (auto key = UnknownKey(f, {"summary", "detail", "when"})) {
      return fmt::format("delete: refuse: {}: unknown key {:?}", status, *key);
    }
    const std::string detail = f["detail"].Scalar();
    // For `In use: {error}.` the marker is at 8, giving `In use: ` before and `.` after; without a
    // marker the whole detail is `before`.
    const std::size_t at = detail.find(kError);
    if (at != std::string::npos && detail.find(kError, at + 1) != std::string::npos) {
      return fmt::format("delete: refuse: {}: detail: {{error}} stands once at most", status);
    }
    Api::DeleteRefusal got{.status = status, .summary = f["summary"].Scalar(), .with_error = at != std::string::npos};
    const std::string before = got.with_error ? detail.substr(0, at) : detail;
    const std::string after = got.with_error ? detail.substr(at + kError.size()) : std::string();
    auto before_expression = DetailExpression(before, r);
    auto after_expression = DetailExpression(after, r);
    if (!before_expression || !after_expression) {
      return fmt::format("delete: refuse: {}: detail: a {{part}} names no string attribute", status);
    }
    // Keeps the C++ field, not the YAML name, as the condition is printed with it; an empty result
    // means no bool attribute matched.
    if (const YAML::Node when = f["when"]) {
      for (const auto& a : r.attributes) {
        if (a.name == when.Scalar() && a.kind == Kind::kBool) got.when = a.field;
      }
      if (got.when.empty()) return fmt::format("delete: refuse: {}: when names a bool attribute", status);
    }
    got.before = *before_expression;
    got.after = *after_expression;
    api.delete_refusals.push_back(std::move(got));
  }
  api.includes.push_back("internal/resources/common/delete_refusal.h");
  if (std::ranges::any_of(api.delete_refusals, RefusalReadsModel)) {
    api.includes.push_back("internal/velmoraclient/idempotency.h");
  }
  return std::nullopt;
}

std::string RefusalLines(const Api& api) {
  if (api.delete_refusals.empty()) return "";
  // One refusal that reads the model is enough to use `m`; if none does, the parameter is marked
  // so that the generated header raises no unused warning.
  const bool uses_model = std::ranges::any_of(api.delete_refusals, RefusalReadsModel);
  std::string o;
  o += "  // The statuses the delete answers with an error of its own.\n";
  o += fmt::format("  static std::optional<common::deleteRefusal> Refuses({}const Model& m, int status) {{\n",
                   uses_model ? "" : "[[maybe_unused]] ");
  for (const auto& f : api.delete_refusals) {
    // Refused only while the model holds the bool attribute true.
    const std::string when =
        f.when.empty() ? "" : fmt::format(" && !m.{0}.IsNull() && !m.{0}.IsUnknown() && m.{0}.ValueBool()", f.when);
    o += fmt::format("    if (status == {}{}) {{\n", f.status, when);
    // Only the summary is quoted here: before and after are C++ expressions already.
    o += fmt::format("      return common::deleteRefusal{{{}, {}, {}, {}}};\n", CppString(f.summary), f.before,
                     f.with_error ? "true" : "false", f.after);
    o += "    }\n";
  }
  o += "    return std::nullopt;\n";
  o += "  }\n";
  return o;
}

}  // namespace tfgen
