#include "internal/resources/iam/custom_policy.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

// What a policy and a role share of applyAPI.
template <typename M, typename A>
void applyAuthored(M& model, const A& api, tf::diag::Diagnostics& diags) {
  types::ListValue statements = statementsAPIToTF(api.Statements, diags);
  if (diags.HasError()) return;
  model.Id = types::StringValue::Known(api.Id);
  model.Name = types::StringValue::Known(api.Name);
  model.ScopeType = types::StringValue::Known(api.ScopeType.Value());
  // The platform keeps no empty description; a configured "" stays.
  model.Description = common::TextKeepingEmpty(model.Description, api.Description);
  model.Statements = keepEquivalentStatements(model.Statements, std::move(statements));
  model.Cedar = common::NullableString(api.Cedar);
  model.CreatedAt = types::StringValue::Known(common::stateTime(api.CreatedAt));
  model.UpdatedAt = types::StringValue::Known(common::stateTime(api.UpdatedAt));
  model.CreatedBy = common::NullableString(api.CreatedBy);
}

}  // namespace

void applyAPI(customPolicyModel& model, const gen::CustomPolicy& policy, tf::diag::Diagnostics& diags) {
  applyAuthored(model, policy, diags);
  if (!diags.HasError()) model.ScopeId = types::StringValue::Known(policy.ScopeId);
}

void applyAPI(customRoleModel& model, const gen::CustomRole& role, tf::diag::Diagnostics& diags) {
  applyAuthored(model, role, diags);
}

namespace {

struct policyKind {
  using Model = customPolicyModel;
  using API = gen::CustomPolicy;
  static constexpr std::string_view kTypeSuffix = "_iam_custom_policy";
  static constexpr std::string_view kWhat = "custom policy";
  static constexpr auto kSchema = resource_iam_custom_policy::IamCustomPolicyResourceSchema;
  static const std::string& key(const Model& m) { return m.Id.ValueString(); }

  static constexpr auto create = createCustomPolicy;
  static base::Result<gen::GetCustomPolicyResponse> get(const base::Context& ctx, const common::clientAPI& c,
                                                        const Model& m) {
    return c.identity->GetCustomPolicyWithResponse(ctx, key(m));
  }
  using Updated = gen::UpdateCustomPolicyResponse;
  static base::Result<Updated> update(const base::Context& ctx, const common::clientAPI& c, const std::string& k,
                                      const Model& m, std::vector<gen::PolicyStatement> statements) {
    gen::CustomPolicyUpdateRequest body;
    body.Description = Known(m.Description) ? m.Description.ValueString() : std::string();
    body.Statements = gen::List<gen::PolicyStatement>(std::move(statements));
    return c.identity->UpdateCustomPolicyWithResponse(ctx, k, body);
  }
  static auto remove(const base::Context& ctx, const common::clientAPI& c, const Model& m) {
    gen::DeleteCustomPolicyParams params;
    params.Force = true;
    return c.identity->DeleteCustomPolicyWithResponse(ctx, key(m), &params);
  }
  static constexpr std::string_view kImportAttribute = "id";
};

struct roleKind {
  using Model = customRoleModel;
  using API = gen::CustomRole;
  static constexpr std::string_view kTypeSuffix = "_iam_custom_role";
  static constexpr std::string_view kWhat = "custom role";
  static constexpr auto kSchema = resource_iam_custom_role::IamCustomRoleResourceSchema;
  static const std::string& key(const Model& m) { return m.Name.ValueString(); }

  static constexpr auto create = createCustomRole;
  static base::Result<gen::GetCustomRoleResponse> get(const base::Context& ctx, const common::clientAPI& c,
                                                      const Model& m) {
    return c.identity->GetCustomRoleWithResponse(ctx, key(m));
  }
  using Updated = gen::UpdateCustomRoleResponse;
  static base::Result<Updated> update(const base::Context& ctx, const common::clientAPI& c, const std::string& k,
                                      const Model& m, std::vector<gen::PolicyStatement> statements) {
    gen::CustomRoleUpdateRequest body;
    body.Description = Known(m.Description) ? m.Description.ValueString() : std::string();
    body.Statements = gen::List<gen::PolicyStatement>(std::move(statements));
    return c.identity->UpdateCustomRoleWithResponse(ctx, k, body);
  }
  static auto remove(const base::Context& ctx, const common::clientAPI& c, const Model& m) {
    gen::DeleteCustomRoleParams params;
    params.Force = true;
    return c.identity->DeleteCustomRoleWithResponse(ctx, key(m), &params);
  }
  static constexpr std::string_view kImportAttribute = "name";
};

// The frame's shape of an authored kind `K`.
template <typename K>
struct authoredShape {
  using Model = typename K::Model;
  static constexpr std::string_view kTypeSuffix = K::kTypeSuffix;
  static constexpr auto Schema = K::kSchema;
  static inline const std::string kRead = "Read " + std::string(K::kWhat);
  static void Sync(Model& m, const typename K::API& got, tf::diag::Diagnostics& diags) { applyAPI(m, got, diags); }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return K::get(ctx, t.client, m);
  }
  static inline const std::string kDelete = "Delete " + std::string(K::kWhat);
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return K::remove(ctx, t.client, m);
  }
  static constexpr std::string_view kImportAttribute = K::kImportAttribute;

  static inline const std::string kCreate = "Create " + std::string(K::kWhat);
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const std::vector<gen::PolicyStatement> statements = statementsTFToAPI(m.Statements, diags);
    if (diags.HasError()) return common::CreatedObject<typename K::API>{};
    return K::create(ctx, t.client, t.logger, m, statements);
  }
  static void SyncCreated(Model& m, const typename K::API& created, tf::diag::Diagnostics& diags) {
    // The id first: the object stays tracked when the rest does not convert.
    m.Id = types::StringValue::Known(created.Id);
    applyAPI(m, created, diags);
  }

  static inline const std::string kUpdate = "Update " + std::string(K::kWhat);
  static base::Result<typename K::Updated> Update(const common::frameTools& t, const base::Context& ctx,
                                                  const Model& plan, const Model& prior, tf::diag::Diagnostics& diags) {
    std::vector<gen::PolicyStatement> statements = statementsTFToAPI(plan.Statements, diags);
    if (diags.HasError()) return base::Fail("the statements do not convert: nothing is sent");
    return K::update(ctx, t.client, K::key(prior), plan, std::move(statements));
  }
};

template <typename K>
using authoredResource = common::resourceFrame<authoredShape<K>>;

}  // namespace

std::unique_ptr<resource::Resource> NewCustomPolicyResource() {
  return std::make_unique<authoredResource<policyKind>>();
}

std::unique_ptr<resource::Resource> NewCustomRoleResource() { return std::make_unique<authoredResource<roleKind>>(); }

}  // namespace iam
