// velmora_dns_resolver_rule: forwarding of one domain of a VPC, and all
// below it, to named resolvers. The resource is the generated unit
// (resource_dns_resolver_rule::NewResource); these are its hooks and what
// they are made of, declared for tests too.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_RESOLVER_RULE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_RESOLVER_RULE_H_

#include <chrono>
#include <string>
#include <string_view>

#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_dns_resolver_rule.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace dns {

using resource_dns_resolver_rule::DnsResolverRuleModel;

inline constexpr std::chrono::seconds kResolverRuleCreateRetry{2};
inline constexpr std::chrono::seconds kResolverRuleCreateWait{60};

// The platform's form of one forward_to entry: trimmed; "@53" dropped from
// the address; a TLS name after "#" lower-cased and without one final dot.
// The address keeps its case ("10.0.0.9#Resolver." -> "10.0.0.9#resolver").
std::string canonicalTarget(std::string_view target);

// forward_to's plan modifier: a configuration whose entries have the
// canonical forms of the stored ones, in any order, plans the stored list,
// so that a spelling or an order of the same targets (an import stores the
// platform's) replaces nothing.
tf::planmodifier::ModifierPtr targetsKeepStoredSpelling();

// domain's plan modifier: the stored name while the configuration names it
// but for letter case and the final dot, so that neither replaces the rule.
tf::planmodifier::ModifierPtr domainKeepsStoredName();

// Copies the platform's rule into `model`. domain keeps the model's text
// while the platform's is the same name but for letter case and the final
// dot; forward_to keeps the model's entries while the platform's are their
// canonical forms, in any order (the platform answers them in its own);
// blocked_targets is never null. project_id is
// not touched. The frame's copy after a read and a write.
void syncResolverRule(const base::Context& ctx, DnsResolverRuleModel& model, const gen::ResolverRule& rule,
                      tf::diag::Diagnostics& diags);

// The create: the generated body under the client's random key, asked
// again while the platform answers 404 (the VPC not yet known to the
// resolver) every kResolverRuleCreateRetry until kResolverRuleCreateWait
// after the first attempt; each attempt carries a new key, as such an
// answer made nothing. The frame's Create.
common::CreatedObject<gen::ResolverRule> createResolverRule(const common::frameTools& t, const base::Context& ctx,
                                                            DnsResolverRuleModel& m, tf::diag::Diagnostics& diags);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_RESOLVER_RULE_H_
