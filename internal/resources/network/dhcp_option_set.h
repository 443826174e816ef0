// velmora_network_dhcp_option_set: an immutable set of DHCP options (search
// domain, name servers, NTP servers). Every input replaces it; Update is
// refused; Create does not wait; Delete waits until the set answers 404;
// ImportState takes "<project_id>/<id>" (or "<id>"). Read takes the
// options from the platform, so that an imported set matches its
// configuration.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTION_SET_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTION_SET_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_network_dhcp_option_set.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using dhcpOptionSetModel = resource_network_dhcp_option_set::NetworkDhcpOptionSetModel;

// The strings of a list value in order: none for a null or unknown list;
// null elements are skipped.
std::vector<std::string> stringListValue(const tf::types::ListValue& list);

// The create's body: `name` when known, `domainName` when not null (""
// included), each server list only with at least one element; never tags.
gen::CreateDhcpOptionSetRequest dhcpCreateBody(const dhcpOptionSetModel& model);

// Copies the set's name and options into `model`. An option the platform
// has none of (absent, "" or an empty list) keeps the model's null or empty
// form; any other value held for it becomes null.
void dhcpAPIToModel(const gen::DhcpOptionSet& set, dhcpOptionSetModel& model);

std::unique_ptr<tf::resource::Resource> NewDhcpOptionSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                        const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTION_SET_H_
