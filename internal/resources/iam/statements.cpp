#include "internal/resources/iam/statements.h"

#include <fmt/format.h>

#include <utility>

#include "framework/types/primitive.h"

namespace iam {

namespace types = tf::types;
using tf::tftypes::AttributePath;

// --- Reading one attribute of an object.

namespace {

const types::AnyValue* member(const types::AttrValues& attrs, const std::string& name) {
  auto it = attrs.find(name);
  return it == attrs.end() ? nullptr : &it->second;
}

const types::ListValue* knownList(const types::AnyValue* v) {
  if (v == nullptr) return nullptr;
  const auto* list = v->As<types::ListValue>();
  return list != nullptr && Known(*list) ? list : nullptr;
}

}  // namespace

std::string stmtString(const types::AttrValues& attrs, const std::string& name) {
  return stmtStringPtr(attrs, name).value_or("");
}

std::optional<std::string> stmtStringPtr(const types::AttrValues& attrs, const std::string& name) {
  const types::AnyValue* v = member(attrs, name);
  if (v == nullptr) return std::nullopt;
  const auto* s = v->As<types::StringValue>();
  if (s == nullptr || !Known(*s)) return std::nullopt;
  return s->ValueString();
}

std::vector<std::string> stmtStringList(const types::AttrValues& attrs, const std::string& name) {
  std::vector<std::string> out;
  if (const types::ListValue* list = knownList(member(attrs, name))) {
    for (const types::AnyValue& e : list->Elements()) {
      const auto* s = e.As<types::StringValue>();
      if (s != nullptr && Known(*s)) out.push_back(s->ValueString());
    }
  }
  return out;
}

std::optional<std::vector<std::string>> stmtStringListPtr(const types::AttrValues& attrs, const std::string& name) {
  if (knownList(member(attrs, name)) == nullptr) return std::nullopt;
  return stmtStringList(attrs, name);
}

// --- Plan to API.

namespace {

std::optional<gen::List<std::string>> apiStrings(std::optional<std::vector<std::string>> v) {
  if (!v) return std::nullopt;
  return gen::List<std::string>(std::move(*v));
}

// The attributes of a known object value; nullptr for anything else.
const types::ObjectValue* knownObject(const types::AnyValue& value) {
  const auto* o = value.As<types::ObjectValue>();
  return o != nullptr && Known(*o) ? o : nullptr;
}

}  // namespace

std::optional<gen::StatementResources> resourcesTFToAPI(const types::AnyValue& value) {
  const types::ObjectValue* o = knownObject(value);
  if (o == nullptr) return std::nullopt;
  gen::StatementResources r;
  r.Kind = gen::StatementResourcesKind(stmtString(o->Attributes(), "kind"));
  r.Arns = apiStrings(stmtStringListPtr(o->Attributes(), "arns"));
  return r;
}

std::optional<gen::StatementPrincipals> principalsTFToAPI(const types::AnyValue& value) {
  const types::ObjectValue* o = knownObject(value);
  if (o == nullptr) return std::nullopt;
  gen::StatementPrincipals p;
  p.Kind = gen::StatementPrincipalsKind(stmtString(o->Attributes(), "kind"));
  p.Ref = stmtStringPtr(o->Attributes(), "ref");
  return p;
}

std::optional<std::vector<gen::StatementCondition>> conditionsTFToAPI(const types::AnyValue& value) {
  const auto* list = value.As<types::ListValue>();
  if (list == nullptr || !Known(*list) || list->Elements().empty()) return std::nullopt;
  std::vector<gen::StatementCondition> out;
  for (const types::AnyValue& e : list->Elements()) {
    const auto* o = e.As<types::ObjectValue>();
    if (o == nullptr || o->IsNull()) continue;
    gen::StatementCondition c;
    c.Key = stmtString(o->Attributes(), "key");
    c.Op = gen::StatementConditionOp(stmtString(o->Attributes(), "op"));
    c.Value = stmtStringPtr(o->Attributes(), "value");
    c.Values = apiStrings(stmtStringListPtr(o->Attributes(), "values"));
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<gen::PolicyStatement> statementsTFToAPI(const types::ListValue& statements,
                                                    tf::diag::Diagnostics& diags) {
  std::vector<gen::PolicyStatement> out;
  if (!Known(statements)) return out;
  const auto& elements = statements.Elements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // A statement read through the schema is its generated value, whose
    // plain object holds the same members.
    const auto* valuable = elements[i].As<types::ObjectValuable>();
    if (valuable == nullptr) {
      diags.AddAttributeError(AttributePath().WithAttributeName("statements").WithElementKeyInt(static_cast<int64_t>(i)),
                              "Internal",
                              fmt::format("statement #{} is not an object: {}", i, elements[i].TypeName()));
      return {};
    }
    tf::diag::Diagnostics local;
    const types::ObjectValue o = valuable->ToObjectValue(local);
    diags.Append(local);
    if (local.HasError()) return {};
    const types::AttrValues& a = o.Attributes();
    gen::PolicyStatement s;
    s.Effect = gen::PolicyStatementEffect(stmtString(a, "effect"));
    s.Actions = apiStrings(stmtStringListPtr(a, "actions"));
    s.NotActions = apiStrings(stmtStringListPtr(a, "not_actions"));
    if (const types::AnyValue* r = member(a, "resources")) s.Resources = resourcesTFToAPI(*r);
    if (const types::AnyValue* p = member(a, "principals")) s.Principals = principalsTFToAPI(*p);
    if (const types::AnyValue* c = member(a, "conditions")) {
      if (auto conditions = conditionsTFToAPI(*c)) s.Conditions = gen::List<gen::StatementCondition>(std::move(*conditions));
    }
    out.push_back(std::move(s));
  }
  return out;
}

// --- Keeping an equivalent configured value.

namespace {

// The statements as the platform echoes them: a present empty conditions
// list reads back as none.
std::vector<gen::PolicyStatement> echoed(std::vector<gen::PolicyStatement> statements) {
  for (gen::PolicyStatement& s : statements) {
    if (s.Conditions && s.Conditions->empty()) s.Conditions.reset();
  }
  return statements;
}

}  // namespace

types::ListValue keepEquivalentStatements(const types::ListValue& kept, types::ListValue from_api) {
  if (!Known(kept) || !Known(from_api) || kept.Equal(from_api)) return from_api;
  tf::diag::Diagnostics ignored;
  const std::vector<gen::PolicyStatement> a = echoed(statementsTFToAPI(kept, ignored));
  const std::vector<gen::PolicyStatement> b = echoed(statementsTFToAPI(from_api, ignored));
  if (ignored.HasError() || a != b) return from_api;
  // Only a wholly known value can stand as the result of an apply.
  tf::diag::Diagnostics check;
  auto raw = kept.ToTerraformValue();
  if (!raw || !raw->IsWhollyKnown()) return from_api;
  return kept;
}

}  // namespace iam
