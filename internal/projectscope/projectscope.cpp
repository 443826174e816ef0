/*
 * Settles which project an object belongs to, for a configured value and for an import identifier.
 * In both the default project is only a fallback, and a project given explicitly wins.
 * ImportComposite leaves all checks of the identifier to SplitImportID, so state is written only
 * once the pieces are complete.
 */
#include "internal/projectscope/projectscope.h"

#include <fmt/format.h>

#include "base/text.h"
#include "internal/textutil/unicode.h"

namespace projectscope {

void AddMissingProject(tf::diag::Diagnostics& diags) {
  diags.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName("project_id"), kMissingProjectSummary,
                          kMissingProjectDetail);
}

void Fill(tf::tftypes::Value* value, std::string_view default_project, tf::diag::Diagnostics& diags) {
  if (value == nullptr) return;
  // The null and unknown tests come first, so AsString is reached only for a known value.
  if (!value->IsNull() && !value->IsUnknown() && !value->AsString().empty()) return;
  if (!default_project.empty()) {
    *value = tf::tftypes::Value::String(std::string(default_project));
    return;
  }
  AddMissingProject(diags);
}

std::optional<std::vector<std::string>> SplitImportID(std::string_view id, std::string_view default_project,
                                                      std::size_t n) {
  std::vector<std::string> parts = base::Split(textutil::TrimUnicodeSpace(id), "/");
  // With n = 1 and default p-def, vpc-1 is one piece and becomes p-def, vpc-1, while p-1/vpc-1
  // already has two and keeps its own project.
  if (parts.size() == n && !default_project.empty()) parts.insert(parts.begin(), std::string(default_project));
  if (parts.size() != n + 1) return std::nullopt;
  for (const auto& p : parts) {
    if (p.empty()) return std::nullopt;
  }
  return parts;
}

void ImportComposite(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project,
                     const std::vector<std::string>& names) {
  auto parts = SplitImportID(req.id, default_project, names.size());
  if (!parts) {
    std::string angle;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) angle += "/";
      angle += "<" + names[i] + ">";
    }
    // The shorter form is offered only with a default project, since SplitImportID refuses it
    // otherwise.
    const char* hint =
        default_project.empty() ? "" : " (or without the project part, which the provider's `project` supplies)";
    resp.diagnostics.AddError("Import",
                              fmt::format("expected `<project_id>/{}`{}, got {}", angle, hint, base::Quote(req.id)));
    return;
  }
  const tf::tftypes::AttributePath root;
  resp.diagnostics.Append(
      resp.state.SetAttribute(root.WithAttributeName("project_id"), tf::tftypes::Value::String((*parts)[0])));
  // Piece 0 is the project, hence i + 1; a successful split has names.size() + 1 pieces, which
  // keeps the index in range.
  for (std::size_t i = 0; i < names.size(); ++i) {
    resp.diagnostics.Append(
        resp.state.SetAttribute(root.WithAttributeName(names[i]), tf::tftypes::Value::String((*parts)[i + 1])));
  }
}

}  // namespace projectscope
