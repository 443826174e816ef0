// The creates of velmora_iam_custom_policy and velmora_iam_custom_role under
// their deterministic keys, in a unit of their own.
#include <string>
#include <vector>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_custom_policy_api.h"
#include "codegen/generated/resource_iam_custom_role_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/iam/custom_policy.h"

namespace iam {

// Fills the request from the model, except for the statements, which arrive as an argument already
// in the API's type. CreateUnderKey does the sending, and its result goes back to the caller
// unchanged; the model is not written here.
common::CreatedObject<gen::CustomPolicy> createCustomPolicy(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger, const customPolicyModel& m,
                                                            const std::vector<gen::PolicyStatement>& statements) {
  gen::CustomPolicyCreateRequest body;
  body.Description = common::OptionalString(m.Description);
  body.Name = m.Name.ValueString();
  body.ScopeId = m.ScopeId.ValueString();
  body.ScopeType = gen::CustomPolicyCreateRequestScopeType(m.ScopeType.ValueString());
  body.Statements = gen::List<gen::PolicyStatement>(statements);
  // The two lambdas borrow ctx, client and body by reference, so they are good only for as long as
  // this call runs.
  return common::CreateUnderKey(
      client, logger,
      {.what = "velmora_iam_custom_policy create",
       .key = resource_iam_custom_policy::CreateKey(m),
       .noun = "custom policy"},
      [&](const gen::RequestEditorFn& editor) {
        // The editor is CreateUnderKey's own addition to the request and has to be passed on, or
        // the request goes out without it.
        return client.identity->CreateCustomPolicyWithResponse(ctx, body, {editor});
      },
      &gen::CreateCustomPolicyResponse::JSON201,
      common::ReadBackBy(client, &gen::CustomPolicy::Id, [&](const std::string& id) {
        return client.identity->GetCustomPolicyWithResponse(ctx, id);
      }));
}

// Works as createCustomPolicy does, with two differences: the request carries a scope type but no
// scope id, and the read-back goes by the role's Name instead of its Id.
common::CreatedObject<gen::CustomRole> createCustomRole(const base::Context& ctx, const common::clientAPI& client,
                                                        const tf::log::Logger* logger, const customRoleModel& m,
                                                        const std::vector<gen::PolicyStatement>& statements) {
  gen::CustomRoleCreateRequest body;
  body.Description = common::OptionalString(m.Description);
  body.Name = m.Name.ValueString();
  body.ScopeType = gen::CustomRoleCreateRequestScopeType(m.ScopeType.ValueString());
  body.Statements = gen::List<gen::PolicyStatement>(statements);
  return common::CreateUnderKey(
      client, logger,
      {.what = "velmora_iam_custom_role create", .key = resource_iam_custom_role::CreateKey(m), .noun = "custom role"},
      [&](const gen::RequestEditorFn& editor) {
        return client.identity->CreateCustomRoleWithResponse(ctx, body, {editor});
      },
      &gen::CreateCustomRoleResponse::JSON201,
      common::ReadBackBy(client, &gen::CustomRole::Name, [&](const std::string& name) {
        // The string handed in is the Name member picked above, so the two must stay in step:
        // picking Id there would still compile, since both are passed as text.
        return client.identity->GetCustomRoleWithResponse(ctx, name);
      }));
}

}  // namespace iam
