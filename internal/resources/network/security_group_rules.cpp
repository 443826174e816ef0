#include "internal/resources/network/security_group_rules.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kDescription =
    "Owns the entire ingress + egress rule set for one Velmora security group. The Velmora API replaces the rule "
    "list atomically (PUT-replace, no per-rule mutation), so one TF resource per SG manages every rule. Direction "
    "lives on each rule (`ingress` / `egress`).";

schema::Options Described(schema::Options o, const char* text) {
  o.description = text;
  o.markdown_description = text;
  return o;
}

schema::Schema RulesSchema() {
  schema::Schema s;
  s.description = kDescription;
  s.markdown_description = kDescription;
  schema::Options id{.computed = true};
  id.plan_modifiers = {tf::planmodifier::UseStateForUnknown()};
  s.attributes.emplace("id", schema::StringAttribute(Described(id, "Always equal to the parent security group ID.")));
  schema::Options project{.optional = true, .computed = true};
  project.plan_modifiers = {tf::planmodifier::UseStateForUnknown(), tf::planmodifier::RequiresReplace()};
  project.validators = {validators::ProjectID()};
  s.attributes.emplace("project_id", schema::StringAttribute(Described(project, "Parent project ID.")));
  schema::Options group{.required = true};
  group.plan_modifiers = {tf::planmodifier::RequiresReplace()};
  group.validators = {validators::ID("sg")};
  s.attributes.emplace("security_group_id",
                       schema::StringAttribute(Described(group, "Security group whose rules this resource owns.")));

  schema::Attributes rule;
  auto one_of = [](std::vector<std::string> values, const char* text) {
    schema::Options o{.required = true};
    o.validators = {tf::validator::StringOneOf(std::move(values))};
    return schema::StringAttribute(Described(o, text));
  };
  rule.emplace("direction", one_of({"ingress", "egress"}, "`ingress` or `egress`."));
  rule.emplace("protocol", one_of({"tcp", "udp", "icmp", "all"}, "`tcp`, `udp`, `icmp`, or `all`."));
  rule.emplace("source_type", one_of({"cidr", "security-group"}, "`cidr` or `security-group`."));
  auto port = [](const char* text) {
    schema::Options o{.optional = true};
    o.validators = {validators::RulePort()};
    return schema::Int64Attribute(Described(o, text));
  };
  rule.emplace("from_port", port("Lower bound (inclusive). Required for tcp/udp; ignored for icmp/all."));
  rule.emplace("to_port", port("Upper bound (inclusive). Required for tcp/udp; ignored for icmp/all."));
  rule.emplace("source", schema::StringAttribute(Described(
                             {.required = true}, "For `cidr`, an IPv4 CIDR (`10.0.0.0/16`, `0.0.0.0/0`). For "
                                                 "`security-group`, an `sg-*` id in the same project.")));
  rule.emplace("description", schema::StringAttribute({.optional = true}));
  s.attributes.emplace(
      "rules", schema::SetNestedAttribute(
                   std::move(rule),
                   Described({.required = true},
                             "All ingress + egress rules for the SG. Atomic PUT-replace: any change rewrites the "
                             "entire set. Rules are unordered (first-match-wins is not part of the semantics), so the "
                             "schema models them as a TF set.")));
  return s;
}

}  // namespace

types::ObjectType ruleObjectType() {
  return types::ObjectType({{"direction", types::StringType()},
                            {"protocol", types::StringType()},
                            {"from_port", types::Int64Type()},
                            {"to_port", types::Int64Type()},
                            {"source_type", types::StringType()},
                            {"source", types::StringType()},
                            {"description", types::StringType()}});
}

std::string stringFromAttrs(const types::AttrValues& attrs, std::string_view name) {
  return stringFromAttrsOptional(attrs, name).value_or("");
}

std::optional<std::string> stringFromAttrsOptional(const types::AttrValues& attrs, std::string_view name) {
  auto it = attrs.find(std::string(name));
  if (it == attrs.end()) return std::nullopt;
  const auto* s = it->second.As<types::StringValue>();
  if (s == nullptr || !types::Known(*s)) return std::nullopt;
  return s->ValueString();
}

std::optional<std::int64_t> int64FromAttrs(const types::AttrValues& attrs, std::string_view name) {
  auto it = attrs.find(std::string(name));
  if (it == attrs.end()) return std::nullopt;
  const auto* n = it->second.As<types::Int64Value>();
  if (n == nullptr || !types::Known(*n)) return std::nullopt;
  return n->ValueInt64();
}

std::optional<gen::List<gen::SecurityGroupRule>> rulesTFToAPI(const types::SetValue& rules,
                                                              tf::diag::Diagnostics& diags) {
  if (!types::Known(rules)) return gen::List<gen::SecurityGroupRule>();
  gen::List<gen::SecurityGroupRule> out = gen::List<gen::SecurityGroupRule>::Empty();
  int index = 0;
  for (const types::AnyValue& element : rules.Elements()) {
    const auto* object = element.As<types::ObjectValue>();
    if (object == nullptr) {
      auto path = tf::tftypes::AttributePath().WithAttributeName("rules");
      if (auto wire = element.ToTerraformValue()) path = path.WithElementKeyValue(*wire);
      diags.AddAttributeError(path, "Internal", fmt::format("rules element #{} is not an object: {}", index, element.TypeName()));
      return std::nullopt;
    }
    const types::AttrValues& attrs = object->Attributes();
    gen::SecurityGroupRule rule;
    rule.Direction = gen::SecurityGroupRuleDirection(stringFromAttrs(attrs, "direction"));
    rule.Protocol = gen::SecurityGroupRuleProtocol(stringFromAttrs(attrs, "protocol"));
    rule.Source.Type = gen::SecurityGroupRuleSourceType(stringFromAttrs(attrs, "source_type"));
    rule.Source.Value = stringFromAttrs(attrs, "source");
    rule.Description = stringFromAttrsOptional(attrs, "description");
    rule.FromPort = int64FromAttrs(attrs, "from_port");
    rule.ToPort = int64FromAttrs(attrs, "to_port");
    out.push_back(std::move(rule));
    ++index;
  }
  return out;
}

types::SetValue rulesAPIToTF(const std::vector<gen::SecurityGroupRule>& rules, tf::diag::Diagnostics& diags) {
  const types::ObjectType type = ruleObjectType();
  std::vector<types::AnyValue> elements;
  for (const auto& r : rules) {
    auto port = [](const std::optional<std::int64_t>& p) {
      return p ? types::Int64Value::Known(*p) : types::Int64Value();
    };
    tf::diag::Diagnostics object_diags;
    auto object = types::ObjectValue::New(
        type.AttributeTypes(),
        {{"direction", types::StringValue::Known(std::string(r.Direction.Value()))},
         {"protocol", types::StringValue::Known(std::string(r.Protocol.Value()))},
         {"from_port", port(r.FromPort)},
         {"to_port", port(r.ToPort)},
         {"source_type", types::StringValue::Known(std::string(r.Source.Type.Value()))},
         {"source", types::StringValue::Known(r.Source.Value)},
         {"description", r.Description ? types::StringValue::Known(*r.Description) : types::StringValue()}},
        object_diags);
    diags.Append(object_diags);
    if (object_diags.HasError()) return types::SetValue::Null(type);
    elements.emplace_back(std::move(object));
  }
  tf::diag::Diagnostics set_diags;
  auto set = types::SetValue::New(type, std::move(elements), set_diags);
  diags.Append(set_diags);
  if (set_diags.HasError()) return types::SetValue::Null(type);
  return set;
}

namespace {

struct sgRulesShape {
  using Model = sgRulesModel;
  static constexpr const char* kTypeSuffix = "_network_security_group_rules";
  static tf::schema::Schema Schema(const base::Context&) { return RulesSchema(); }
  static constexpr std::array kImportParts = {"security_group_id"};

  static constexpr const char* kRead = "Read security group rules";
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->ListSecurityGroupRulesWithResponse(ctx, m.ProjectID.ValueString(),
                                                                m.SecurityGroupID.ValueString());
  }
  static void Sync(Model& m, const gen::SecurityGroupRuleList& list, tf::diag::Diagnostics& diags) {
    m.Rules = rulesAPIToTF(list.Rules, diags);
    m.ID = m.SecurityGroupID;
  }
};

class sgRulesResource final : public common::resourceFrame<sgRulesShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    sgRulesModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    model = putRules(ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    sgRulesModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    model = putRules(ctx, std::move(model), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    sgRulesModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::SecurityGroupRuleList empty{.Rules = gen::List<gen::SecurityGroupRule>::Empty()};
    auto answer = client->network->ReplaceSecurityGroupRulesWithResponse(ctx, model.ProjectID.ValueString(),
                                                                         model.SecurityGroupID.ValueString(), empty);
    if (!answer) {
      resp.diagnostics.AddError("Delete security group rules", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404 || answer->JSON200) return;
    resp.diagnostics.AddError("Delete security group rules",
                              client->HTTPError(answer->StatusCode(), answer->Body).Text());
  }

 private:
  // The PUT of Create and Update. After a 200 that holds as many rules as
  // planned, the planned set is stored: the platform may write a rule in its
  // own form (a normalised block, the full port range of an `all` rule), and
  // the next Read shows its list.
  sgRulesModel putRules(const base::Context& ctx, sgRulesModel model, tf::diag::Diagnostics& diags) const {
    auto rules = rulesTFToAPI(model.Rules, diags);
    if (diags.HasError() || !rules) return model;
    gen::SecurityGroupRuleList body{.Rules = std::move(*rules)};
    auto answer = client->network->ReplaceSecurityGroupRulesWithResponse(ctx, model.ProjectID.ValueString(),
                                                                         model.SecurityGroupID.ValueString(), body);
    const auto* got = common::Record(*client, answer, "Replace security group rules", diags);
    if (!got) return model;
    tf::diag::Diagnostics converted;
    types::SetValue stored = rulesAPIToTF(got->Rules, converted);
    diags.Append(converted);
    if (converted.HasError()) return model;
    const bool same_count = types::Known(model.Rules) && model.Rules.Elements().size() == got->Rules.size();
    if (!same_count) model.Rules = std::move(stored);
    model.ID = model.SecurityGroupID;
    return model;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewSecurityGroupRulesResource() { return std::make_unique<sgRulesResource>(); }

std::unique_ptr<resource::Resource> NewSecurityGroupRulesResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<sgRulesResource>(std::move(client));
}

}  // namespace network
