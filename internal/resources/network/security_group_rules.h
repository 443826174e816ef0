// The hooks of velmora_network_security_group_rules, a generated unit: the
// platform writes some rules in a form of its own, which means the same as
// the configured rule and plans no change; a read shows the platform's form.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_

#include "api/gen/network.models.gen.h"
#include "codegen/generated/resource_network_security_group_rules.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "framework/tftypes/value.h"

namespace network {

// True when the rule the platform answers (an element of `rules`) is the
// held one in the platform's form: the same direction, protocol and source
// type; the same ports, or none held for an `icmp` or `all` rule and the
// whole range (0 to 65535, the 0 perhaps left out) answered, or a held 0
// left out; the same source, or for a `cidr` one the held block's network;
// the same description, or a held "" left out.
bool sameRule(const tf::tftypes::Value& held, const tf::tftypes::Value& answered);

// The plan modifier of `rules`: a configured set whose every rule the
// stored set holds in the platform's form, one for one (sameRule), plans the
// stored set, so that an import plans no change.
tf::planmodifier::ModifierPtr rulesKeepStoredForm();

// The copy of a write's answer (the frame's SyncWritten): the planned rules
// stand while the answer holds as many, else the answer's; the rest of the
// state stays as planned.
void syncWrittenRules(resource_network_security_group_rules::NetworkSecurityGroupRulesModel& model,
                      const gen::SecurityGroupRuleList& answered, tf::diag::Diagnostics& diags);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_RULES_H_
