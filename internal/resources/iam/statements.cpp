#include "internal/resources/iam/statements.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/identity.gen.h"
#include "api/gen/json.h"
#include "codegen/generated/resource_iam_custom_policy_api.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/same_members.h"

namespace iam {

namespace types = tf::types;

namespace {

// The text a record is sent as, which orders records of one kind.
template <class T>
std::string sentText(const T& v) {
  auto text = gen::EncodeJSONBody(v);
  return text ? *text : std::string();
}

void sortStrings(std::optional<gen::List<std::string>>& list) {
  if (list) std::sort(list->begin(), list->end());
}

template <class T>
void sortBySentText(std::vector<T>& items) {
  std::vector<std::pair<std::string, T>> keyed;
  keyed.reserve(items.size());
  for (T& item : items) keyed.emplace_back(sentText(item), std::move(item));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
}

// The statements as a body sends them and the platform echoes them: the
// custom policy's generated body (the three types' statements are one
// shape), a present empty conditions list read back as none. The platform
// keeps no order of the statements (deny-overrides), of a statement's
// actions, not-actions and ARNs, of its conditions (all must hold) or of a
// condition's values: each is sorted, so that an answer in an order of its
// own is the same statements.
std::vector<gen::PolicyStatement> echoed(const types::ListValue& statements, tf::diag::Diagnostics& diags) {
  resource_iam_custom_policy::IamCustomPolicyModel model;
  model.Statements = statements;
  std::vector<gen::PolicyStatement> sent = resource_iam_custom_policy::UpdateBody(model, diags).Statements;
  for (gen::PolicyStatement& s : sent) {
    if (s.Conditions && s.Conditions->empty()) s.Conditions.reset();
    sortStrings(s.Actions);
    sortStrings(s.NotActions);
    if (s.Resources) sortStrings(s.Resources->Arns);
    if (s.Conditions) {
      for (gen::StatementCondition& c : *s.Conditions) sortStrings(c.Values);
      sortBySentText(*s.Conditions);
    }
  }
  sortBySentText(sent);
  return sent;
}

// The statements of a wholly known list of the attribute's wire value; none
// otherwise.
std::optional<types::ListValue> statementsOf(const tf::tftypes::Value& v) {
  if (v.IsNull() || !v.IsWhollyKnown()) return std::nullopt;
  auto value = types::ListType(resource_iam_custom_policy::StatementsType()).ValueFromTerraform(v);
  if (!value) return std::nullopt;
  const auto* list = value->As<types::ListValue>();
  if (list == nullptr) return std::nullopt;
  return *list;
}

}  // namespace

types::ListValue keepEquivalentStatements(const types::ListValue& kept, types::ListValue from_api) {
  if (!Known(kept) || !Known(from_api) || kept.Equal(from_api)) return from_api;
  tf::diag::Diagnostics ignored;
  const std::vector<gen::PolicyStatement> a = echoed(kept, ignored);
  const std::vector<gen::PolicyStatement> b = echoed(from_api, ignored);
  if (ignored.HasError() || a != b) return from_api;
  // Only a wholly known value can stand as the result of an apply.
  auto raw = kept.ToTerraformValue();
  if (!raw || !raw->IsWhollyKnown()) return from_api;
  return kept;
}

tf::planmodifier::ModifierPtr statementsKeepStoredOrder() {
  return common::keepStoredWhen(
      "Statements that say what the stored ones say, in another order, plan no change.",
      [](const tf::tftypes::Value& configured, const tf::tftypes::Value& stored) {
        if (configured == stored) return false;
        auto statements = statementsOf(configured);
        auto held = statementsOf(stored);
        return statements && held && keepEquivalentStatements(*held, *statements).Equal(*held);
      });
}

}  // namespace iam
