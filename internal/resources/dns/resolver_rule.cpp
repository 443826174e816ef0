/*
 * Decides when two spellings of a resolver rule mean the same rule, and creates rules on a
 * platform that may at first answer 404. canonicalTarget is the shared measure for targets: the
 * plan modifier compares configured with stored ones through it, and syncResolverRule compares the
 * model's with the answer's. The two must agree, or a spelling kept in the state by one would be
 * planned as a change by the other. Domains are compared as dotted names on both paths, without
 * regard to case.
 */
#include "internal/resources/dns/resolver_rule.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text.h"
#include "codegen/generated/resource_dns_resolver_rule_api.h"
#include "internal/resources/common/dns_names_plan.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/repeated_create.h"
#include "internal/resources/common/same_members.h"
#include "internal/textutil/casefold.h"

namespace dns {

namespace types = tf::types;

namespace {

// The canonical forms of `targets`, sorted: two lists of targets the
// platform holds as the same, in whatever order it answers them, have the
// same ones.
std::vector<std::string> canonicalMembers(const std::vector<std::string>& targets) {
  std::vector<std::string> out;
  out.reserve(targets.size());
  for (const auto& t : targets) out.push_back(canonicalTarget(t));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

tf::planmodifier::ModifierPtr targetsKeepStoredSpelling() {
  return common::keepStoredWhen(
      "Targets that are the stored ones in another spelling (the default port, the TLS name's case or final "
      "dot) or in another order plan no change.",
      [](const tf::tftypes::Value& configured, const tf::tftypes::Value& stored) {
        // Unknown values cannot be compared yet, and equal ones need no replacement. The null
        // checks come before AsString, as a null element has no text to read.
        return configured.IsWhollyKnown() && stored.IsWhollyKnown() && configured != stored &&
               common::MatchesOneForOne(configured, stored, [](const auto& want, const auto& have) {
                 return !want.IsNull() && !have.IsNull() &&
                        canonicalTarget(want.AsString()) == canonicalTarget(have.AsString());
               });
      });
}

tf::planmodifier::ModifierPtr domainKeepsStoredName() { return common::keepNameWithFinalDot(/*ignore_case=*/true); }

std::string canonicalTarget(std::string_view target) {
  const std::string_view t = base::TrimSpace(target);
  const auto hash = t.find('#');
  std::string address(t.substr(0, hash));
  // The suffix is tested with its "@", so "@5353" stays. Only the part before the first "#" is
  // looked at; without a "#" that is the whole text.
  if (address.size() >= 3 && address.ends_with("@53")) address.resize(address.size() - 3);
  if (hash == std::string_view::npos) return address;
  std::string name = textutil::FoldCase(t.substr(hash + 1));
  if (name.ends_with('.')) name.pop_back();
  return address + "#" + name;
}

void syncResolverRule(const base::Context&, DnsResolverRuleModel& m, const gen::ResolverRule& rule,
                      tf::diag::Diagnostics& diags) {
  resource_dns_resolver_rule::Sync(m, rule, diags);
  const std::string held = types::Known(m.Domain) ? m.Domain.ValueString() : std::string();
  // The user's spelling stays while it names the same domain.
  if (!(types::Known(m.Domain) && common::sameDottedName(held, rule.Domain, true))) {
    m.Domain = types::StringValue::Known(rule.Domain);
  }
  std::vector<std::string> entries;
  if (types::Known(m.ForwardTo)) diags.Append(m.ForwardTo.ElementsAs(entries));
  // The platform answers each target in its canonical form, and in an order
  // of its own.
  std::vector<std::string> answered(rule.ForwardTo.begin(), rule.ForwardTo.end());
  std::sort(answered.begin(), answered.end());
  if (entries.size() != answered.size() || canonicalMembers(entries) != answered) {
    // Takes the answer in the platform's own order, not the copy sorted for the comparison.
    m.ForwardTo = common::StringList(rule.ForwardTo);
  }
}

common::CreatedObject<gen::ResolverRule> createResolverRule(const common::frameTools& t, const base::Context& ctx,
                                                            DnsResolverRuleModel& m, tf::diag::Diagnostics& diags) {
  // The body is built once, before the first attempt, so an error in the model ends the create
  // with no request sent.
  const gen::CreateResolverRuleRequest body = resource_dns_resolver_rule::CreateBody(m, diags);
  if (diags.HasError()) return {};
  return common::CreateUnderKey(
      t.client, t.logger, {.noun = "DNS resolver rule", .keyed = common::KeyChoice::kClientRandom},
      common::RepeatedWhile(ctx, t.clock, 404, kResolverRuleCreateRetry, kResolverRuleCreateWait,
                            [&](const gen::RequestEditorFn& editor) {
                              return t.client.dns->CreateResolverRuleWithResponse(ctx, m.ProjectId.ValueString(),
                                                                                  body, {editor});
                            }),
      &gen::CreateResolverRuleResponse::JSON201, common::kAsAnswered);
}

}  // namespace dns
