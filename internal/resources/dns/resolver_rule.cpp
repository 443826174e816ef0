// velmora_dns_resolver_rule: the schema hook of its generated unit.
#include "internal/resources/dns/resolver_rule.h"

#include "internal/resources/common/replacement.h"

namespace dns {

tf::schema::Schema resolverRuleSchema(const base::Context& ctx) {
  auto schema = resource_dns_resolver_rule::DnsResolverRuleResourceSchema(ctx);
  common::PlanFirst(schema, "forward_to", targetsKeepStoredSpelling());
  return schema;
}

}  // namespace dns
