/*
 * Splits an import identifier, parses its last part as an integer and only then writes the state,
 * so that a refused identifier leaves the state as it was.
 */
#include "internal/resources/common/integer_import.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "base/text.h"
#include "framework/types/primitive.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/project_scoped_id.h"

namespace common {

void ImportProjectAndInteger(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                             std::string_view default_project, std::string_view summary, std::string_view form,
                             std::initializer_list<const char*> between) {
  // The count is of the parts after the project: the names in `between` and the id.
  auto parts = projectscope::SplitImportID(req.id, default_project, 1 + between.size());
  if (!parts) {
    resp.diagnostics.AddError(std::string(summary), "expected " + std::string(form) + ", got " + base::Quote(req.id));
    return;
  }
  const std::string& text = parts->back();
  std::int64_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Parsing stops at the first character that is no digit, so "7x" yields 7 without an error code
  // and only the end check refuses it. "x7" and a number beyond int64 fail by the code.
  if (ec != std::errc() || end != text.data() + text.size()) {
    resp.diagnostics.AddError(std::string(summary), "id must be an integer");
    return;
  }
  SetImported(resp, "project_id", (*parts)[0]);
  // Index 0 is the project, already written.
  std::size_t at = 1;
  for (const char* name : between) SetImported(resp, name, (*parts)[at++]);
  resp.diagnostics.Append(resp.state.SetAttribute(Attr("id"), tf::types::Int64Value::Known(id)));
}

}  // namespace common
