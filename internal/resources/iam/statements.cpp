#include "internal/resources/iam/statements.h"

#include <utility>
#include <vector>

#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_custom_policy_api.h"
#include "framework/types/primitive.h"
#include "framework/diag/diagnostics.h"

namespace iam {

namespace types = tf::types;

namespace {

// The statements as a body sends them and the platform echoes them: the
// custom policy's generated body (the three types' statements are one
// shape), a present empty conditions list read back as none.
std::vector<gen::PolicyStatement> echoed(const types::ListValue& statements, tf::diag::Diagnostics& diags) {
  resource_iam_custom_policy::IamCustomPolicyModel model;
  model.Statements = statements;
  std::vector<gen::PolicyStatement> sent = resource_iam_custom_policy::UpdateBody(model, diags).Statements;
  for (gen::PolicyStatement& s : sent) {
    if (s.Conditions && s.Conditions->empty()) s.Conditions.reset();
  }
  return sent;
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

}  // namespace iam
