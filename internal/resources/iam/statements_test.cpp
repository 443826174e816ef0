#include "internal/resources/iam/statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/gen/json.h"
#include "codegen/generated/resource_iam_custom_policy_api.h"
#include "codegen/generated/resource_iam_custom_role_api.h"
#include "framework/types/primitive.h"

namespace iam {
namespace {

namespace types = tf::types;
using types::AnyValue;
using types::ListValue;
using types::ObjectValue;
using types::StringValue;

using resource_iam_custom_policy::StatementsType;
using customPolicyModel = resource_iam_custom_policy::IamCustomPolicyModel;
using customRoleModel = resource_iam_custom_role::IamCustomRoleModel;

// The statement's types as the custom policy's schema gives them.
types::AttrTypes statementObjectType() { return resource_iam_custom_policy::StatementsValue::AttributeTypes(); }
types::AttrTypes resourcesObjectType() { return resource_iam_custom_policy::ResourcesValue::AttributeTypes(); }
types::AttrTypes principalsObjectType() { return resource_iam_custom_policy::PrincipalsValue::AttributeTypes(); }
types::AttrTypes conditionObjectType() { return resource_iam_custom_policy::ConditionsValue::AttributeTypes(); }
ListValue nullStatements() { return ListValue::Null(StatementsType()); }

ListValue Strings(std::vector<AnyValue> v) { return ListValue::Must(types::StringType(), std::move(v)); }
ListValue NullStrings() { return ListValue::Null(types::StringType()); }
ListValue NullConditions() { return ListValue::Null(types::ObjectType(conditionObjectType())); }

// A planned statement, the generated value the schema reads.
AnyValue Statement(types::AttrValues over) {
  types::AttrValues v = {{"effect", StringValue::Known("permit")},
                         {"actions", NullStrings()},
                         {"not_actions", NullStrings()},
                         {"resources", ObjectValue::Null(resourcesObjectType())},
                         {"principals", ObjectValue::Null(principalsObjectType())},
                         {"conditions", NullConditions()}};
  for (auto& [k, val] : over) v[k] = std::move(val);
  return resource_iam_custom_policy::NewStatementsValueMust(statementObjectType(), std::move(v));
}

ObjectValue Condition(const char* key, const char* op, AnyValue value, ListValue values) {
  return ObjectValue::Must(conditionObjectType(), {{"key", StringValue::Known(key)},
                                                   {"op", StringValue::Known(op)},
                                                   {"value", std::move(value)},
                                                   {"values", std::move(values)}});
}

ListValue StatementList(std::vector<AnyValue> statements) {
  return ListValue::Must(StatementsType(), std::move(statements));
}

// The statements as the request body carries them.
std::string Wire(const std::vector<gen::PolicyStatement>& statements) {
  gen::CustomPolicyUpdateRequest body;
  body.Statements = gen::List<gen::PolicyStatement>(statements);
  auto text = gen::EncodeJSONBody(body);
  EXPECT_TRUE(text) << text.error().Text();
  return text ? *text : "";
}

// The planned statements as the custom policy's generated body sends them.
std::vector<gen::PolicyStatement> Sent(const ListValue& statements, tf::diag::Diagnostics& diags) {
  customPolicyModel model;
  model.Statements = statements;
  return resource_iam_custom_policy::UpdateBody(model, diags).Statements;
}

// The answered statements as the state holds them, through the custom
// policy's generated copy.
ListValue Answered(std::vector<gen::PolicyStatement> statements, tf::diag::Diagnostics& diags) {
  gen::CustomPolicy policy;
  policy.Statements = std::move(statements);
  customPolicyModel model;
  resource_iam_custom_policy::Sync(model, policy, diags);
  return model.Statements;
}

// The members of a held statement.
types::AttrValues Members(const AnyValue& statement) {
  tf::diag::Diagnostics diags;
  const auto* valuable = statement.As<types::ObjectValuable>();
  EXPECT_NE(valuable, nullptr);
  return valuable == nullptr ? types::AttrValues{} : valuable->ToObjectValue(diags).Attributes();
}

TEST(StatementsToAPI, SendsWhatIsSetAndLeavesOutWhatIsNot) {
  struct Case {
    std::string name;
    ListValue plan;
    std::string want;
  };
  const ObjectValue resources = ObjectValue::Must(
      resourcesObjectType(), {{"kind", StringValue::Known("arns")}, {"arns", Strings({StringValue::Known("vrn:a")})}});
  const ObjectValue principal =
      ObjectValue::Must(principalsObjectType(), {{"kind", StringValue::Known("any")}, {"ref", StringValue::Null()}});
  const std::vector<Case> cases = {
      {"null", nullStatements(), R"({"statements":[]})"},
      {"unknown", ListValue::Unknown(StatementsType()), R"({"statements":[]})"},
      {"bare", StatementList({Statement({})}), R"({"statements":[{"effect":"permit"}]})"},
      {"null element between actions",
       StatementList({Statement({{"actions", Strings({StringValue::Known("a:X"), StringValue::Null(),
                                                      StringValue::Known("a:Y")})}})}),
       R"({"statements":[{"actions":["a:X","a:Y"],"effect":"permit"}]})"},
      {"empty lists are sent",
       StatementList({Statement({{"actions", Strings({})}, {"not_actions", Strings({})}})}),
       R"({"statements":[{"actions":[],"effect":"permit","notActions":[]}]})"},
      {"nested objects",
       StatementList({Statement({{"resources", resources}, {"principals", principal}})}),
       R"({"statements":[{"effect":"permit","principals":{"kind":"any"},"resources":{"arns":["vrn:a"],"kind":"arns"}}]})"},
      {"empty conditions are not sent",
       StatementList({Statement({{"conditions", ListValue::Must(types::ObjectType(conditionObjectType()), {})}})}),
       R"({"statements":[{"effect":"permit"}]})"},
      {"all-null conditions are sent empty",
       StatementList({Statement({{"conditions", ListValue::Must(types::ObjectType(conditionObjectType()),
                                                                 {ObjectValue::Null(conditionObjectType())})}})}),
       R"({"statements":[{"conditions":[],"effect":"permit"}]})"},
      {"conditions in order",
       StatementList({Statement(
           {{"conditions",
             ListValue::Must(types::ObjectType(conditionObjectType()),
                             {Condition("resource.tags.env", "eq", StringValue::Known("prod"), NullStrings()),
                              Condition("resource.id", "in", StringValue::Null(), Strings({StringValue::Known("i-1")}))})}}),
                      Statement({{"effect", StringValue::Known("forbid")}})}),
       R"({"statements":[{"conditions":[{"key":"resource.tags.env","op":"eq","value":"prod"},)"
       R"({"key":"resource.id","op":"in","values":["i-1"]}],"effect":"permit"},{"effect":"forbid"}]})"},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    std::vector<gen::PolicyStatement> got = Sent(c.plan, diags);
    EXPECT_FALSE(diags.HasError()) << c.name;
    EXPECT_EQ(Wire(got), c.want) << c.name;
  }
}

TEST(StatementsToAPI, ANonObjectElementIsAnInternalErrorAtItsIndex) {
  ListValue odd = ListValue::Must(types::StringType(), {StringValue::Known("x")});
  tf::diag::Diagnostics diags;
  EXPECT_TRUE(Sent(odd, diags).empty());
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Internal");
  EXPECT_EQ(diags[0].detail, "statement #0 is not an object: basetypes.StringValue");
  EXPECT_EQ(diags[0].path, tf::tftypes::AttributePath().WithAttributeName("statements").WithElementKeyInt(0));
}

TEST(StatementsToTF, AbsentIsNullAndEmptyStaysEmpty) {
  gen::PolicyStatement s;
  s.Effect = gen::PolicyStatementEffect("");
  s.Resources = gen::StatementResources{};
  s.Conditions = gen::List<gen::StatementCondition>::Empty();
  s.Actions = gen::List<std::string>::Empty();
  gen::StatementCondition c;
  c.Key = "k";
  c.Op = gen::StatementConditionOp("eq");
  gen::PolicyStatement t;
  t.Effect = gen::PolicyStatementEffect("forbid");
  t.Conditions = gen::List<gen::StatementCondition>({c});
  tf::diag::Diagnostics diags;
  ListValue got = Answered({s, t}, diags);
  ASSERT_FALSE(diags.HasError());
  ASSERT_EQ(got.Elements().size(), 2u);
  const types::AttrValues first = Members(got.Elements()[0]);
  EXPECT_TRUE(first.at("effect").As<StringValue>()->IsNull() == false);
  EXPECT_EQ(first.at("effect").As<StringValue>()->ValueString(), "");
  EXPECT_TRUE(first.at("not_actions").As<ListValue>()->IsNull());
  EXPECT_TRUE(first.at("actions").As<ListValue>()->Elements().empty());
  EXPECT_FALSE(first.at("actions").As<ListValue>()->IsNull());
  EXPECT_TRUE(first.at("principals").As<ObjectValue>()->IsNull());
  EXPECT_EQ(first.at("resources").As<ObjectValue>()->Attributes().at("kind").As<StringValue>()->ValueString(), "");
  EXPECT_TRUE(first.at("resources").As<ObjectValue>()->Attributes().at("arns").As<ListValue>()->IsNull());
  EXPECT_TRUE(first.at("conditions").As<ListValue>()->IsNull());
  const types::AttrValues second = Members(got.Elements()[1]);
  const auto& cond = second.at("conditions").As<ListValue>()->Elements()[0].As<ObjectValue>()->Attributes();
  EXPECT_TRUE(cond.at("value").As<StringValue>()->IsNull());
  EXPECT_TRUE(cond.at("values").As<ListValue>()->IsNull());
  EXPECT_TRUE(Answered({}, diags).Elements().empty());
  EXPECT_TRUE(Known(Answered({}, diags)));
}

TEST(StatementsKeep, TheConfiguredValueStaysWhereTheEchoSaysTheSame) {
  const ListValue empty_conditions = StatementList(
      {Statement({{"conditions", ListValue::Must(types::ObjectType(conditionObjectType()), {})}})});
  const ListValue null_action = StatementList(
      {Statement({{"actions", Strings({StringValue::Known("a:X"), StringValue::Null()})}})});
  const ListValue other_action =
      StatementList({Statement({{"actions", Strings({StringValue::Known("a:Y")})}})});
  struct Case {
    std::string name;
    ListValue kept;
    ListValue answered;  // what the platform is sent, and echoes
    bool stays;
  };
  const std::vector<Case> cases = {
      {"empty conditions", empty_conditions, empty_conditions, true},
      {"null string element", null_action, null_action, true},
      {"another action", other_action, null_action, false},
      {"null", nullStatements(), null_action, false},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    ListValue echo = Answered(Sent(c.answered, diags), diags);
    ASSERT_FALSE(diags.HasError());
    EXPECT_FALSE(echo.Equal(c.answered)) << c.name << ": the echo differs from what was sent";
    ListValue got = keepEquivalentStatements(c.kept, echo);
    EXPECT_TRUE(got.Equal(c.stays ? c.kept : echo)) << c.name;
  }
}

TEST(StatementsKeep, TheConfiguredOrderStaysWhereThePlatformAnswersItsOwn) {
  auto strings = [](std::vector<const char*> v) {
    std::vector<AnyValue> out;
    for (const char* s : v) out.emplace_back(StringValue::Known(s));
    return Strings(std::move(out));
  };
  auto conditions = [&](bool reversed) {
    std::vector<AnyValue> c = {Condition("resource.tags.team", "in", StringValue::Null(), strings({"a", "b"})),
                               Condition("resource.type", "eq", StringValue::Known("volume"), NullStrings())};
    if (reversed) {
      c = {Condition("resource.type", "eq", StringValue::Known("volume"), NullStrings()),
           Condition("resource.tags.team", "in", StringValue::Null(), strings({"b", "a"}))};
    }
    return ListValue::Must(types::ObjectType(conditionObjectType()), std::move(c));
  };
  auto resources = [&](std::vector<const char*> arns) {
    return ObjectValue::Must(resourcesObjectType(), {{"kind", StringValue::Known("arns")}, {"arns", strings(arns)}});
  };
  const AnyValue first = Statement({{"actions", strings({"s:Attach", "s:Detach"})},
                                    {"resources", resources({"vrn:a", "vrn:b"})},
                                    {"conditions", conditions(false)}});
  const AnyValue first_reordered = Statement({{"actions", strings({"s:Detach", "s:Attach"})},
                                              {"resources", resources({"vrn:b", "vrn:a"})},
                                              {"conditions", conditions(true)}});
  const AnyValue second = Statement({{"effect", StringValue::Known("forbid")}, {"actions", strings({"s:Delete"})}});
  const ListValue configured = StatementList({first, second});
  struct Case {
    std::string name;
    ListValue answered;
    bool stays;
  };
  const std::vector<Case> cases = {
      {"every list in another order", StatementList({second, first_reordered}), true},
      {"a statement left out", StatementList({first_reordered}), false},
      {"another action", StatementList({second, Statement({{"actions", strings({"s:Detach", "s:Other"})},
                                                           {"resources", resources({"vrn:b", "vrn:a"})},
                                                           {"conditions", conditions(true)}})}),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(keepEquivalentStatements(configured, c.answered).Equal(c.stays ? configured : c.answered)) << c.name;
  }
}

TEST(CustomPolicyIdempotency, ScopesAndFingerprints) {
  customPolicyModel p;
  p.Name = StringValue::Known("audit-read");
  p.ScopeType = StringValue::Known("project");
  p.ScopeId = StringValue::Known("p-1");
  EXPECT_EQ(resource_iam_custom_policy::CreateKey(p).scope, "velmora_iam_custom_policy/project/p-1/audit-read");
  EXPECT_EQ(resource_iam_custom_policy::CreateKey(p).fingerprint, "project|p-1|audit-read");
  customRoleModel r;
  r.Name = StringValue::Known("auditor");
  r.ScopeType = StringValue::Known("organization");
  EXPECT_EQ(resource_iam_custom_role::CreateKey(r).scope, "velmora_iam_custom_role/auditor");
  EXPECT_EQ(resource_iam_custom_role::CreateKey(r).fingerprint, "auditor|organization");
}

}  // namespace
}  // namespace iam
