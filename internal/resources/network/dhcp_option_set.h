// What velmora_network_dhcp_option_set (codegen/network_dhcp_option_set.yaml)
// does beyond its generated steps: the server lists of its body. (Its state
// copy keeps an option's form of none by the description's read rules, and
// its created copy takes the id and name alone.)
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTION_SET_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTION_SET_H_

#include <string>
#include <vector>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_network_dhcp_option_set.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"

namespace network {

using dhcpOptionSetModel = resource_network_dhcp_option_set::NetworkDhcpOptionSetModel;

// The strings of a list value in order: none for a null or unknown list;
// null elements are skipped.
std::vector<std::string> stringListValue(const tf::types::ListValue& list);

// The create's body: `name` when known, `domainName` when not null (""
// included), each server list only with at least one element; never tags.
gen::CreateDhcpOptionSetRequest dhcpCreateBody(const dhcpOptionSetModel& model);

// The same in the form the frame calls it.
gen::CreateDhcpOptionSetRequest dhcpCreateBodyOf(const dhcpOptionSetModel& model, tf::diag::Diagnostics& diags);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTION_SET_H_
