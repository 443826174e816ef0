// Project scope of resources and their import identifiers.
//
// Most platform objects live in a project. Fill settles a resource's
// `project_id` from the provider's default project when the resource leaves
// it unset; ImportComposite turns "project/id" (or a longer composite, or
// the identifier alone when there is a default project) into state
// attributes; SplitImportID is the parsing step under it.
#ifndef VELMORA_INTERNAL_PROJECTSCOPE_PROJECTSCOPE_H_
#define VELMORA_INTERNAL_PROJECTSCOPE_PROJECTSCOPE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/tftypes/value.h"

namespace projectscope {

inline constexpr const char* kMissingProjectSummary = "Missing project";
inline constexpr const char* kMissingProjectDetail =
    "This resource has no `project_id` and the provider has no default project. Either set `project_id` on the "
    "resource, or scope the whole configuration by setting `project` on the provider block (or VELMORA_PROJECT, "
    "or `project_id` in the active profile).";

// Leaves a known, non-empty value alone; otherwise (null, unknown or "")
// makes it the known default project, or, with no default, adds the
// "Missing project" error at `project_id` and leaves the value as it was.
// A null `value` does nothing.
void Fill(tf::tftypes::Value* value, std::string_view default_project, tf::diag::Diagnostics& diags);

// The same for the framework's typed string value and anything shaped like it.
template <typename V>
  requires requires(const V& v) {
    { v.IsNull() } -> std::convertible_to<bool>;
    { v.IsUnknown() } -> std::convertible_to<bool>;
    { v.ValueString() } -> std::convertible_to<std::string>;
    { V::Known(std::string()) } -> std::convertible_to<V>;
  }
void Fill(V* value, std::string_view default_project, tf::diag::Diagnostics& diags);

// The identifier, trimmed as a whole, split at every "/"; with exactly `n`
// pieces and a default project, the default goes in front. Succeeds with
// n + 1 non-empty pieces, the project first.
std::optional<std::vector<std::string>> SplitImportID(std::string_view id, std::string_view default_project,
                                                      std::size_t n);

// Sets `project_id` and then each of `names`, in order, from the pieces of
// the import identifier; on a bad identifier adds the "Import" error and
// sets nothing.
void ImportComposite(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project,
                     const std::vector<std::string>& names);

// ---- implementation ----

void AddMissingProject(tf::diag::Diagnostics& diags);

template <typename V>
  requires requires(const V& v) {
    { v.IsNull() } -> std::convertible_to<bool>;
    { v.IsUnknown() } -> std::convertible_to<bool>;
    { v.ValueString() } -> std::convertible_to<std::string>;
    { V::Known(std::string()) } -> std::convertible_to<V>;
  }
void Fill(V* value, std::string_view default_project, tf::diag::Diagnostics& diags) {
  if (value == nullptr) return;
  if (!value->IsNull() && !value->IsUnknown() && !std::string(value->ValueString()).empty()) return;
  if (!default_project.empty()) {
    *value = V::Known(std::string(default_project));
    return;
  }
  AddMissingProject(diags);
}

}  // namespace projectscope

#endif  // VELMORA_INTERNAL_PROJECTSCOPE_PROJECTSCOPE_H_
