#include "internal/resources/network/security_group_rules.h"

#include <utility>

#include "codegen/generated/resource_network_security_group_rules_api.h"

namespace network {

namespace types = tf::types;
namespace rules = resource_network_security_group_rules;

void syncPutSGRules(sgRulesModel& m, const gen::SecurityGroupRuleList& list, tf::diag::Diagnostics& diags) {
  tf::diag::Diagnostics converted;
  sgRulesModel stored = m;
  rules::Sync(stored, list, converted);
  diags.Append(converted);
  if (converted.HasError()) return;
  const bool same_count = types::Known(m.Rules) && m.Rules.Elements().size() == list.Rules.size();
  if (!same_count) m.Rules = std::move(stored.Rules);
  m.Id = m.SecurityGroupId;
}

}  // namespace network
