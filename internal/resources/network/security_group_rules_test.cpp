#include "internal/resources/network/security_group_rules.h"

#include <gtest/gtest.h>


namespace network {
namespace {

namespace types = tf::types;
using types::Int64Value;
using types::StringValue;

types::AnyValue Rule(std::string direction, std::string protocol, Int64Value from, Int64Value to, std::string source,
                     StringValue description) {
  return types::ObjectValue::Must(ruleObjectType().AttributeTypes(),
                                  {{"direction", StringValue::Known(direction)},
                                   {"protocol", StringValue::Known(protocol)},
                                   {"from_port", from},
                                   {"to_port", to},
                                   {"source_type", StringValue::Known("cidr")},
                                   {"source", StringValue::Known(source)},
                                   {"description", description}});
}

TEST(SecurityGroupRules, ConvertToTheAPIWithoutDefaults) {
  const types::SetValue set = types::SetValue::Must(
      ruleObjectType(),
      {Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue::Known("")),
       Rule("ingress", "tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.0/8", StringValue::Known("ssh")),
       Rule("egress", "icmp", Int64Value(), Int64Value(), "0.0.0.0/0", StringValue())});
  tf::diag::Diagnostics diags;
  auto rules = rulesTFToAPI(set, diags);
  ASSERT_TRUE(rules);
  ASSERT_EQ(rules->size(), 3u);  // two rules differing in their description are two
  int icmp = 0, empty_descriptions = 0;
  for (const auto& r : *rules) {
    EXPECT_FALSE(r.Id.has_value());
    if (r.Protocol.Value() == "icmp") {
      ++icmp;
      EXPECT_FALSE(r.FromPort.has_value());
      EXPECT_FALSE(r.ToPort.has_value());
      EXPECT_FALSE(r.Description.has_value());
      EXPECT_EQ(r.Source.Value, "0.0.0.0/0");
    }
    empty_descriptions += r.Description == std::optional<std::string>("") ? 1 : 0;
  }
  EXPECT_EQ(icmp, 1);
  EXPECT_EQ(empty_descriptions, 1);

  auto none = rulesTFToAPI(types::SetValue::Must(ruleObjectType(), {}), diags);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(none->IsNull());  // written as []
  auto unknown = rulesTFToAPI(types::SetValue::Unknown(ruleObjectType()), diags);
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(unknown->IsNull());  // written as null
  EXPECT_FALSE(diags.HasError());
}

TEST(SecurityGroupRules, ConvertFromTheAPIDroppingIds) {
  gen::SecurityGroupRule r;
  r.Id = "sgr-1";
  r.Direction = gen::SecurityGroupRuleDirection("ingress");
  r.Protocol = gen::SecurityGroupRuleProtocol("tcp");
  r.FromPort = 443;
  r.ToPort = 443;
  r.Source = {.Type = gen::SecurityGroupRuleSourceType("security-group"), .Value = "sg-2"};
  tf::diag::Diagnostics diags;
  types::SetValue set = rulesAPIToTF({r}, diags);
  ASSERT_FALSE(diags.HasError());
  ASSERT_EQ(set.Elements().size(), 1u);
  const auto& attrs = set.Elements()[0].As<types::ObjectValue>()->Attributes();
  EXPECT_FALSE(attrs.contains("id"));
  EXPECT_EQ(stringFromAttrs(attrs, "source_type"), "security-group");
  EXPECT_EQ(int64FromAttrs(attrs, "from_port"), std::optional<std::int64_t>(443));
  EXPECT_EQ(stringFromAttrsOptional(attrs, "description"), std::nullopt);
  EXPECT_EQ(stringFromAttrs(attrs, "missing"), "");
  EXPECT_EQ(int64FromAttrs(attrs, "source"), std::nullopt);  // another value type counts as unset
  types::SetValue empty = rulesAPIToTF({}, diags);
  EXPECT_TRUE(types::Known(empty));
  EXPECT_TRUE(empty.Elements().empty());
}

}  // namespace
}  // namespace network
