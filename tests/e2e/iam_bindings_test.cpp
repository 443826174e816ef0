// The identity area's role bindings of users and of groups under the real
// OpenTofu CLI against the fake platform: grants under a deterministic key,
// bindings found over pages, a repeated page token, a group gone part way
// through its list, revokes refused and already done, import and
// replacement.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

// Takes role bindings of users and groups through grant, paged reading, import, replacement,
// revocation and removal on the platform, comparing Terraform's state and plans with the requests
// the fake recorded. UserBindings and GroupBindings generate the HCL, Knobs changes how the fake
// answers lists, and this filter picks out requests by method and path prefix. Knob settings and
// the request log both outlast the step that touched them. A test therefore turns a disruptive
// knob off before it next needs good answers, and clears the log before it counts.
std::vector<nlohmann::json> CallsIamBindings(FakeServer& fake, std::string_view method, std::string_view prefix) {
  auto all = fake.Requests(prefix);
  EXPECT_TRUE(all) << all.error().Text();
  std::vector<nlohmann::json> out;
  // The EXPECT above lets the function go on, so a failed log read ends here with an empty list
  // and the caller's count check fails too.
  if (!all) return out;
  for (auto& r : *all) {
    if (r.value("method", "") == method) out.push_back(std::move(r));
  }
  return out;
}

class IAMBindings : public VelmoraTest {
 protected:
  // The ASSERTs need a void function and return only from this one: a failed setting marks the
  // test failed, but the test's next line still runs. The status is checked apart from the result
  // because a refused setting is still an answer.
  void Knobs(const nlohmann::json& settings) {
    auto set = fake().Control("PUT", "iam/settings", settings);
    ASSERT_TRUE(set) << set.error().Text();
    ASSERT_EQ(set->status, 200) << set->body.dump();
  }
};

// A user with one binding per role in `roles`.
std::string UserBindings(const std::vector<std::string>& roles, std::string_view scope_type = "project",
                         std::string_view scope_id = "p-e2e") {
  // This block is not passed through fmt, so its braces are single; the formatted blocks below
  // double theirs.
  std::string hcl = R"(
resource "velmora_user" "u" {
  email        = "rb@example.com"
  display_name = "RB"
}
)";
  // The label is the index, not the role: {"a", "b", "c"} gives b0, b1 and b2. A changed role at
  // the same index thus keeps its address, and Terraform plans a replacement rather than an
  // unrelated new resource.
  for (std::size_t i = 0; i < roles.size(); ++i) {
    hcl += fmt::format(R"(
resource "velmora_role_binding" "b{}" {{
  user_id    = velmora_user.u.id
  role       = {}
  scope_type = {}
  scope_id   = {}
}}
)",
                       i, HCLQuote(roles[i]), HCLQuote(scope_type), HCLQuote(scope_id));
  }
  return hcl;
}

TEST_F(IAMBindings, RoleBindingLifecycle) {
  Configure(UserBindings({"project-admin"}));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string user = State("velmora_user.u")["id"];
  nlohmann::json st = State("velmora_role_binding.b0");
  const std::string first = st["id"];
  EXPECT_THAT(first, ::testing::StartsWith("rb-"));
  std::vector<nlohmann::json> grants = CallsIamBindings(fake(), "POST", "/v1/iam/users/" + user + "/role-bindings");
  ASSERT_EQ(grants.size(), 1u);
  // The user is named by the path alone; the body holds just the role and its scope.
  EXPECT_EQ(Body(grants[0]), nlohmann::json::parse(R"({"role":"project-admin","scopeId":"p-e2e","scopeType":"project"})"));

  // Another role is another binding: revoke, then grant.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(UserBindings({"project-viewer"}));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_role_binding.b0")["id"];
  EXPECT_NE(second, first);
  std::vector<nlohmann::json> revokes = CallsIamBindings(fake(), "DELETE", "/v1/iam/users/");
  ASSERT_EQ(revokes.size(), 1u);
  // The revoke names the first binding's identifier, the one the state held before the
  // replacement.
  EXPECT_EQ(revokes[0]["path"], "/v1/iam/users/" + user + "/role-bindings/" + first);

  // Imported as user:binding; a bare binding identifier is refused.
  ASSERT_TRUE(StateRemove("velmora_role_binding.b0"));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_role_binding.b0", second}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Invalid import ID"));
  EXPECT_THAT(LastOutput(), HasSubstr("Expected `<user_id>:<rb_id>` (e.g. `u-abc123:rb-xyz789`), got " + second));
  ASSERT_TRUE(Import("velmora_role_binding.b0", user + ":" + second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  // The role is not part of the import ID, so this value was read from the platform.
  EXPECT_EQ(State("velmora_role_binding.b0")["role"], "project-viewer");

  // Revoked behind Terraform's back: granted again.
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/users/" + user + "/role-bindings/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_role_binding.b0 will be created"));
  // The binding is missing on the platform at this point, so the apply grants it anew, this time
  // with the install scope, under the same user.
  Configure(UserBindings({"project-viewer"}, "install", "install"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // A refused revoke keeps the binding.
  ASSERT_TRUE(fake().AddFault(
      {{"action", "status"}, {"method", "DELETE"}, {"pathPrefix", "/v1/iam/users/"}, {"times", 1}, {"status", 409}}));
  ASSERT_TRUE(Init());
  // The prefix would match the user's own DELETE as well, but Terraform destroys dependents first,
  // so the binding's revoke meets the single 409. The user is then left alone, since its binding
  // still stands.
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Delete role binding"));
  EXPECT_THAT(LastOutput(), HasSubstr("409"));
  // Were the binding dropped from the state here, the destroy that follows would never revoke it.
  EXPECT_FALSE(State("velmora_role_binding.b0").is_null());
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(IAMBindings, BindingsOnLaterPagesAndARepeatedToken) {
  // One binding a page forces every lookup to deal with page tokens.
  Knobs({{"pageSize", 1}});
  Configure(UserBindings({"a", "b", "c"}));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Each refresh walks the pages: three bindings, one a page.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  std::vector<nlohmann::json> lists = CallsIamBindings(fake(), "GET", "/v1/iam/users/");
  int with_token = 0;
  for (const auto& l : lists) with_token += l.value("query", "").find("page_token=") != std::string::npos;
  // Only requests after the first page carry a token, so three bindings each read over three pages
  // give 3 * 2 = 6. Lookups that stopped at their own binding would give 0 + 1 + 2 = 3.
  EXPECT_GE(with_token, 6) << "every binding is read over its three pages";

  Knobs({{"repeatPageToken", true}});
  ASSERT_TRUE(Init());
  // With the token repeating, the walk would never reach a last page; the plan has to end with an
  // error instead of looping.
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Read role binding"));
  EXPECT_THAT(LastOutput(), HasSubstr("o-again"));
  // Destroy refreshes first, so it would fail on the same repeated token if this stayed on.
  Knobs({{"repeatPageToken", false}});
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The index serves as both label and role, so a count of 2 gives b0 with role-0 and b1 with
// role-1, both on the same organization scope.
std::string GroupBindings(int count) {
  std::string hcl = R"(
resource "velmora_iam_group" "g" {
  name = "binders"
}
)";
  for (int i = 0; i < count; ++i) {
    hcl += fmt::format(R"(
resource "velmora_iam_group_role_binding" "b{}" {{
  group_id   = velmora_iam_group.g.id
  role       = "role-{}"
  scope_type = "organization"
  scope_id   = "o-acme"
}}
)",
                       i, i);
  }
  return hcl;
}

TEST_F(IAMBindings, GroupRoleBindingLifecycle) {
  // With one binding a page, the two bindings fall on different pages, which the later 404 on the
  // second page relies on.
  Knobs({{"pageSize", 1}});
  Configure(GroupBindings(2));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string group = State("velmora_iam_group.g")["id"];
  const std::string b1 = State("velmora_iam_group_role_binding.b1")["id"];
  std::vector<nlohmann::json> grants = CallsIamBindings(fake(), "POST", "/v1/iam/groups/" + group + "/role-bindings");
  ASSERT_EQ(grants.size(), 2u);
  std::vector<nlohmann::json> bodies = {Body(grants[0]), Body(grants[1])};
  // Neither binding depends on the other, so Terraform may create them at the same time and the
  // grants can arrive in either order.
  EXPECT_THAT(bodies, ::testing::UnorderedElementsAre(
                          nlohmann::json::parse(R"({"role":"role-0","scopeId":"o-acme","scopeType":"organization"})"),
                          nlohmann::json::parse(R"({"role":"role-1","scopeId":"o-acme","scopeType":"organization"})")));

  ASSERT_TRUE(StateRemove("velmora_iam_group_role_binding.b1"));
  ASSERT_TRUE(Import("velmora_iam_group_role_binding.b1", group + ":" + b1)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Init());
  // The separator is present but the binding half is empty, and that is refused like any other
  // malformed ID.
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_iam_group_role_binding.b1", group + ":"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Expected `<group_id>:<rb_id>` (e.g. `g-abc:rb-xyz`), got " + group + ":"));

  // The group's list answers 404 on its second page: the group is gone,
  // and both bindings with it, the one on the first page too.
  Knobs({{"groupGoneOnLaterPages", true}});
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group_role_binding.b0 will be created"));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group_role_binding.b1 will be created"));
  // The plan saved nothing, so the state still holds both bindings. With the knob left on, the
  // apply below would take them for gone and grant them again, spoiling its count of one.
  Knobs({{"groupGoneOnLaterPages", false}});

  // A new role replaces a binding.
  ASSERT_TRUE(fake().ClearRequests());
  // The extra binding is a third resource beside b0 and b1, whose blocks are unchanged, so just
  // one grant is expected.
  Configure(GroupBindings(2) + R"(
resource "velmora_iam_group_role_binding" "extra" {
  group_id   = velmora_iam_group.g.id
  role       = "extra"
  scope_type = "install"
  scope_id   = "install"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // The trailing slash keeps a POST to the groups collection itself out of the count.
  EXPECT_EQ(CallsIamBindings(fake(), "POST", "/v1/iam/groups/").size(), 1u);

  // The group removed behind Terraform's back: everything is planned anew.
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/groups/" + group));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group_role_binding.extra will be created"));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group.g will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
