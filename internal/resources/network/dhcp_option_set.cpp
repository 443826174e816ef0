/*
 * Builds the create request of a DHCP option set: the generated body comes first, then its two
 * server lists are set again from the model by way of stringListValue, so that a list without
 * usable elements is left out.
 */
#include "internal/resources/network/dhcp_option_set.h"

#include <optional>
#include <utility>

#include "codegen/generated/resource_network_dhcp_option_set_api.h"

namespace network {

namespace types = tf::types;

namespace {

// The test is on the filtered strings, so a list holding nothing but nulls is left out just like
// an empty one.
std::optional<gen::List<std::string>> NonEmptyList(const types::ListValue& list) {
  std::vector<std::string> strings = stringListValue(list);
  if (strings.empty()) return std::nullopt;
  return gen::List<std::string>(std::move(strings));
}

}  // namespace

std::vector<std::string> stringListValue(const types::ListValue& list) {
  std::vector<std::string> out;
  if (!types::Known(list)) return out;
  for (const types::AnyValue& element : list.Elements()) {
    const auto* s = element.As<types::StringValue>();
    if (s == nullptr || s->IsNull()) continue;
    out.push_back(s->ValueString());
  }
  return out;
}

gen::CreateDhcpOptionSetRequest dhcpCreateBody(const dhcpOptionSetModel& m) {
  // The generated body moves texts alone, which add no diagnostics.
  tf::diag::Diagnostics texts;
  gen::CreateDhcpOptionSetRequest body = resource_network_dhcp_option_set::CreateBody(m, texts);
  // Has to come after CreateBody, whose result would otherwise overwrite these lists.
  body.DomainNameServers = NonEmptyList(m.DomainNameServers);
  body.NtpServers = NonEmptyList(m.NtpServers);
  return body;
}

gen::CreateDhcpOptionSetRequest dhcpCreateBodyOf(const dhcpOptionSetModel& m, tf::diag::Diagnostics&) {
  return dhcpCreateBody(m);
}

}  // namespace network
