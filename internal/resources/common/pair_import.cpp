/*
 * Turns the identifier given to an import into string attributes of the imported state. ImportPair
 * takes the plain colon form through PairFromImportID and splitOnce, while ImportPairAs does its
 * own cutting as a PairImport directs and may first take a project off the front. Both finish
 * their checks before the first SetImported call, so a refused identifier adds an error and sets
 * no attribute.
 */
#include "internal/resources/common/pair_import.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "internal/resources/common/project_scoped_id.h"

namespace common {
namespace {

// A project's identifier: "p-" and lowercase letters, digits and hyphens.
bool IsProjectID(std::string_view s) {
  // The size test refuses a bare "p-", for which all_of would run over an empty range and return
  // true.
  if (!s.starts_with("p-") || s.size() == 2) return false;
  return std::all_of(s.begin() + 2, s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

std::vector<std::string> splitOnce(std::string_view id) {
  const auto colon = id.find(':');
  if (colon == std::string_view::npos) return {std::string(id)};
  return {std::string(id.substr(0, colon)), std::string(id.substr(colon + 1))};
}

bool PairFromImportID(const std::string& id, std::string_view expected, std::string& first, std::string& second,
                      tf::diag::Diagnostics& diags) {
  std::vector<std::string> parts = splitOnce(id);
  if (parts.size() == 2 && !parts[0].empty() && !parts[1].empty()) {
    // The outputs are written only here, so on failure the caller's strings keep what they held.
    first = std::move(parts[0]);
    second = std::move(parts[1]);
    return true;
  }
  diags.AddError("Invalid import ID", std::string(expected) + id);
  return false;
}

void ImportPair(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                std::string_view first, std::string_view second, std::string_view expected) {
  std::string a, b;
  if (!PairFromImportID(req.id, expected, a, b, resp.diagnostics)) return;
  SetImported(resp, first, std::move(a));
  SetImported(resp, second, std::move(b));
}

void ImportPairAs(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                  const PairImport& form, std::string_view default_project) {
  std::string_view id = req.id;
  // A project's identifier in front of the two parts names the object's
  // own project.
  if (!form.project.empty()) {
    // Two separators are needed before a project is taken off: with ':', "p-1:a:b" gives project
    // "p-1" and leaves "a:b", while "p-1:a" stays a plain pair with "p-1" as its first part.
    // "x:a:b" is no project form either, and its second part becomes "a:b".
    const auto first = id.find(form.separator);
    if (first != std::string_view::npos && id.find(form.separator, first + 1) != std::string_view::npos &&
        IsProjectID(id.substr(0, first))) {
      default_project = id.substr(0, first);
      id = id.substr(first + 1);
    }
  }
  const auto cut = id.find(form.separator);
  // This also catches a part left empty behind a project: "p-1::b" has become ":b" by now. The
  // error still shows the identifier as it was typed, from req.id.
  if (cut == std::string_view::npos || cut == 0 || cut + 1 == id.size()) {
    resp.diagnostics.AddError(std::string(form.summary), std::string(form.expected) +
                                                             (form.bare     ? std::string()
                                                              : form.quoted ? base::Quote(req.id)
                                                                            : req.id));
    return;
  }
  if (!form.project.empty() && default_project.empty()) {
    resp.diagnostics.AddError(std::string(form.summary), std::string(form.no_project));
    return;
  }
  std::vector<std::pair<std::string_view, std::string_view>> values = {{form.first, id.substr(0, cut)},
                                                                        {form.second, id.substr(cut + 1)}};
  // Any project is already cut off here, so "p-1:a:b" sets "a:b".
  if (form.sets_id) values.emplace_back("id", id);
  if (!form.project.empty()) values.emplace_back(form.project, default_project);
  for (const auto& [name, value] : values) SetImported(resp, name, std::string(value));
}

}  // namespace common
