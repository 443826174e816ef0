/*
 * Tests of framework values and the tag conversions of the database resources; common's helpers
 * convert, while setTags itself decides when the map is null.
 */
#include "internal/resources/db/util.h"

namespace db {

namespace types = tf::types;

bool isTrue(const types::BoolValue& v) { return !v.IsNull() && !v.IsUnknown() && v.ValueBool(); }
bool knownList(const types::ListValue& v) { return !v.IsUnknown(); }

std::optional<gen::Tags> mapStrings(const base::Context&, const types::MapValue& v, tf::diag::Diagnostics& diags) {
  return common::TagsFromModel(v, diags);
}

void setTags(const base::Context&, types::MapValue& target, const std::optional<gen::Tags>& tags,
             tf::diag::Diagnostics& diags) {
  // Once the platform reports at least one tag, the target's earlier state no longer matters and
  // the tags are written below.
  if ((!tags || tags->empty()) && (target.IsNull() || target.IsUnknown())) {
    target = types::MapValue::Null(types::StringType());
    return;
  }
  target = common::TagsToModel(tags.value_or(gen::Tags::Empty()), diags);
}

}  // namespace db
