/*
 * Reads a delete's `warn` mapping into the API model and writes the Frame's `Warns` from it.
 * ReadWarnings checks each status against the range and against what `gone` already takes, then
 * stores the summary and the detail as a ready C++ expression from DetailExpression. WarningLines
 * later prints those expressions as they stand, one `if` per status in the order read. Both steps
 * test whether a stored expression reads the model, one to add an include and the other to mark
 * the parameter.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

// The statuses each `gone` of a delete takes.
bool GoneTakes(const std::string& gone, int status) {
  // 404 counts as done whatever `gone` is, so a warning on it could not be reached.
  if (status == 404) return true;
  if (gone == "common::GoneOrNoContent") return status == 204;
  if (gone == "common::GoneOrAccepted") return status == 202;
  if (gone == "common::GoneOkOrNoContent") return status == 200 || status == 204;
  return false;
}

}  // namespace

std::optional<std::string> DetailExpression(const std::string& text, const Resource& r) {
  std::vector<std::string> pieces;
  std::string literal;
  auto flush = [&] {
    if (literal.empty()) return;
    // Two C literals can't be joined with +, so a leading literal is wrapped in std::string:
    // "thing {id} is in use" becomes std::string("thing ") + velmoraclient::StringOrEmpty(m.Id) +
    // " is in use". Later literals stay bare, as other pieces already stand to their left.
    pieces.push_back(pieces.empty() ? fmt::format("std::string({})", CppString(literal)) : CppString(literal));
    literal.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      literal.push_back(text[i]);
      continue;
    }
    const std::size_t end = text.find('}', i);
    // An opening brace with no closing one is refused; a lone closing brace is plain text.
    if (end == std::string::npos) return std::nullopt;
    const std::string name = text.substr(i + 1, end - i - 1);
    const Attribute* found = nullptr;
    for (const auto& a : r.attributes) {
      if (a.name == name && a.kind == Kind::kString) found = &a;
    }
    if (found == nullptr) return std::nullopt;
    flush();
    pieces.push_back(fmt::format("velmoraclient::StringOrEmpty(m.{})", found->field));
    i = end;
  }
  // Tested before the last flush, so a text without parts, empty text included, stays a bare
  // literal with no std::string around it.
  if (pieces.empty()) return CppString(literal);
  flush();
  std::string out;
  for (const auto& p : pieces) out += (out.empty() ? "" : " + ") + p;
  return out;
}

namespace {

// True when the warning's detail reads the model's texts.
bool ReadsModel(const Api::DeleteWarning& w) {
  return w.detail && w.detail->find("velmoraclient::StringOrEmpty(m.") != std::string::npos;
}

}  // namespace

std::optional<std::string> ReadWarnings(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node warn = n["warn"];
  if (!warn) return std::nullopt;
  if (!warn.IsMap() || warn.size() == 0) return "delete: warn maps a status to its warning";
  // Comes before the `gone` check, so a delete that waits is told about the wait even when it
  // names no `gone`.
  if (api.del && Waits(*api.del)) return "delete: warn: a delete that waits does not warn";
  if (!api.del || api.del->gone.empty()) return "delete: warn: name the statuses the delete takes as done (gone)";
  for (const auto& kv : warn) {
    int status = 0;
    if (!YAML::convert<int>::decode(kv.first, status) || status < 400 || status > 599) {
      return fmt::format("delete: warn: {:?} is not a status from 400 to 599", kv.first.Scalar());
    }
    if (GoneTakes(api.del->gone, status)) return fmt::format("delete: warn: {} is a status the delete takes", status);
    const YAML::Node w = kv.second;
    if (!w.IsMap() || !w["summary"] || !w["summary"].IsScalar() || w["summary"].Scalar().empty()) {
      return fmt::format("delete: warn: {}: name the warning's summary", status);
    }
    if (auto key = UnknownKey(w, {"summary", "detail"})) {
      return fmt::format("delete: warn: {}: unknown key {:?}", status, *key);
    }
    Api::DeleteWarning got{.status = status, .summary = w["summary"].Scalar(), .detail = std::nullopt};
    // Without a detail the field stays empty and is printed as std::nullopt.
    if (const YAML::Node detail = w["detail"]) {
      auto expression = DetailExpression(detail.Scalar(), r);
      if (!expression) return fmt::format("delete: warn: {}: detail: a {{part}} names no string attribute", status);
      got.detail = *expression;
    }
    api.delete_warnings.push_back(std::move(got));
  }
  api.includes.push_back("internal/resources/common/read_delete.h");
  if (std::ranges::any_of(api.delete_warnings, ReadsModel)) {
    api.includes.push_back("internal/velmoraclient/idempotency.h");
  }
  return std::nullopt;
}

std::string WarningLines(const Api& api) {
  if (api.delete_warnings.empty()) return "";
  const bool uses_model = std::ranges::any_of(api.delete_warnings, ReadsModel);
  std::string o;
  o += "  // The statuses the delete warns on instead of failing.\n";
  o += fmt::format("  static std::optional<common::deleteWarning> Warns({}const Model& m, int status) {{\n",
                   uses_model ? "" : "[[maybe_unused]] ");
  for (const auto& w : api.delete_warnings) {
    o += fmt::format("    if (status == {}) return common::deleteWarning{{{}, {}}};\n", w.status, CppString(w.summary),
                     w.detail ? *w.detail : "std::nullopt");
  }
  o += "    return std::nullopt;\n";
  o += "  }\n";
  return o;
}

}  // namespace tfgen
