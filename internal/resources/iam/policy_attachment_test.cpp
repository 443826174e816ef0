/*
 * Checks that the generated attachment and resource policy units take the platform's answer over
 * what the model held, and that an attachment's key is built from policy, target kind and target
 * reference.
 */
#include <gtest/gtest.h>

#include "codegen/generated/resource_iam_policy_attachment_api.h"
#include "codegen/generated/resource_iam_resource_policy_api.h"

namespace iam {
namespace {

namespace types = tf::types;
using policyAttachmentModel = resource_iam_policy_attachment::IamPolicyAttachmentModel;

TEST(PolicyAttachment, KeyNamesPolicyAndTargetAndTheRecordIsCopiedWhole) {
  policyAttachmentModel m;
  m.PolicyId = types::StringValue::Known("cp-1");
  m.TargetKind = types::StringValue::Known("resource");
  m.TargetRef = types::StringValue::Known("vrn:velmora:compute:p-1:instance/i-1");
  common::IdempotencyInputs key = resource_iam_policy_attachment::CreateKey(m);
  EXPECT_EQ(key.scope, "velmora_iam_policy_attachment/cp-1/resource/vrn:velmora:compute:p-1:instance/i-1");
  EXPECT_EQ(key.fingerprint, "cp-1|resource|vrn:velmora:compute:p-1:instance/i-1");

  gen::PolicyAttachment a;
  a.Id = "pa-1";
  a.PolicyId = "cp-1";
  // Kind and reference differ from the model's "resource" and its ARN, so the checks below show
  // that the answer wins over the planned values.
  a.TargetKind = gen::PolicyAttachmentTargetKind("user");
  a.TargetRef = "";
  a.ScopeType = gen::PolicyAttachmentScopeType("project");
  a.ScopeId = "p-1";
  a.CreatedAt = *gen::ParseTime("2026-03-04T05:06:07.5-01:00");
  tf::diag::Diagnostics none;
  resource_iam_policy_attachment::Sync(m, a, none);
  EXPECT_EQ(m.TargetKind.ValueString(), "user");
  // An empty reference stays a known "", not null.
  EXPECT_TRUE(Known(m.TargetRef));
  EXPECT_EQ(m.TargetRef.ValueString(), "");
  // The half second is dropped and the -01:00 offset kept.
  EXPECT_EQ(m.CreatedAt.ValueString(), "2026-03-04T05:06:07-01:00");
  // The answer set no creator, which gives null rather than "".
  EXPECT_TRUE(m.CreatedBy.IsNull());
}

TEST(ResourcePolicy, IdFollowsThePlatformsArn) {
  resource_iam_resource_policy::IamResourcePolicyModel m;
  m.ResourceArn = types::StringValue::Known("vrn:x");
  gen::ResourcePolicy p;
  p.ResourceArn = "vrn:x:canonical";
  p.ResourceKey = "instance/i-1";
  p.ScopeType = gen::ResourcePolicyScopeType("project");
  p.CreatedBy = "u-1";
  tf::diag::Diagnostics diags;
  resource_iam_resource_policy::Sync(m, p, diags);
  ASSERT_FALSE(diags.HasError());
  // Both follow the answer's longer ARN, not the configured "vrn:x".
  EXPECT_EQ(m.Id.ValueString(), "vrn:x:canonical");
  EXPECT_EQ(m.ResourceArn.ValueString(), "vrn:x:canonical");
  // Statements that the answer left unset become a known empty list, not null.
  EXPECT_TRUE(Known(m.Statements));
  EXPECT_TRUE(m.Statements.Elements().empty());
  EXPECT_EQ(m.CreatedBy.ValueString(), "u-1");
}

}  // namespace
}  // namespace iam
