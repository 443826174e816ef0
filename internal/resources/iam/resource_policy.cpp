#include "internal/resources/iam/resource_policy.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::AttributePath;

void applyAPI(resourcePolicyModel& model, const gen::ResourcePolicy& p, tf::diag::Diagnostics& diags) {
  model.Id = types::StringValue::Known(p.ResourceArn);
  model.ResourceArn = types::StringValue::Known(p.ResourceArn);
  types::ListValue statements = statementsAPIToTF(p.Statements, diags);
  if (diags.HasError()) return;
  model.Statements = keepEquivalentStatements(model.Statements, std::move(statements));
  model.ResourceKey = types::StringValue::Known(p.ResourceKey);
  model.ScopeType = types::StringValue::Known(p.ScopeType.Value());
  model.ScopeId = types::StringValue::Known(p.ScopeId);
  model.CreatedAt = types::StringValue::Known(common::stateTime(p.CreatedAt));
  model.UpdatedAt = types::StringValue::Known(common::stateTime(p.UpdatedAt));
  model.CreatedBy = common::NullableString(p.CreatedBy);
}

namespace {

constexpr std::string_view kResourcePolicyDescription =
    "Manages the resource policy attached to a single resource ARN (SPEC-054 D-AZ2-9). At most one exists per "
    "resource; a statement selects `principals` (who) since the resource is pinned by `resource_arn`.";

struct resourcePolicyShape {
  using Model = resourcePolicyModel;
  static constexpr const char* kTypeSuffix = "_iam_resource_policy";
  static schema::Schema Schema(const base::Context& ctx) {
    schema::Schema s = resource_iam_resource_policy::IamResourcePolicyResourceSchema(ctx);
    s.description = std::string(kResourcePolicyDescription);
    s.markdown_description = std::string(kResourcePolicyDescription);
    return s;
  }

  static constexpr const char* kDelete = "Delete resource policy";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    gen::DeleteResourcePolicyParams params;
    params.ResourceArn = m.ResourceArn.ValueString();
    return t.client.identity->DeleteResourcePolicyWithResponse(ctx, &params);
  }
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("resource_arn"), types::StringValue::Known(req.id)));
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(req.id)));
  }

  // The one write of a resource policy, its create and its update alike:
  // the whole statement list under the ARN (a PUT, so no idempotency key).
  static constexpr const char* kPut = "Put resource policy";
  static base::Result<gen::PutResourcePolicyResponse> Put(const common::frameTools& t, const base::Context& ctx,
                                                          const Model& m, tf::diag::Diagnostics& diags) {
    std::vector<gen::PolicyStatement> statements = statementsTFToAPI(m.Statements, diags);
    if (diags.HasError()) return base::Fail("the statements do not convert: nothing is sent");
    gen::PutResourcePolicyParams params;
    params.ResourceArn = m.ResourceArn.ValueString();
    gen::ResourcePolicyPutRequest body;
    body.Statements = gen::List<gen::PolicyStatement>(std::move(statements));
    return t.client.identity->PutResourcePolicyWithResponse(ctx, &params, body);
  }
  static void SyncPut(Model& m, const gen::ResourcePolicy& p, tf::diag::Diagnostics& diags) { applyAPI(m, p, diags); }

  static constexpr const char* kUpdate = kPut;
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics& diags) {
    return Put(t, ctx, plan, diags);
  }
  static constexpr auto SyncUpdated = SyncPut;
};

class resourcePolicyResource final : public common::resourceFrame<resourcePolicyShape> {
 public:
  using resourceFrame::resourceFrame;

  // A put, not a create under a key: its answer is the policy as it stands.
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    resourcePolicyModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const auto answer = Shape::Put(tools(), ctx, model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const auto* got = common::Record(*client, answer, Shape::kPut, resp.diagnostics);
    if (!got) return;
    Shape::SyncPut(model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    resourcePolicyModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::ListResourcePoliciesParams params;
    params.ResourceArn = model.ResourceArn.ValueString();
    auto answer = client->identity->ListResourcePoliciesWithResponse(ctx, &params);
    const auto* got = common::Record(*client, answer, "Read resource policy", resp.diagnostics);
    if (!got) return;
    if (got->Items.empty()) {
      resp.state.RemoveResource();
      return;
    }
    applyAPI(model, got->Items.front(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewResourcePolicyResource() { return std::make_unique<resourcePolicyResource>(); }

}  // namespace iam
