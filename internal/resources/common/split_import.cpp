/*
 * Writes an import ID's parts to the state, checking their count before the first write. The
 * return value speaks only of the split: what SetAttribute reports goes into the diagnostics and
 * does not change it.
 */
#include "internal/resources/common/split_import.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "framework/tftypes/path.h"
#include "framework/types/primitive.h"

namespace common {

bool ImportSplit(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                 std::initializer_list<std::string_view> names, std::string_view summary) {
  const std::vector<std::string> parts = base::Split(req.id, "/");
  if (parts.size() != names.size()) {
    std::string form;
    // An empty `form` marks the first name, so names "a" and "b" build "<a>" and then "<a>/<b>".
    for (std::string_view name : names) form += (form.empty() ? "<" : "/<") + std::string(name) + ">";
    resp.diagnostics.AddError(std::string(summary), "import ID must be " + form);
    return false;
  }
  const auto set = [&](std::string_view name, const std::string& value) {
    resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(std::string(name)),
                                                    tf::types::StringValue::Known(value)));
  };
  // The count check above gives each name a part, so this iterator needs no end test.
  auto part = parts.begin();
  for (std::string_view name : names) set(name, *part++);
  set("id", req.id);
  return true;
}

}  // namespace common
