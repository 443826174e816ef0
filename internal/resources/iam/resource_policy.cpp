#include "internal/resources/iam/resource_policy.h"

#include <utility>

#include "codegen/generated/resource_iam_resource_policy_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace types = tf::types;
using tf::tftypes::AttributePath;

void applyAPI(resourcePolicyModel& model, const gen::ResourcePolicy& p, tf::diag::Diagnostics& diags) {
  resourcePolicyModel answered = model;
  resource_iam_resource_policy::Sync(answered, p, diags);
  if (diags.HasError()) return;
  answered.Statements = keepEquivalentStatements(model.Statements, std::move(answered.Statements));
  model = std::move(answered);
}

bool putResourcePolicy(const common::frameTools& t, const base::Context& ctx, resourcePolicyModel& m,
                       const std::string& summary, tf::diag::Diagnostics& diags) {
  const gen::ResourcePolicyPutRequest body = resource_iam_resource_policy::PutBody(m, diags);
  if (diags.HasError()) return false;
  gen::PutResourcePolicyParams params;
  params.ResourceArn = m.ResourceArn.ValueString();
  const auto answer = t.client.identity->PutResourcePolicyWithResponse(ctx, &params, body);
  const auto* got = common::Record(t.client, answer, summary, diags);
  if (!got) return false;
  applyAPI(m, *got, diags);
  return !diags.HasError();
}

base::Result<gen::ListResourcePoliciesResponse> listResourcePolicy(const common::frameTools& t,
                                                                   const base::Context& ctx,
                                                                   const resourcePolicyModel& m) {
  gen::ListResourcePoliciesParams params;
  params.ResourceArn = m.ResourceArn.ValueString();
  return t.client.identity->ListResourcePoliciesWithResponse(ctx, &params);
}

bool resourcePolicyListed(resourcePolicyModel& m, const gen::ResourcePolicyList& listed,
                          tf::diag::Diagnostics& diags) {
  if (listed.Items.empty()) return false;
  applyAPI(m, listed.Items.front(), diags);
  return true;
}

base::Result<gen::DeleteResourcePolicyResponse> deleteResourcePolicy(const common::frameTools& t,
                                                                     const base::Context& ctx,
                                                                     const resourcePolicyModel& m) {
  gen::DeleteResourcePolicyParams params;
  params.ResourceArn = m.ResourceArn.ValueString();
  return t.client.identity->DeleteResourcePolicyWithResponse(ctx, &params);
}

void importResourcePolicy(const base::Context&, const tf::resource::ImportStateRequest& req,
                          tf::resource::ImportStateResponse& resp, std::string_view) {
  resp.diagnostics.Append(
      resp.state.SetAttribute(AttributePath().WithAttributeName("resource_arn"), types::StringValue::Known(req.id)));
  resp.diagnostics.Append(
      resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(req.id)));
}

}  // namespace iam
