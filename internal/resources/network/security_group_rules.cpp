/*
 * Decides when a configured rule and the platform's version of it mean the same, so that
 * differences of form don't show up as changes. sameRule judges one pair, and rulesKeepStoredForm
 * applies it across whole sets while planning. After a write, syncWrittenRules compares only the
 * number of rules.
 */
#include "internal/resources/network/security_group_rules.h"

#include <optional>
#include <string>
#include <utility>

#include "codegen/generated/resource_network_security_group_rules_api.h"
#include "internal/resources/common/same_members.h"
#include "internal/validators/validators.h"

namespace network {

using tf::tftypes::Value;

namespace {

constexpr std::int64_t kLastPort = 65535;

// Null and unknown both become nullopt, while an empty string stays distinct; the description
// check in sameRule depends on that.
std::optional<std::string> TextOf(const Value& object, std::string_view name) {
  const Value v = object.Attribute(name);
  if (v.IsNull() || !v.IsKnown()) return std::nullopt;
  return v.AsString();
}

std::optional<std::int64_t> PortOf(const Value& object, std::string_view name) {
  const Value v = object.Attribute(name);
  if (v.IsNull() || !v.IsKnown()) return std::nullopt;
  return v.AsNumber().ToInt64();
}

// The arguments are not interchangeable: a held 0 matches a missing answer, but a missing held
// port does not match an answered 0 in the first test.
bool SamePorts(const Value& held, const Value& answered, const std::string& protocol) {
  const auto held_from = PortOf(held, "from_port"), held_to = PortOf(held, "to_port");
  const auto got_from = PortOf(answered, "from_port"), got_to = PortOf(answered, "to_port");
  // A port of 0 the platform leaves out is the same port.
  const auto same = [](const std::optional<std::int64_t>& h, const std::optional<std::int64_t>& g) {
    return h == g || (h == 0 && !g);
  };
  // Held 0 to 65535 against an answer with only to_port 65535 passes here. A tcp rule without
  // ports fails both tests when the answer is 0 to 65535.
  if (same(held_from, got_from) && same(held_to, got_to)) return true;
  // An icmp or all rule without ports covers every port, as the platform
  // writes it.
  return (protocol == "icmp" || protocol == "all") && !held_from && !held_to && got_from.value_or(0) == 0 &&
         got_to == kLastPort;
}

}  // namespace

bool sameRule(const Value& held, const Value& answered) {
  for (std::string_view name : {"direction", "protocol", "source_type"}) {
    if (TextOf(held, name) != TextOf(answered, name)) return false;
  }
  const auto held_text = TextOf(held, "description"), got_text = TextOf(answered, "description");
  if (held_text != got_text && !(held_text == "" && !got_text)) return false;
  if (!SamePorts(held, answered, TextOf(held, "protocol").value_or(""))) return false;
  const auto held_source = TextOf(held, "source"), got_source = TextOf(answered, "source");
  if (held_source == got_source) return true;
  if (TextOf(held, "source_type") != "cidr" || !held_source || !got_source) return false;
  return ::validators::CIDRNetwork(*held_source) == got_source;
}

tf::planmodifier::ModifierPtr rulesKeepStoredForm() {
  return common::keepStoredWhen(
      "A rule the security group holds in the platform's form (every port of an icmp or all rule, the network "
      "of a source block) is the configured rule: no change.",
      [](const Value& configured, const Value& stored) {
        // The stored rule is the answered one, the configured rule held.
        return configured.IsWhollyKnown() && stored.IsWhollyKnown() && configured != stored &&
               common::MatchesOneForOne(configured, stored, [](const Value& rule, const Value& kept) {
                 // The configured rule must go in as held, because sameRule is one-directional.
                 return kept == rule || sameRule(rule, kept);
               });
      });
}

void syncWrittenRules(resource_network_security_group_rules::NetworkSecurityGroupRulesModel& m,
                      const gen::SecurityGroupRuleList& answered, tf::diag::Diagnostics& diags) {
  // Kept apart from diags so that errors reported earlier don't stop this copy. On a conversion
  // error the model is left untouched, Id included.
  tf::diag::Diagnostics converted;
  auto stored = m;
  resource_network_security_group_rules::Sync(stored, answered, converted);
  diags.Append(converted);
  if (converted.HasError()) return;
  // Terraform expects known planned values to come back unchanged from an apply, so the platform's
  // rewritten rules are not stored when the counts agree.
  if (!tf::types::Known(m.Rules) || m.Rules.Elements().size() != answered.Rules.size()) {
    m.Rules = std::move(stored.Rules);
  }
  m.Id = m.SecurityGroupId;
}

}  // namespace network
