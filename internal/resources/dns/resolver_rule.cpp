// velmora_dns_resolver_rule: the hooks of its generated unit.
#include "internal/resources/dns/resolver_rule.h"

#include "codegen/generated/resource_dns_resolver_rule_api.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/resources/dns/values.h"

namespace dns {

tf::schema::Schema resolverRuleSchema(const base::Context& ctx) {
  auto schema = resource_dns_resolver_rule::DnsResolverRuleResourceSchema(ctx);
  common::PlanFirst(schema, "domain", trailingDotPlanModifier(true));
  common::PlanFirst(schema, "forward_to", targetsKeepStoredSpelling());
  return schema;
}

gen::CreateResolverRuleRequest resolverRuleCreateBody(const DnsResolverRuleModel& m, tf::diag::Diagnostics& diags) {
  gen::CreateResolverRuleRequest body = resource_dns_resolver_rule::CreateBody(m, diags);
  body.Domain = withTrailingDot(m.Domain.ValueString());
  return body;
}

}  // namespace dns
