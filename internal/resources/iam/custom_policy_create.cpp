// The creates of velmora_iam_custom_policy and velmora_iam_custom_role under
// their deterministic keys, in a unit of their own.
#include <string>
#include <vector>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/created_read_back.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/iam/custom_policy.h"
#include "internal/velmoraclient/replay.h"

namespace iam {

common::CreatedObject<gen::CustomPolicy> createCustomPolicy(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger, const customPolicyModel& m,
                                                            const std::vector<gen::PolicyStatement>& statements) {
  gen::CustomPolicyCreateRequest body;
  body.Description = common::OptionalString(m.Description);
  body.Name = m.Name.ValueString();
  body.ScopeId = m.ScopeID.ValueString();
  body.ScopeType = gen::CustomPolicyCreateRequestScopeType(m.ScopeType.ValueString());
  body.Statements = gen::List<gen::PolicyStatement>(statements);
  const IdempotencyInputs key = customPolicyIdempotency(m);
  return velmoraclient::SendIdempotent(
      {.what = "velmora_iam_custom_policy create", .scope = key.scope, .fingerprint = key.fingerprint,
       .revision = {}},
      logger,
      [&](const gen::RequestEditorFn& editor) {
        return common::CreateThenReadBack(
            client, "custom policy", [&] {
              return client.identity->CreateCustomPolicyWithResponse(ctx, body, {editor});
            },
            &gen::CreateCustomPolicyResponse::JSON201, &gen::CustomPolicy::Id,
            [&](const std::string& id) { return client.identity->GetCustomPolicyWithResponse(ctx, id); },
            &gen::GetCustomPolicyResponse::JSON200);
      },
      common::JudgeCreated<gen::CustomPolicy>);
}

common::CreatedObject<gen::CustomRole> createCustomRole(const base::Context& ctx, const common::clientAPI& client,
                                                        const tf::log::Logger* logger, const customRoleModel& m,
                                                        const std::vector<gen::PolicyStatement>& statements) {
  gen::CustomRoleCreateRequest body;
  body.Description = common::OptionalString(m.Description);
  body.Name = m.Name.ValueString();
  body.ScopeType = gen::CustomRoleCreateRequestScopeType(m.ScopeType.ValueString());
  body.Statements = gen::List<gen::PolicyStatement>(statements);
  const IdempotencyInputs key = customRoleIdempotency(m);
  return velmoraclient::SendIdempotent(
      {.what = "velmora_iam_custom_role create", .scope = key.scope, .fingerprint = key.fingerprint,
       .revision = {}},
      logger,
      [&](const gen::RequestEditorFn& editor) {
        return common::CreateThenReadBack(
            client, "custom role", [&] { return client.identity->CreateCustomRoleWithResponse(ctx, body, {editor}); },
            &gen::CreateCustomRoleResponse::JSON201, &gen::CustomRole::Name,
            [&](const std::string& name) { return client.identity->GetCustomRoleWithResponse(ctx, name); },
            &gen::GetCustomRoleResponse::JSON200);
      },
      common::JudgeCreated<gen::CustomRole>);
}

}  // namespace iam
