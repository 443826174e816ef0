#include "internal/resources/common/project_scoped_id.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "framework/tftypes/path.h"
#include "framework/types/primitive.h"

namespace common {

std::optional<std::pair<std::string, std::string>> SplitProjectScoped(std::string_view id) {
  const auto slash = id.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == id.size()) return std::nullopt;
  return std::pair{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))};
}

namespace {

void SetProjectAndID(tf::resource::ImportStateResponse& resp, const std::pair<std::string, std::string>& parts) {
  const auto attr = [](const char* name) { return tf::tftypes::AttributePath().WithAttributeName(name); };
  resp.diagnostics.Append(resp.state.SetAttribute(attr("project_id"), tf::types::StringValue::Known(parts.first)));
  resp.diagnostics.Append(resp.state.SetAttribute(attr("id"), tf::types::StringValue::Known(parts.second)));
}

}  // namespace

bool ImportProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view detail) {
  auto parts = SplitProjectScoped(req.id);
  if (!parts) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail));
    return false;
  }
  SetProjectAndID(resp, *parts);
  return true;
}

bool ImportProjectPrefixed(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                           std::string_view summary, std::string_view detail, std::string_view prefix) {
  auto parts = SplitProjectScoped(req.id);
  if (!parts || !parts->second.starts_with(std::string(prefix) + "-")) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail) + base::Quote(req.id));
    return false;
  }
  SetProjectAndID(resp, *parts);
  return true;
}

std::optional<ProjectAndObject> SplitProjectOrDefault(std::string_view import_id, std::string_view default_project) {
  const std::string_view id = base::TrimSpace(import_id);
  ProjectAndObject out;
  if (const auto slash = id.find('/'); slash != std::string_view::npos) {
    out.project = std::string(id.substr(0, slash));
    out.id = std::string(id.substr(slash + 1));
  } else {
    out.project = std::string(default_project);
    out.id = std::string(id);
  }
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
  const auto attr = [](std::string_view name) {
    return tf::tftypes::AttributePath().WithAttributeName(std::string(name));
  };
  resp.diagnostics.Append(resp.state.SetAttribute(attr("project_id"), tf::types::StringValue::Known(split->project)));
  resp.diagnostics.Append(resp.state.SetAttribute(attr(id_attribute), tf::types::StringValue::Known(split->id)));
  for (const std::string_view flag : provider_only) {
    resp.diagnostics.Append(resp.state.SetAttribute(attr(flag), tf::types::BoolValue::Known(false)));
  }
}

void ImportWholeID(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                   std::initializer_list<std::string_view> attributes) {
  for (const std::string_view name : attributes) {
    resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(std::string(name)),
                                                    tf::types::StringValue::Known(req.id)));
  }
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
  if (texts.size() != parts.size()) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail));
    return;
  }
  std::size_t i = 0;
  for (const std::string_view name : parts) {
    resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(std::string(name)),
                                                    tf::types::StringValue::Known(texts[i++])));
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
  tf::resource::ImportStatePassthroughID(ctx, tf::tftypes::AttributePath().WithAttributeName("id"),
                                         {.id = std::string(id)}, resp);
}

bool ImportSplit(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                 std::initializer_list<std::string_view> names, std::string_view summary) {
  const std::vector<std::string> parts = base::Split(req.id, "/");
  if (parts.size() != names.size()) {
    std::string form;
    for (std::string_view name : names) form += (form.empty() ? "<" : "/<") + std::string(name) + ">";
    resp.diagnostics.AddError(std::string(summary), "import ID must be " + form);
    return false;
  }
  const auto set = [&](std::string_view name, const std::string& value) {
    resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(std::string(name)),
                                                    tf::types::StringValue::Known(value)));
  };
  auto part = parts.begin();
  for (std::string_view name : names) set(name, *part++);
  set("id", req.id);
  return true;
}

}  // namespace common
