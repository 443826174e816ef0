#include "internal/resources/network/network_interface.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "codegen/generated/resource_network_interface_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace types = tf::types;

namespace {

// A known list of strings; null, unknown or a list that does not convert:
// absent.
std::optional<gen::List<std::string>> OptionalStrings(const types::ListValue& list) {
  if (!types::Known(list)) return std::nullopt;
  gen::List<std::string> out = gen::List<std::string>::Empty();
  for (const auto& e : list.Elements()) {
    const auto* s = e.As<types::StringValue>();
    if (s == nullptr || !types::Known(*s)) return std::nullopt;
    out.push_back(s->ValueString());
  }
  return out;
}

// The fingerprint text of a list of strings: "" when unset, else a JSON
// array, so that no member can pass for a separator.
std::string StringsFingerprint(const types::ListValue& list) {
  auto strings = OptionalStrings(list);
  if (!strings) return "";
  return nlohmann::json(static_cast<const std::vector<std::string>&>(*strings)).dump();
}

}  // namespace

void syncNICState(const base::Context&, NetworkInterfaceModel& m, const gen::NetworkInterface& nic,
                  tf::diag::Diagnostics& diags) {
  resource_network_interface::Sync(m, nic, diags);
  common::NullIfUnknown(m.ThroughputMbps);
}

common::IdempotencyInputs nicUpdateIdempotency(const NetworkInterfaceModel& m) {
  using velmoraclient::StringOrEmpty;
  return {
      .scope = "velmora_network_interface/update/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint(
          {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), StringsFingerprint(m.SecurityGroupIds),
           velmoraclient::BoolToStr(m.SourceDestCheck), common::TagsFingerprint(m.Tags)}),
  };
}

}  // namespace network
