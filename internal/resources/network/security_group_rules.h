// velmora_network_security_group_rules' steps of its own; the resource is the
// generated unit of codegen/network_security_group_rules.yaml
// (resource_network_security_group_rules::NewResource), whose create and
// update are one write of the whole set. None keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_network_security_group_rules.h"
#include "framework/diag/diagnostics.h"

namespace network {

using sgRulesModel = resource_network_security_group_rules::NetworkSecurityGroupRulesModel;

// The copy of the PUT's answer of Create and Update. After a 200 that holds
// as many rules as planned, the planned set is stored: the platform may
// write a rule in its own form (a normalised block, the full port range of an
// `all` rule), and the next Read shows its list.
void syncPutSGRules(sgRulesModel& model, const gen::SecurityGroupRuleList& list, tf::diag::Diagnostics& diags);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_
