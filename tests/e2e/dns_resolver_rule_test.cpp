// velmora_dns_resolver_rule under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// The domain is quoted by the template, but `targets` goes between the brackets as it is and must
// bring its own quotes and commas. An empty `targets` gives an empty list.
std::string Rule(std::string_view domain, std::string_view targets) {
  return fmt::format(R"(resource "velmora_dns_resolver_rule" "corp" {{
  vpc_id     = "vpc-e2e"
  domain     = "{}"
  forward_to = [{}]
}}
)",
                     domain, targets);
}

// Both targets differ from their canonical form: the first spells out port 53, the second has a
// capital letter and a final dot.
constexpr std::string_view kTargets = R"("10.0.0.2@53", "10.0.0.9#Resolver.")";

std::string RulePath(std::int64_t id) { return fmt::format("/v1/projects/{}/dns/resolver-rules/{}", kProject, id); }

class DNSResolverRuleE2E : public VelmoraTest {};

TEST_F(DNSResolverRuleE2E, TheUsersSpellingStaysThroughRetriesImportAndReplacement) {
  // The VPC is not known to the resolver at first; the platform answers the
  // domain in upper case and the targets in their canonical form.
  auto set = fake().Control("POST", "dns/settings",
                            {{"ruleCreatesNotFound", 1}, {"domainCase", "upper"}, {"nextId", INT64_MAX}});
  // These settings must be in place before the apply, as they shape how the fake answers the
  // rule's create.
  ASSERT_TRUE(set && set->status == 200);
  Configure(Rule("Corp.Example", kTargets));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_dns_resolver_rule.corp");
  // INT64_MAX is 9223372036854775807, far above 2^53, where a double stops holding every integer
  // exactly. The id has to stay an integer through the answer, the state and the import.
  EXPECT_EQ(created["id"], INT64_MAX);
  EXPECT_EQ(created["domain"], "Corp.Example");
  EXPECT_EQ(created["forward_to"], nlohmann::json({"10.0.0.2@53", "10.0.0.9#Resolver."}));
  EXPECT_EQ(created["blocked_targets"], nlohmann::json::array());
  auto stored = fake().Object(RulePath(INT64_MAX));
  ASSERT_TRUE(stored && stored->has_value());
  // The state keeps "Corp.Example" while the platform holds this form, so the provider must not
  // copy the answer's spelling over the user's.
  EXPECT_EQ((**stored)["domain"], "CORP.EXAMPLE.");
  // Port 53 is dropped from the first target; the second loses its capital and its final dot.
  EXPECT_EQ((**stored)["forwardTo"], nlohmann::json({"10.0.0.2", "10.0.0.9#resolver"}));

  // Only the case and the final dot differ from the domain in the state, so this is the same
  // domain and no replacement.
  Configure(Rule("corp.example.", kTargets));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(StateRemove("velmora_dns_resolver_rule.corp")) << LastOutput();
  // The import id is project, VPC and rule id, in that order.
  ASSERT_TRUE(Import("velmora_dns_resolver_rule.corp", fmt::format("{}/vpc-e2e/{}", kProject, INT64_MAX)))
      << LastOutput();
  EXPECT_EQ(State("velmora_dns_resolver_rule.corp")["id"], INT64_MAX);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // No int64 follows INT64_MAX, so the counter is moved before the replacement asks for a new id.
  ASSERT_TRUE(fake().Control("POST", "dns/settings", {{"nextId", 1000}}));
  // Port 5353 is not the default and the second target is gone, so this is a real change, unlike
  // the respelling above.
  Configure(Rule("corp.example.", R"("10.0.0.2@5353")"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_dns_resolver_rule.corp");
  EXPECT_EQ(replaced["forward_to"], nlohmann::json({"10.0.0.2@5353"}));
  // The replacement must also have deleted the old rule, not just created a new one.
  auto old = fake().Object(RulePath(INT64_MAX));
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->has_value());

  // Gone behind Terraform's back: planned again.
  ASSERT_TRUE(fake().RemoveObject(RulePath(replaced["id"])));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
  auto rules = fake().Requests("/v1/projects/");
  ASSERT_TRUE(rules);
  // The last project request of the whole test is the one Destroy sent to delete the rule.
  EXPECT_EQ(RequestLine(rules->back()).substr(0, 6), "DELETE");
}

TEST_F(DNSResolverRuleE2E, TargetsAnsweredInAnotherOrderApplyAndImportPlanNothing) {
  // The terse platform answers the targets in its own order (reversed).
  ASSERT_TRUE(fake().SetTerse(true));
  // Port 53 and the capitals in the third target make the canonical forms differ from the
  // configured ones, on top of the reversed order.
  constexpr std::string_view targets = R"("192.168.1.53@53", "192.168.2.53", "192.168.3.53#Dns.Example.")";
  Configure(Rule("corp.example", targets));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto created = State("velmora_dns_resolver_rule.corp");
  // The state must hold the configured order and spelling, not those of the answer.
  EXPECT_EQ(created["forward_to"], nlohmann::json({"192.168.1.53@53", "192.168.2.53", "192.168.3.53#Dns.Example."}));
  const std::int64_t id = created["id"];

  ASSERT_TRUE(StateRemove("velmora_dns_resolver_rule.corp")) << LastOutput();
  ASSERT_TRUE(Import("velmora_dns_resolver_rule.corp", fmt::format("{}/vpc-e2e/{}", kProject, id))) << LastOutput();
  // After the import only the platform's reversed list is known, so the targets have to be
  // compared without regard to order.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another target is still a replacement.
  Configure(Rule("corp.example", R"("192.168.1.53", "192.168.4.53", "192.168.3.53#dns.example")"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
}

TEST_F(DNSResolverRuleE2E, TargetCountsAreCheckedBeforeAnyCall) {
  // Covers both ends of the range: no target and seven targets are refused, six are accepted.
  Configure(Rule("corp.example", ""));
  EXPECT_FALSE(Plan(kPlanHasChanges));
  Configure(Rule("corp.example", R"("1.1.1.1", "1.1.1.2", "1.1.1.3", "1.1.1.4", "1.1.1.5", "1.1.1.6", "1.1.1.7")"));
  EXPECT_FALSE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("forward_to"), std::string::npos) << LastOutput();
  Configure(Rule("corp.example", R"("1.1.1.1", "1.1.1.2", "1.1.1.3", "1.1.1.4", "1.1.1.5", "1.1.1.6")"));
  EXPECT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // Even the accepted plan sends nothing, since there is no rule in the state to refresh.
  auto sent = fake().Requests();
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->empty());
}

}  // namespace
}  // namespace e2e
