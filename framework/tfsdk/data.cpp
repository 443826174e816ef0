/*
 * Reads and writes single values inside a schema-typed value tree, and converts private state
 * between stored bytes and an in-memory map. A path write builds a new tree and replaces raw_ only
 * on success, so a failed write leaves the old value. FromBytes and ToBytes mirror each other:
 * entries are Base64 strings in the stored JSON object and decoded text in the map.
 */
#include "framework/tfsdk/data.h"

#include <nlohmann/json.hpp>

#include "base/crypto.h"

namespace tf::tfsdk {

base::Result<tftypes::Value> Data::GetAttribute(const tftypes::AttributePath& path) const {
  return tftypes::WalkPath(raw_, path);
}

diag::Diagnostics Data::SetAttribute(const tftypes::AttributePath& path, tftypes::Value value) {
  diag::Diagnostics diags;
  tftypes::Value root = raw_;
  // A null or unknown root has nothing to descend into, so the write starts from an empty object.
  // This also lets attributes be set again after RemoveResource.
  if (root.IsNull() || !root.IsKnown()) {
    root = tftypes::Value::Object(schema_->GetType(), {});
  }
  auto updated = tftypes::SetAtPath(root, path, std::move(value));
  if (!updated) {
    diags.AddAttributeError(path, "Value Conversion Error",
                            "An unexpected error was encountered trying to set the value. This "
                            "is always an error in the provider. Please report the following to "
                            "the provider developer:\n\n" +
                                updated.error().Text());
    return diags;
  }
  raw_ = std::move(*updated);
  return diags;
}

void State::RemoveResource() { raw_ = tftypes::Value::Null(schema_->GetType()); }

PrivateState PrivateState::FromBytes(std::string_view bytes, diag::Diagnostics& diags) {
  PrivateState p;
  if (bytes.empty()) return p;
  // With exceptions off, malformed input yields a discarded value, for which is_object() is false.
  auto doc = nlohmann::json::parse(bytes, nullptr, false);
  bool ok = doc.is_object();
  if (ok) {
    for (auto& [key, v] : doc.items()) {
      if (!v.is_string()) {
        ok = false;
        break;
      }
      auto decoded = base::Base64Decode(v.get<std::string>());
      if (!decoded) {
        ok = false;
        break;
      }
      p.entries_[key] = *decoded;
    }
  }
  // One bad entry drops them all, including those decoded before it.
  if (!ok) {
    p.entries_.clear();
    diags.AddWarning("Invalid Private State",
                     "The stored private state of this resource could not be read and was "
                     "discarded.");
  }
  return p;
}

std::string PrivateState::ToBytes() const {
  if (entries_.empty()) return "";
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : entries_) doc[k] = base::Base64Encode(v);
  return doc.dump();
}

std::optional<std::string> PrivateState::GetKey(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

diag::Diagnostics PrivateState::SetKey(const std::string& key, std::string json) {
  diag::Diagnostics diags;
  if (json.empty()) {
    entries_.erase(key);
    return diags;
  }
  // Rejected JSON leaves an existing entry for the key unchanged.
  if (!nlohmann::json::accept(json)) {
    diags.AddError("Invalid Private State Value",
                   "The private state value for key " + key + " is not valid JSON.");
    return diags;
  }
  entries_[key] = std::move(json);
  return diags;
}

}  // namespace tf::tfsdk
