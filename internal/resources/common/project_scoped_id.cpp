/*
 * Turns the identifier given to an import into attributes of the resource's state, or into an
 * error diagnostic. The functions that can refuse an identifier check its shape before the first
 * write, so a refusal leaves the state as it was. Once the shape is accepted, string values go
 * through SetImported, which reports a failed write by appending to the response's diagnostics. A
 * true result therefore means that the identifier had the right form, not that each attribute was
 * stored.
 */
#include "internal/resources/common/project_scoped_id.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/attribute_path.h"

namespace common {

// Returns nothing: a write that fails shows only in `resp.diagnostics`, so a caller that must stop
// after a failure has to look there, as ImportSlashedParts does.
void SetImported(tf::resource::ImportStateResponse& resp, std::string_view name, std::string value) {
  resp.diagnostics.Append(
      resp.state.SetAttribute(Attr(std::string(name)), tf::types::StringValue::Known(std::move(value))));
}

std::optional<std::pair<std::string, std::string>> SplitProjectScoped(std::string_view id) {
  const auto slash = id.find('/');
  // The last test catches a slash at the end: "p-1/" has its slash at 3 and a size of 4. White
  // space is not trimmed here, so " p-1/x" keeps the space in its project.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == id.size()) return std::nullopt;
  return std::pair{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))};
}

bool ImportProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view detail) {
  auto parts = SplitProjectScoped(req.id);
  if (!parts) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail));
    return false;
  }
  SetImported(resp, "project_id", parts->first);
  SetImported(resp, "id", parts->second);
  return true;
}

bool ImportProjectPrefixed(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                           std::string_view summary, std::string_view detail, std::string_view prefix) {
  auto parts = SplitProjectScoped(req.id);
  // `parts` must be tested before it is dereferenced. The dash belongs to the comparison: with the
  // prefix "bv", the objects "bv" and "bvx-1" are refused and "bv-abc" passes.
  if (!parts || !parts->second.starts_with(std::string(prefix) + "-")) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail) + base::Quote(req.id));
    return false;
  }
  SetImported(resp, "project_id", parts->first);
  SetImported(resp, "id", parts->second);
  return true;
}

std::optional<ProjectAndObject> SplitProjectOrDefault(std::string_view import_id, std::string_view default_project) {
  const std::string_view id = base::TrimSpace(import_id);
  ProjectAndObject out;
  // A slash, even a leading one, rules out the default project: "/bkt-1" gives an empty project
  // and is refused below.
  if (const auto slash = id.find('/'); slash != std::string_view::npos) {
    out.project = std::string(id.substr(0, slash));
    out.id = std::string(id.substr(slash + 1));
  } else {
    out.project = std::string(default_project);
    out.id = std::string(id);
  }
  // Checks both branches at once: an empty default project fails here as well, and "p-a/b/c" fails
  // because its object is "b/c".
  if (out.project.empty() || out.id.empty() || out.id.find('/') != std::string::npos) return std::nullopt;
  return out;
}

void ImportProjectOrDefault(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                            std::string_view default_project, std::string_view id_attribute,
                            std::string_view summary, std::string_view detail,
                            std::initializer_list<std::string_view> provider_only) {
  auto split = SplitProjectOrDefault(req.id, default_project);
  if (!split) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail) + base::Quote(req.id));
    return;
  }
  SetImported(resp, "project_id", split->project);
  SetImported(resp, id_attribute, split->id);
  // Runs even if a write above failed, so the errors add up in the response.
  for (const std::string_view flag : provider_only) {
    resp.diagnostics.Append(resp.state.SetAttribute(Attr(std::string(flag)), tf::types::BoolValue::Known(false)));
  }
}

void ImportWholeID(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                   std::initializer_list<std::string_view> attributes) {
  for (const std::string_view name : attributes) SetImported(resp, name, req.id);
}

void ImportWholeKey(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                    std::initializer_list<std::string_view> attributes, std::string_view summary,
                    std::string_view detail) {
  if (req.id.empty()) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail));
    return;
  }
  ImportWholeID(req, resp, attributes);
}

void ImportWholeKeyOrAlone(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                           std::initializer_list<std::string_view> attributes, std::string_view summary,
                           std::string_view detail, std::string_view alone) {
  // An empty identifier goes to ImportWholeKey to be refused, even if `alone` is empty too. The
  // size test keeps `*attributes.begin()` below from reading an empty list. The comparison is
  // exact, so " install" counts as an ordinary key.
  if (req.id.empty() || req.id != alone || attributes.size() == 0) {
    ImportWholeKey(req, resp, attributes, summary, detail);
    return;
  }
  ImportWholeID(req, resp, {*attributes.begin()});
}

void ImportSlashedParts(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                        std::initializer_list<std::string_view> parts, std::string_view summary,
                        std::string_view detail) {
  const std::vector<std::string> texts = base::Split(req.id, "/");
  // Equal counts are what keep `texts[i++]` within range below.
  if (texts.size() != parts.size()) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail));
    return;
  }
  std::size_t i = 0;
  for (const std::string_view name : parts) {
    SetImported(resp, name, texts[i++]);
    // Attributes written before the failing one stay in the state.
    if (resp.diagnostics.HasError()) return;
  }
}

void ImportSingleton(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view id, const std::string& summary,
                     std::string_view what) {
  if (base::TrimSpace(req.id) != id) {
    resp.diagnostics.AddError(summary, std::string(what) + " with the id " + base::Quote(id) + ", got " +
                                           base::Quote(req.id));
    return;
  }
  // Passes on the fixed `id` instead of `req.id`, so white space typed around it does not reach
  // the state.
  tf::resource::ImportStatePassthroughID(ctx, Attr("id"), {.id = std::string(id)}, resp);
}

bool ImportSplit(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                 std::initializer_list<std::string_view> names, std::string_view summary) {
  const std::vector<std::string> parts = base::Split(req.id, "/");
  if (parts.size() != names.size()) {
    std::string form;
    // An empty `form` marks the first name, which gets no slash: the names "a" and "b" give
    // "<a>/<b>".
    for (std::string_view name : names) form += (form.empty() ? "<" : "/<") + std::string(name) + ">";
    resp.diagnostics.AddError(std::string(summary), "import ID must be " + form);
    return false;
  }
  auto part = parts.begin();
  for (std::string_view name : names) SetImported(resp, name, *part++);
  // Written last, so the whole identifier would win if `names` also held "id".
  SetImported(resp, "id", req.id);
  return true;
}

}  // namespace common
