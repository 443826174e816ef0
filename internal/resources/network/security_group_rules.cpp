#include "internal/resources/network/security_group_rules.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_security_group_rules_api.h"
#include "internal/resources/common/answers.h"

namespace network {

namespace types = tf::types;
namespace rules = resource_network_security_group_rules;

void syncSGRules(sgRulesModel& m, const gen::SecurityGroupRuleList& list, tf::diag::Diagnostics& diags) {
  rules::Sync(m, list, diags);
  m.Id = m.SecurityGroupId;
}

bool putSGRules(const common::frameTools& t, const base::Context& ctx, sgRulesModel& m, const std::string& summary,
                tf::diag::Diagnostics& diags) {
  const gen::SecurityGroupRuleList body = rules::ReplaceBody(m, diags);
  if (diags.HasError()) return false;
  auto answer = t.client.network->ReplaceSecurityGroupRulesWithResponse(ctx, m.ProjectId.ValueString(),
                                                                        m.SecurityGroupId.ValueString(), body);
  const auto* got = common::Record(t.client, answer, summary, diags);
  if (!got) return false;
  tf::diag::Diagnostics converted;
  sgRulesModel stored = m;
  rules::Sync(stored, *got, converted);
  diags.Append(converted);
  if (converted.HasError()) return false;
  const bool same_count = types::Known(m.Rules) && m.Rules.Elements().size() == got->Rules.size();
  if (!same_count) m.Rules = std::move(stored.Rules);
  m.Id = m.SecurityGroupId;
  return true;
}

}  // namespace network
