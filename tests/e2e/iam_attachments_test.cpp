// The identity area's policy attachments and resource policies under the
// real OpenTofu CLI against the fake platform.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

// Drives policy attachments and resource policies through apply, import, replacement, removal on
// the platform and destroy, and checks each step twice: in the state Terraform keeps and in the
// requests the fake recorded. A test builds its HCL with Attached or ResourcePolicy, hands it to
// Configure, applies, and then reads State and this filter over the request log. The log grows
// over a whole test, so ClearRequests has to come before a step whose requests are counted.
// Identifiers are read from the state after an apply and carried into the later paths and import
// IDs, so the steps depend on their order.
std::vector<nlohmann::json> CallsIamAttachments(FakeServer& fake, std::string_view method, std::string_view prefix) {
  auto all = fake.Requests(prefix);
  EXPECT_TRUE(all) << all.error().Text();
  std::vector<nlohmann::json> out;
  // The EXPECT above does not stop the function, and an ASSERT cannot be used in one that returns
  // a value. The empty list makes a caller's size check fail instead of a failed result being
  // dereferenced.
  if (!all) return out;
  for (auto& r : *all) {
    if (r.value("method", "") == method) out.push_back(std::move(r));
  }
  return out;
}

class IAMAttachments : public VelmoraTest {};

// target_kind is quoted here, but target_ref goes in as raw HCL so that it can be a reference such
// as velmora_iam_group.g.id. A literal target must come already quoted through HCLQuote. The
// references also make Terraform create the policy and the group before the attachment.
std::string Attached(std::string_view target_kind, std::string_view target_ref) {
  return fmt::format(R"(
resource "velmora_iam_custom_policy" "p" {{
  name       = "reader"
  scope_type = "project"
  scope_id   = "p-e2e"
  statements = [{{ effect = "permit", actions = ["compute:Get*"], resources = {{ kind = "scope" }} }}]
}}

resource "velmora_iam_group" "g" {{
  name = "readers"
}}

resource "velmora_iam_policy_attachment" "a" {{
  policy_id   = velmora_iam_custom_policy.p.id
  target_kind = {}
  target_ref  = {}
}}
)",
                     HCLQuote(target_kind), target_ref);
}

TEST_F(IAMAttachments, PolicyAttachmentLifecycle) {
  Configure(Attached("group", "velmora_iam_group.g.id"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string policy = State("velmora_iam_custom_policy.p")["id"];
  const std::string group = State("velmora_iam_group.g")["id"];
  nlohmann::json st = State("velmora_iam_policy_attachment.a");
  const std::string id = st["id"];
  EXPECT_THAT(id, ::testing::StartsWith("pa-"));
  EXPECT_EQ(st["scope_type"], "project");
  EXPECT_EQ(st["scope_id"], "p-e2e");
  std::vector<nlohmann::json> attaches = CallsIamAttachments(fake(), "POST", "/v1/iam/custom-policies/" + policy + "/attachments");
  ASSERT_EQ(attaches.size(), 1u);
  // Equality is exact: the group reference has been resolved to its identifier, and scope_type and
  // scope_id, though present in the state, are not sent.
  EXPECT_EQ(Body(attaches[0]), nlohmann::json({{"targetKind", "group"}, {"targetRef", group}}));

  // Imported as policy:attachment; other forms are refused.
  ASSERT_TRUE(StateRemove("velmora_iam_policy_attachment.a"));
  ASSERT_TRUE(Init());
  // The separator is there but the policy half is empty, so looking for a colon alone would let
  // this through. The refusal must leave the address free for the valid import that follows.
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_iam_policy_attachment.a", ":" + id}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Expected `<policy_id>:<attachment_id>` (e.g. `cp-abc:pa-xyz`), got :" + id));
  ASSERT_TRUE(Import("velmora_iam_policy_attachment.a", policy + ":" + id)) << LastOutput();
  // The import ID carries only two identifiers, so an empty plan shows that the target and its
  // kind were read back from the platform.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another target replaces the attachment; a resource ARN is sent as is.
  ASSERT_TRUE(fake().ClearRequests());
  const std::string arn = "vrn:velmora:compute:p-e2e:instance/i-1";
  // The ARN is a literal, so it is quoted here, unlike the group reference above.
  Configure(Attached("resource", HCLQuote(arn)));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_iam_policy_attachment.a")["target_ref"], arn);
  // The prefix spans the custom policies themselves as well as their attachments. One DELETE in
  // all therefore also shows that the policy was not deleted along with its attachment.
  std::vector<nlohmann::json> detaches = CallsIamAttachments(fake(), "DELETE", "/v1/iam/custom-policies/");
  ASSERT_EQ(detaches.size(), 1u);
  EXPECT_EQ(detaches[0]["path"], "/v1/iam/custom-policies/" + policy + "/attachments/" + id);

  // Detached behind Terraform's back: attached again.
  const std::string second = State("velmora_iam_policy_attachment.a")["id"];
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/custom-policies/" + policy + "/attachments/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_policy_attachment.a will be created"));

  // The policy gone: the attachment goes with it.
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/custom-policies/" + policy));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  // A plan saves nothing and no apply has run since the detachment, so the state still names both
  // objects and the refresh has to drop both.
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_custom_policy.p will be created"));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_policy_attachment.a will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// principal is inserted as raw HCL, an object such as { kind = "any" }, while the ARN is quoted.
// The empty conditions list is always written, which matters to the request body and to import
// below.
std::string ResourcePolicy(std::string_view arn, std::string_view principal) {
  return fmt::format(R"(
resource "velmora_iam_resource_policy" "r" {{
  resource_arn = {}
  statements = [{{
    effect     = "permit"
    actions    = ["compute:StartInstance"]
    principals = {}
    conditions = []
  }}]
}}
)",
                     HCLQuote(arn), principal);
}

TEST_F(IAMAttachments, ResourcePolicyLifecycle) {
  const std::string arn = "vrn:velmora:compute:p-e2e:instance/i-1";
  Configure(ResourcePolicy(arn, R"({ kind = "user", ref = "u-ada" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_resource_policy.r");
  // The ARN itself is the identifier. For vrn:velmora:compute:p-e2e:instance/i-1, scope_id equals
  // the fourth part and resource_key the last.
  EXPECT_EQ(st["id"], arn);
  EXPECT_EQ(st["resource_key"], "instance/i-1");
  EXPECT_EQ(st["scope_id"], "p-e2e");
  std::vector<nlohmann::json> puts = CallsIamAttachments(fake(), "PUT", "/v1/iam/resource-policies");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_THAT(puts[0].value("query", ""), HasSubstr("resourceArn="));
  // A missing header falls back to an empty array, so this holds when the put carries no
  // idempotency key at all.
  EXPECT_TRUE(puts[0]["headers"].value("idempotency-key", nlohmann::json::array()).empty());
  // The empty conditions list is left out of the body, and the ARN appears only in the query.
  EXPECT_EQ(Body(puts[0]), nlohmann::json::parse(R"({"statements":[{"actions":["compute:StartInstance"],
    "effect":"permit","principals":{"kind":"user","ref":"u-ada"}}]})"));

  // Changed in place by the same put.
  ASSERT_TRUE(fake().ClearRequests());
  // Only the principal differs; the ARN stays the same, which is why this is an update and not a
  // replacement.
  Configure(ResourcePolicy(arn, R"({ kind = "any" })"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(CallsIamAttachments(fake(), "PUT", "/v1/iam/resource-policies").size(), 1u);

  // Imported by its ARN (the configuration without the empty conditions,
  // which nothing reads back).
  Configure(R"(
resource "velmora_iam_resource_policy" "r" {
  resource_arn = "vrn:velmora:compute:p-e2e:instance/i-1"
  statements = [{
    effect     = "permit"
    actions    = ["compute:StartInstance"]
    principals = { kind = "any" }
  }]
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_iam_resource_policy.r"));
  ASSERT_TRUE(Import("velmora_iam_resource_policy.r", arn)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another ARN replaces it.
  ASSERT_TRUE(fake().ClearRequests());
  const std::string other = "vrn:velmora:compute:p-e2e:instance/i-2";
  Configure(ResourcePolicy(other, R"({ kind = "any" })"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Only the old ARN's policy is deleted; the new one arrives by its own put.
  EXPECT_EQ(CallsIamAttachments(fake(), "DELETE", "/v1/iam/resource-policies").size(), 1u);

  // Gone behind Terraform's back: the list is empty and a put is planned.
  auto objects = fake().Control("GET", "objects");
  ASSERT_TRUE(objects);
  // The paths are found by prefix in the fake's listing rather than built from the ARN. The loop
  // walks the reply already received, so removing objects from the fake does not disturb it.
  for (const auto& [path, object] : objects->body["objects"].items()) {
    if (path.starts_with("/v1/iam/resource-policies/")) {
      ASSERT_TRUE(fake().RemoveObject(path));
    }
  }
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  // The policy is already gone, and destroy must still succeed.
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
