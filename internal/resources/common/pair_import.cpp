#include "internal/resources/common/pair_import.h"

#include <utility>

#include "framework/tftypes/path.h"
#include "framework/types/primitive.h"

namespace common {

std::vector<std::string> splitOnce(std::string_view id) {
  const auto colon = id.find(':');
  if (colon == std::string_view::npos) return {std::string(id)};
  return {std::string(id.substr(0, colon)), std::string(id.substr(colon + 1))};
}

bool splitPair(std::string_view id, std::string& first, std::string& second) {
  std::vector<std::string> parts = splitOnce(id);
  if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) return false;
  first = std::move(parts[0]);
  second = std::move(parts[1]);
  return true;
}

bool PairFromImportID(const std::string& id, std::string_view expected, std::string& first, std::string& second,
                      tf::diag::Diagnostics& diags) {
  if (splitPair(id, first, second)) return true;
  diags.AddError("Invalid import ID", std::string(expected) + id);
  return false;
}

void ImportPair(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                std::string_view first, std::string_view second, std::string_view expected) {
  std::string a, b;
  if (!PairFromImportID(req.id, expected, a, b, resp.diagnostics)) return;
  const auto attr = [](std::string_view name) {
    return tf::tftypes::AttributePath().WithAttributeName(std::string(name));
  };
  resp.diagnostics.Append(resp.state.SetAttribute(attr(first), tf::types::StringValue::Known(a)));
  resp.diagnostics.Append(resp.state.SetAttribute(attr(second), tf::types::StringValue::Known(b)));
}

}  // namespace common
