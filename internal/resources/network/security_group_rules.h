// velmora_network_security_group_rules (codegen/network_security_group_rules.yaml
// gives its schema, model, body and state copy): Create and Update PUT the
// planned set, Delete PUTs an empty list, Read takes the group's list.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_

#include <memory>

#include "codegen/generated/resource_network_security_group_rules.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"

namespace network {

using sgRulesModel = resource_network_security_group_rules::NetworkSecurityGroupRulesModel;

std::unique_ptr<tf::resource::Resource> NewSecurityGroupRulesResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_
