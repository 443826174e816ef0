// The identity area's custom policies and custom roles under the real
// OpenTofu CLI against the fake platform: authored statements sent as
// configured and read back as the platform keeps them, changes in place and
// by replacement, import, a vanished object, and forced deletes.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

// Drives custom policies and roles through successive configurations and checks the results in the
// Terraform state, in the plan text and in the requests the fake platform recorded. Policy and
// Role render the HCL, and CallsIamPolicies picks the recorded calls of one method under a path
// prefix. State, platform objects and the request log carry over from step to step within a test,
// so the steps cannot be freely reordered; the log is cleared where only a later step's calls
// should count.
std::vector<nlohmann::json> CallsIamPolicies(FakeServer& fake, std::string_view method, std::string_view prefix) {
  auto all = fake.Requests(prefix);
  // The streamed text is evaluated only when the check fails, so error() is not called on a good
  // result. EXPECT does not leave the function, hence the separate return below.
  EXPECT_TRUE(all) << all.error().Text();
  std::vector<nlohmann::json> out;
  if (!all) return out;
  for (auto& r : *all) {
    if (r.value("method", "") == method) out.push_back(std::move(r));
  }
  return out;
}

class IAMPolicies : public VelmoraTest {};

// Only the name is quoted here. The description is a whole HCL line, so "" leaves the attribute
// out (null), while "  description = \"\"" sets it to an empty string; the tests depend on that
// difference. The statements are pasted in as raw HCL, and doubled braces come out of fmt as
// single ones.
std::string Policy(std::string_view name, std::string_view description, std::string_view statements) {
  return fmt::format(R"(
resource "velmora_iam_custom_policy" "p" {{
  name       = {}
  scope_type = "project"
  scope_id   = "p-e2e"
{}
  statements = {}
}}
)",
                     HCLQuote(name), description, statements);
}

// One statement with the two forms the platform never echoes: an empty
// conditions list and a null action.
constexpr std::string_view kQuirky = R"([
    {
      effect     = "permit"
      actions    = ["compute:StartInstance", null]
      resources  = { kind = "scope" }
      conditions = []
    },
    {
      effect      = "forbid"
      not_actions = ["compute:TerminateInstance"]
      resources   = { kind = "arns", arns = ["vrn:velmora:compute:p-e2e:instance/i-1"] }
      conditions  = [{ key = "request.sourceIp", op = "notIpAddress", values = ["10.0.0.0/8"] }]
    },
  ])";

// Replacing kQuirky with this changes the statements but neither name nor scope, which is what
// lets the lifecycle test expect an update in place.
constexpr std::string_view kPlain = R"([
    {
      effect    = "permit"
      actions   = ["compute:*"]
      resources = { kind = "scope" }
    },
  ])";

TEST_F(IAMPolicies, CustomPolicyLifecycle) {
  Configure(Policy("audit-read", "  description = \"\"", kQuirky));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_custom_policy.p");
  const std::string id = st["id"];
  EXPECT_THAT(id, ::testing::StartsWith("cp-"));
  EXPECT_EQ(st["description"], "");
  EXPECT_THAT(st["cedar"].get<std::string>(), HasSubstr("forbid"));
  std::vector<nlohmann::json> creates = CallsIamPolicies(fake(), "POST", "/v1/iam/custom-policies");
  ASSERT_EQ(creates.size(), 1u);
  // Parsed JSON compares objects without regard to key order but arrays in order. The null action
  // and the empty conditions list of kQuirky have to be gone from the body, not sent as null or
  // [].
  EXPECT_EQ(Body(creates[0]), nlohmann::json::parse(R"({
    "description": "", "name": "audit-read", "scopeId": "p-e2e", "scopeType": "project",
    "statements": [
      {"actions": ["compute:StartInstance"], "effect": "permit", "resources": {"kind": "scope"}},
      {"conditions": [{"key": "request.sourceIp", "op": "notIpAddress", "values": ["10.0.0.0/8"]}],
       "effect": "forbid", "notActions": ["compute:TerminateInstance"],
       "resources": {"arns": ["vrn:velmora:compute:p-e2e:instance/i-1"], "kind": "arns"}}]})"));

  // New statements and no description: one PUT with "description": "".
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Policy("audit-read", "", kPlain));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  std::vector<nlohmann::json> puts = CallsIamPolicies(fake(), "PUT", "/v1/iam/custom-policies/" + id);
  ASSERT_EQ(puts.size(), 1u);
  // The whole body is compared, so a name or scope field in the update would fail here.
  EXPECT_EQ(Body(puts[0]), nlohmann::json::parse(R"({"description": "",
    "statements": [{"actions": ["compute:*"], "effect": "permit", "resources": {"kind": "scope"}}]})"));
  st = State("velmora_iam_custom_policy.p");
  // The PUT carried "", yet the configuration leaves the attribute out, so the state has to hold
  // null and not the value that was sent.
  EXPECT_TRUE(st["description"].is_null());
  EXPECT_EQ(st["id"], id);

  // Imported by identifier.
  ASSERT_TRUE(StateRemove("velmora_iam_custom_policy.p"));
  // Import refuses an address that is already in the state, so the entry is removed first. That
  // removal only makes Terraform forget the policy; the platform still has it under this id.
  ASSERT_TRUE(Import("velmora_iam_custom_policy.p", id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A new name is a new policy; the old one is forced out.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Policy("audit-write", "  description = \"writes\"", kPlain));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  std::vector<nlohmann::json> deletes = CallsIamPolicies(fake(), "DELETE", "/v1/iam/custom-policies/");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0]["path"], "/v1/iam/custom-policies/" + id);
  EXPECT_EQ(deletes[0]["query"], "force=true");
  const std::string second = State("velmora_iam_custom_policy.p")["id"];

  // Gone behind Terraform's back: planned as a create. (The create then
  // names another policy: the same name in the same scope carries the same
  // idempotency key, which the platform answers with its first reply.)
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/custom-policies/" + second));
  // The state still lists the policy; the refresh that comes with the plan finds it missing.
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  Configure(Policy("audit-write-2", "  description = \"writes again\"", kPlain));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // A refused delete keeps it.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "DELETE"},
                               {"pathPrefix", "/v1/iam/custom-policies/"},
                               {"times", 1},
                               {"status", 409}}));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Delete custom policy"));
  // The fault was limited to one DELETE and the failed destroy met it, so this second destroy can
  // go through.
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The configuration breaks four rules across two resources, and a single plan has to report all of
// them, so checking must not stop at the first problem.
TEST_F(IAMPolicies, TheStatementsAreCheckedBeforeAnyCall) {
  Configure(Policy("audit-read", "", R"([
    { effect = "allow", resources = { kind = "everything" }, conditions = [{ key = "k", op = "like" }] },
  ])") + R"(
resource "velmora_iam_custom_role" "none" {
  name       = "nothing"
  scope_type = "project"
  statements = []
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  const std::string out = LastOutput();
  EXPECT_THAT(out, HasSubstr("statements[0].effect"));
  EXPECT_THAT(out, HasSubstr("statements[0].resources.kind"));
  EXPECT_THAT(out, HasSubstr("statements[0].conditions[0].op"));
  EXPECT_THAT(out, HasSubstr("list must contain at least 1 elements"));
  auto calls = fake().Requests("/v1/");
  ASSERT_TRUE(calls);
  EXPECT_TRUE(calls->empty());
}

// Statements whose lists the terse platform answers reversed: the
// statements, the actions, the ARNs, the conditions and their values.
constexpr std::string_view kOrdered = R"([
    {
      effect    = "permit"
      actions   = ["storage:AttachVolume", "storage:DetachVolume"]
      resources = { kind = "arns", arns = ["vrn:velmora:storage:p-e2e:volume/v-1", "vrn:velmora:storage:p-e2e:volume/v-2"] }
      conditions = [
        { key = "resource.tags.team", op = "in", values = ["a", "b"] },
        { key = "resource.type", op = "eq", value = "volume" },
      ]
    },
    {
      effect    = "forbid"
      actions   = ["storage:DeleteVolume"]
      resources = { kind = "scope" }
    },
  ])";

TEST_F(IAMPolicies, StatementsAnsweredInAnotherOrderApplyAndImportPlanNothing) {
  ASSERT_TRUE(fake().SetTerse(true));
  Configure(Policy("volume-operators", "", kOrdered) + fmt::format(R"(
resource "velmora_iam_custom_role" "r" {{
  name       = "volume-operator"
  scope_type = "project"
  statements = {}
}}
)",
                                                                   kOrdered));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_iam_custom_policy.p")["id"];
  // The platform answers these two actions as Detach, Attach; the state must still show the
  // configured Attach, Detach.
  EXPECT_EQ(State("velmora_iam_custom_role.r")["statements"][0]["actions"],
            nlohmann::json({"storage:AttachVolume", "storage:DetachVolume"}));

  ASSERT_TRUE(StateRemove("velmora_iam_custom_policy.p")) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_iam_custom_role.r")) << LastOutput();
  ASSERT_TRUE(Import("velmora_iam_custom_policy.p", id)) << LastOutput();
  ASSERT_TRUE(Import("velmora_iam_custom_role.r", "volume-operator")) << LastOutput();
  // After an import the state is built from the platform's reversed answer, with no earlier
  // configured order to fall back on. An empty plan therefore shows that the order of these lists
  // is not treated as a difference.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another action is still a change.
  Configure(Policy("volume-operators", "", R"([{ effect = "permit", actions = ["storage:AttachVolume"],
    resources = { kind = "scope" } }])"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // The last configuration also drops the custom role, so the plan contains a deletion too. Naming
  // the address ties the check to the policy.
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_custom_policy.p will be updated in-place"));
}

// The name is fixed, so two calls differ only in scope type and description. As in Policy, the
// description is a full HCL line or empty.
std::string Role(std::string_view scope_type, std::string_view description) {
  return fmt::format(R"(
resource "velmora_iam_custom_role" "r" {{
  name       = "auditor"
  scope_type = {}
{}
  statements = [{{ effect = "permit", actions = ["iam:Get*"], resources = {{ kind = "scope" }} }}]
}}
)",
                     HCLQuote(scope_type), description);
}

TEST_F(IAMPolicies, CustomRoleLifecycle) {
  Configure(Role("organization", "  description = \"reads\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_custom_role.r");
  EXPECT_THAT(st["id"].get<std::string>(), ::testing::StartsWith("cr-"));
  EXPECT_EQ(st["description"], "reads");

  ASSERT_TRUE(fake().ClearRequests());
  Configure(Role("organization", "  description = \"\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  std::vector<nlohmann::json> puts = CallsIamPolicies(fake(), "PUT", "/v1/iam/custom-roles/auditor");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(Body(puts[0])["description"], "");
  EXPECT_EQ(State("velmora_iam_custom_role.r")["description"], "");

  // Imported by name, not by identifier.
  Configure(Role("organization", ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_iam_custom_role.r"));
  ASSERT_TRUE(Import("velmora_iam_custom_role.r", "auditor")) << LastOutput();
  // The role was last seen with an empty description, while the configuration now has none; the
  // two must not count as a change after an import.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another scope type is another role.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Role("project", ""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_iam_custom_role.r")["scope_type"], "project");
  std::vector<nlohmann::json> deletes = CallsIamPolicies(fake(), "DELETE", "/v1/iam/custom-roles/auditor");
  // The replacement role has the same name and so the same path; filtering by method keeps its own
  // calls out of this count.
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0]["query"], "force=true");

  // Roles are addressed by name, so this path now means the replacement created above, not the
  // role already deleted.
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/custom-roles/auditor"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  // The plan did not write the state, which still lists the vanished role; destroying must succeed
  // all the same.
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
