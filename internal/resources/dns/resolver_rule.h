// velmora_dns_resolver_rule: forwarding of one domain of a VPC, and all
// below it, to named resolvers. Create repeats a 404 (the VPC not yet known
// to the resolver) every `retry` until `wait` after the first attempt, each
// attempt under a new random key; every argument replaces the rule; Read and
// Delete name the VPC in the query; ImportState takes
// "<project_id>/<vpc_id>/<id>" (or "<vpc_id>/<id>" with a default project).
// The steps below are declared for tests.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_RESOLVER_RULE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_RESOLVER_RULE_H_

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_dns_resolver_rule.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace dns {

using resource_dns_resolver_rule::DnsResolverRuleModel;

inline constexpr std::chrono::seconds kResolverRuleCreateRetry{2};
inline constexpr std::chrono::seconds kResolverRuleCreateWait{60};

// The platform's form of one forward_to entry: trimmed; "@53" dropped from
// the address; a TLS name after "#" lower-cased and without one final dot.
// The address keeps its case ("10.0.0.9#Resolver." -> "10.0.0.9#resolver").
std::string canonicalTarget(std::string_view target);

// forward_to's plan modifier: a configuration whose entries have, in order,
// the canonical forms of the stored ones plans the stored list, so that a
// spelling of the same targets (an import stores the platform's) replaces
// nothing.
tf::planmodifier::ModifierPtr targetsKeepStoredSpelling();

// Copies the platform's rule into `model`. domain keeps the model's text
// while the platform's is the same name but for letter case and the final
// dot; forward_to keeps the model's entries while the platform's are their
// canonical forms, in order; blocked_targets is never null. project_id is
// not touched.
tf::diag::Diagnostics syncResolverRuleState(const base::Context& ctx, DnsResolverRuleModel& model,
                                            const gen::ResolverRule& rule);

// A configured velmora_dns_resolver_rule pausing on `clock`; for tests.
std::unique_ptr<tf::resource::Resource> NewDNSResolverRuleResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock,
    std::chrono::nanoseconds retry = kResolverRuleCreateRetry, std::chrono::nanoseconds wait = kResolverRuleCreateWait);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_RESOLVER_RULE_H_
