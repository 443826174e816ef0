#include "internal/resources/asg/frame.h"

#include "internal/resources/common/canonical_json.h"
#include "internal/resources/common/kept_values.h"

namespace asg {

namespace types = tf::types;

bool jsonAgrees(std::string_view configured, const gen::JSONValue::Object& api) {
  auto doc = gen::ParseJSON(configured);
  if (!doc) return false;
  if (doc->IsNull()) return true;
  if (!doc->IsObject()) return false;
  static const gen::JSONValue kNull;
  for (const auto& [key, value] : doc->AsObject()) {
    auto it = api.find(key);
    const gen::JSONValue& theirs = it == api.end() ? kNull : it->second;
    if (!common::SameJSONValueAtDoublePrecision(value, theirs)) return false;
  }
  return true;
}

types::StringValue documentAfterRead(const types::StringValue& held, const std::optional<gen::JSONValue>& answer) {
  const gen::JSONValue got = answer.value_or(gen::JSONValue());
  if (types::Known(held)) {
    auto mine = gen::ParseJSON(held.ValueString());
    if (mine) {
      if (got.IsObject() && (mine->IsObject() || mine->IsNull())) {
        if (jsonAgrees(held.ValueString(), got.AsObject())) return held;
      } else if (common::SameJSONValueAtDoublePrecision(*mine, got)) {
        return held;
      }
    }
  }
  if (!answer || answer->IsNull()) return types::StringValue::Null();
  return types::StringValue::Known(common::CanonicalJSON(*answer));
}

std::optional<gen::List<std::string>> listStrings(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  if (!types::Known(list)) return std::nullopt;
  std::vector<std::string> items;
  auto got = list.ElementsAs(items);
  diags.Append(got);
  if (got.HasError()) return std::nullopt;
  // Built from the vector, so that an empty list is sent as [] and not as
  // a list never given.
  return gen::List<std::string>(std::move(items));
}

bool memberLive(std::string_view s) {
  return s == "Pending" || s == "Standby" || s == "InService" || s == "Pending:Wait" || s == "Pending:Proceed";
}

}  // namespace asg
