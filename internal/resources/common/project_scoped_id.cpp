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

bool ImportProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view detail) {
  auto parts = SplitProjectScoped(req.id);
  if (!parts) {
    resp.diagnostics.AddError(std::string(summary), std::string(detail));
    return false;
  }
  const auto attr = [](const char* name) { return tf::tftypes::AttributePath().WithAttributeName(name); };
  resp.diagnostics.Append(resp.state.SetAttribute(attr("project_id"), tf::types::StringValue::Known(parts->first)));
  resp.diagnostics.Append(resp.state.SetAttribute(attr("id"), tf::types::StringValue::Known(parts->second)));
  return true;
}

void ImportWholeID(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                   std::initializer_list<std::string_view> attributes) {
  for (const std::string_view name : attributes) {
    resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(std::string(name)),
                                                    tf::types::StringValue::Known(req.id)));
  }
}

void ImportSlashedParts(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                        std::initializer_list<std::string_view> parts, std::string_view summary,
                        std::string_view detail) {
  std::vector<std::string> texts;
  for (std::size_t at = 0;;) {
    const std::size_t slash = req.id.find('/', at);
    texts.push_back(req.id.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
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

}  // namespace common
