/*
 * Checks how security group rules travel between the model's set and the API's list, and when two
 * rules count as the same one. Rule builds the set elements, and Sent puts a set through
 * ReplaceBody to show the list a request would hold. The other direction feeds a hand-built API
 * list to Sync and reads the model it fills. The last test needs no model: it hands pairs of rules
 * in wire form to sameRule.
 */
#include <gtest/gtest.h>

#include "codegen/generated/resource_network_security_group_rules_api.h"
#include "internal/resources/network/security_group_rules.h"

namespace network {
namespace {

namespace types = tf::types;
namespace rules = resource_network_security_group_rules;
using sgRulesModel = rules::NetworkSecurityGroupRulesModel;
using rules::RulesValue;
using types::Int64Value;
using types::StringValue;

// Ports and description are taken as framework values, so a case can leave one unset with a
// default-constructed value or give a known 0 or empty string, which the tests tell apart. The
// source type is fixed to "cidr" for all rules built here.
types::AnyValue Rule(std::string direction, std::string protocol, Int64Value from, Int64Value to, std::string source,
                     StringValue description) {
  return rules::NewRulesValueMust(RulesValue::AttributeTypes(), {{"direction", StringValue::Known(direction)},
                                                                 {"protocol", StringValue::Known(protocol)},
                                                                 {"from_port", from},
                                                                 {"to_port", to},
                                                                 {"source_type", StringValue::Known("cidr")},
                                                                 {"source", StringValue::Known(source)},
                                                                 {"description", description}});
}

// Only Rules is set on the fresh model, so the returned list depends on the set alone. Conversion
// errors go to the caller's diagnostics.
gen::List<gen::SecurityGroupRule> Sent(types::SetValue set, tf::diag::Diagnostics& diags) {
  sgRulesModel m;
  m.Rules = std::move(set);
  return rules::ReplaceBody(m, diags).Rules;
}

TEST(SecurityGroupRules, ConvertToTheAPIWithoutDefaults) {
  // The first rule has a known empty description and the icmp rule has none, nor any ports. The
  // first must arrive as a present empty string, the second as absent members.
  const types::SetValue set = types::SetValue::Must(
      rules::RulesType(),
      {Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue::Known("")),
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue::Known("ssh")),
       Rule("egress", "icmp", Int64Value(), Int64Value(), "0.0.0.0/0", StringValue())});
  tf::diag::Diagnostics diags;
  auto rules = Sent(set, diags);
  ASSERT_EQ(rules.size(), 3u);  // two rules differing in their description are two
  // The rules are found by protocol and counted, not indexed, so the test does not depend on the
  // order in which a set is written out.
  int icmp = 0, empty_descriptions = 0;
  for (const auto& r : rules) {
    EXPECT_FALSE(r.Id.has_value());
    if (r.Protocol.Value() == "icmp") {
      ++icmp;
      EXPECT_FALSE(r.FromPort.has_value());
      EXPECT_FALSE(r.ToPort.has_value());
      EXPECT_FALSE(r.Description.has_value());
      EXPECT_EQ(r.Source.Value, "0.0.0.0/0");
    }
    // An absent description does not equal an optional holding "", so of the three rules only the
    // first adds 1 here.
    empty_descriptions += r.Description == std::optional<std::string>("") ? 1 : 0;
  }
  EXPECT_EQ(icmp, 1);
  EXPECT_EQ(empty_descriptions, 1);

  // Both lists below have no elements, so only IsNull tells a request that clears the rules from
  // one that carries no value for them.
  auto none = Sent(types::SetValue::Must(rules::RulesType(), {}), diags);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.IsNull());  // written as []
  auto unknown = Sent(types::SetValue::Unknown(rules::RulesType()), diags);
  EXPECT_TRUE(unknown.IsNull());  // written as null
  // The same diagnostics went through all three conversions, so this one check covers them.
  EXPECT_FALSE(diags.HasError());
}

TEST(SecurityGroupRules, ConvertFromTheAPIDroppingIds) {
  gen::SecurityGroupRule r;
  // The id is filled in to show that an answer carrying one is still read without error, though
  // the model's rule has no attribute for it.
  r.Id = "sgr-1";
  r.Direction = gen::SecurityGroupRuleDirection("ingress");
  r.Protocol = gen::SecurityGroupRuleProtocol("tcp");
  r.FromPort = 443;
  r.ToPort = 443;
  r.Source = {.Type = gen::SecurityGroupRuleSourceType("security-group"), .Value = "sg-2"};
  tf::diag::Diagnostics diags;
  sgRulesModel m;
  rules::Sync(m, gen::SecurityGroupRuleList{.Rules = {r}}, diags);
  ASSERT_FALSE(diags.HasError());
  // The size must be asserted before the first element is dereferenced below.
  ASSERT_EQ(m.Rules.Elements().size(), 1u);
  const RulesValue& rule = *m.Rules.Elements()[0].As<RulesValue>();
  EXPECT_FALSE(RulesValue::AttributeTypes().contains("id"));
  EXPECT_EQ(rule.SourceType, StringValue::Known("security-group"));
  EXPECT_EQ(rule.FromPort, Int64Value::Known(443));
  // The description was never set on the API rule, so it must read as null and not as an empty
  // string.
  EXPECT_TRUE(rule.Description.IsNull());
  // An empty answer has to become a known set without elements; types::Known tells that from a
  // null or unknown set.
  sgRulesModel empty;
  rules::Sync(empty, gen::SecurityGroupRuleList{.Rules = gen::List<gen::SecurityGroupRule>::Empty()}, diags);
  EXPECT_TRUE(types::Known(empty.Rules));
  EXPECT_TRUE(empty.Rules.Elements().empty());
}

// A rule in the platform's form is the configured one; anything else the
// platform holds differently is not.
TEST(SecurityGroupRules, ThePlatformsFormOfARuleIsTheSameRule) {
  const Int64Value none;
  // sameRule works on wire values, so the framework values made by Rule are converted before the
  // comparison.
  const auto wire = [](const types::AnyValue& v) { return *v.ToTerraformValue(); };
  // `held` is the rule as configured or stored, `answered` the form the platform gives back, and
  // `same` the expected verdict.
  struct Case {
    const char* name;
    types::AnyValue held, answered;
    bool same;
  };
  const Case cases[] = {
      {"all without ports", Rule("egress", "all", none, none, "0.0.0.0/0", StringValue()),
       Rule("egress", "all", Int64Value::Known(0), Int64Value::Known(65535), "0.0.0.0/0", StringValue()), true},
      {"icmp without ports, the 0 left out", Rule("ingress", "icmp", none, none, "10.0.0.0/8", StringValue()),
       Rule("ingress", "icmp", none, Int64Value::Known(65535), "10.0.0.0/8", StringValue()), true},
      {"tcp without ports is no range",
       Rule("ingress", "tcp", none, none, "10.0.0.0/8", StringValue()),
       Rule("ingress", "tcp", Int64Value::Known(0), Int64Value::Known(65535), "10.0.0.0/8", StringValue()), false},
      {"icmp of a part of the range", Rule("ingress", "icmp", none, none, "10.0.0.0/8", StringValue()),
       Rule("ingress", "icmp", Int64Value::Known(0), Int64Value::Known(8), "10.0.0.0/8", StringValue()), false},
      {"a port 0 left out",
       Rule("ingress", "udp", Int64Value::Known(0), Int64Value::Known(53), "10.0.0.0/8", StringValue()),
       Rule("ingress", "udp", none, Int64Value::Known(53), "10.0.0.0/8", StringValue()), true},
      {"host bits cleared",
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.1.2.3/8", StringValue()),
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue()), true},
      {"another network",
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.1.2.3/8", StringValue()),
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "11.0.0.0/8", StringValue()), false},
      {"an empty description left out",
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue::Known("")),
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue()), true},
      {"another port",
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue()),
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(23), "10.0.0.0/8", StringValue()), false},
      {"another direction", Rule("egress", "all", none, none, "0.0.0.0/0", StringValue()),
       Rule("ingress", "all", Int64Value::Known(0), Int64Value::Known(65535), "0.0.0.0/0", StringValue()), false},
  };
  // The held rule goes first and the answered one second; the name tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(sameRule(wire(c.held), wire(c.answered)), c.same) << c.name;
}

}  // namespace
}  // namespace network
