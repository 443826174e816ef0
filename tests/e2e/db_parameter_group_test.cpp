// velmora_db_parameter_group under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Takes a parameter group through its life, where the group and its parameters are separate
// objects on the platform: a create posts the group and then patches the parameters, and an update
// may touch either one. The tests compare the bodies sent, the resulting state and what the fake
// holds. The name is fixed, so both paths stay the same throughout a test, even when a new family
// replaces the group.
std::string ParameterGroup(std::string_view family, std::string_view extra) {
  return fmt::format(R"(resource "velmora_db_parameter_group" "main" {{
  name   = "main-pg"
  family = "{}"
{}
}}
)",
                     family, extra);
}

class ParameterGroupE2E : public VelmoraTest {
 protected:
  static std::string GroupPath() { return fmt::format("/v1/projects/{}/db/parameter-groups/main-pg", kProject); }
  static std::string ParametersPath() { return GroupPath() + "/parameters"; }
  // The platform's value and source of one parameter.
  std::pair<std::string, std::string> Parameter(const std::string& name) {
    // EXPECT does not stop the test, so the explicit check below keeps an absent list from being
    // dereferenced. A failed lookup and an unknown name both give a pair of empty strings, which
    // matches none of the expected values.
    auto list = fake().Object(ParametersPath());
    EXPECT_TRUE(list && list->has_value());
    if (!list || !list->has_value()) return {};
    for (const auto& p : (**list)["items"]) {
      if (p["name"] == name) return {p["value"], p["source"]};
    }
    return {};
  }
  // Without a refresh, the update's own request is the one to meet a planted fault. A fault set
  // for one GET of the parameters would otherwise be used up by the refresh, and the step under
  // test would succeed.
  testing::AssertionResult ApplyFails() {
    if (auto r = Init(); !r) return r;
    return ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve", "-refresh=false"}, 1);
  }
};

TEST_F(ParameterGroupE2E, LifecycleParametersReplaceImportDestroy) {
  Configure(ParameterGroup("postgres16", R"(  description = ""
  parameters  = { max_connections = "200", work_mem = "8MB" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_db_parameter_group.main");
  // An empty description stays "" in state and is sent as "" in the create, not dropped or turned
  // into null.
  EXPECT_EQ(created["description"], "");
  EXPECT_EQ(created["is_default"], false);
  EXPECT_EQ(created["parameters"], (nlohmann::json{{"max_connections", "200"}, {"work_mem", "8MB"}}));
  auto creates = Bodies("POST", fmt::format("/v1/projects/{}/db/parameter-groups", kProject));
  ASSERT_EQ(creates.size(), 1u);
  // The create carries no parameters; they follow in the single PATCH checked next.
  EXPECT_EQ(creates[0], (nlohmann::json{{"description", ""}, {"family", "postgres16"}, {"name", "main-pg"}}));
  auto modifies = Bodies("PATCH", ParametersPath());
  ASSERT_EQ(modifies.size(), 1u);
  // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an object.
  // Each parameter is thus an object with name and value, and the two together form an array.
  EXPECT_EQ(modifies[0], (nlohmann::json{{"parameters",
                                          {{{"name", "max_connections"}, {"value", "200"}},
                                           {{"name", "work_mem"}, {"value", "8MB"}}}}}));

  // A changed value and a removed one travel in one call, the reset last.
  Configure(ParameterGroup("postgres16", R"(  description = "main"
  parameters  = { max_connections = "300" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  modifies = Bodies("PATCH", ParametersPath());
  ASSERT_EQ(modifies.size(), 1u);
  // work_mem is reset by sending the catalogue default, 4MB, as a value. Afterwards the platform
  // reports its source as engine-default.
  EXPECT_EQ(modifies[0], (nlohmann::json{{"parameters",
                                          {{{"name", "max_connections"}, {"value", "300"}},
                                           {{"name", "work_mem"}, {"value", "4MB"}}}}}));
  EXPECT_EQ(Parameter("work_mem"), std::make_pair(std::string("4MB"), std::string("engine-default")));
  EXPECT_EQ(State("velmora_db_parameter_group.main")["parameters"],
            (nlohmann::json{{"max_connections", "300"}}));

  // Left out of the configuration, the parameters are not touched by an
  // update of the tags.
  Configure(ParameterGroup("postgres16", R"(  description = "main"
  tags        = { env = "test" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Bodies("PATCH", ParametersPath()).empty());
  auto patches = Bodies("PATCH", GroupPath());
  ASSERT_EQ(patches.size(), 1u);
  // The description goes along although only the tags changed.
  EXPECT_EQ(patches[0], (nlohmann::json{{"description", "main"}, {"tags", {{"env", "test"}}}}));
  // Leaving `parameters` out means "don't manage them", so the state keeps the known map.
  EXPECT_EQ(State("velmora_db_parameter_group.main")["parameters"],
            (nlohmann::json{{"max_connections", "300"}}));

  // Imported as <project>/<name>.
  ASSERT_TRUE(StateRemove("velmora_db_parameter_group.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_db_parameter_group.main", fmt::format("{}/main-pg", kProject))) << LastOutput();
  EXPECT_EQ(State("velmora_db_parameter_group.main")["project_id"], kProject);
  // The parameters are still out of the configuration, so whatever the import read for them is no
  // change.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another family replaces the group.
  Configure(ParameterGroup("postgres17", R"(  description = "main"
  tags        = { env = "test" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_db_parameter_group.main")["family"], "postgres17");
  // The new group was never given parameters, and the old group's map must not carry over to it.
  EXPECT_TRUE(State("velmora_db_parameter_group.main")["parameters"].is_null());

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(GroupPath());
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(ParameterGroupE2E, AVanishedGroupIsPlannedAgain) {
  Configure(ParameterGroup("postgres16", ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Deleted behind Terraform's back, so the refresh has to drop the group from state for the plan
  // to offer a create.
  ASSERT_TRUE(fake().RemoveObject(GroupPath()));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_db_parameter_group.main will be created"), std::string::npos)
      << LastOutput();
}

TEST_F(ParameterGroupE2E, AParameterWithoutDefaultIsKeptWithAWarning) {
  Configure(ParameterGroup("postgres16", R"(  parameters = { shared_preload_libraries = "pg_cron" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // An empty map is not the same as no map: it manages the parameters and asks for the removal of
  // those set before.
  Configure(ParameterGroup("postgres16", R"(  parameters = {})"));
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_NE(LastOutput().find("Parameter kept"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("parameter shared_preload_libraries was removed from the configuration but has no "
                              "catalog default to return to; it keeps its value"),
            std::string::npos)
      << LastOutput();
  // State holds the empty map that was planned, although the platform kept the value. The next
  // refresh brings the two apart again, which is why the plan below has changes.
  EXPECT_EQ(State("velmora_db_parameter_group.main")["parameters"], nlohmann::json::object());
  // The platform still holds it, and a refresh shows it.
  EXPECT_EQ(Parameter("shared_preload_libraries"), std::make_pair(std::string("pg_cron"), std::string("user")));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("shared_preload_libraries"), std::string::npos) << LastOutput();
}

TEST_F(ParameterGroupE2E, FailedParameterStepsModifyNothingOrKeepTheNewGroupTainted) {
  Configure(ParameterGroup("postgres16", R"(  parameters = { max_connections = "200", work_mem = "8MB" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // The list for the defaults fails: not even the changed value is sent.
  Configure(ParameterGroup("postgres16", R"(  parameters = { max_connections = "300" })"));
  // Hits the list read that the update needs to find the default of work_mem. It works once, so
  // the later destroy is not disturbed.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "GET"},
                               {"pathPrefix", ParametersPath()},
                               {"times", 1},
                               {"status", 403}}));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("listing the group's parameters to reset work_mem\u2026"), std::string::npos)
      << LastOutput();
  EXPECT_TRUE(Bodies("PATCH", ParametersPath()).empty());
  // max_connections keeps its old 200: the lookup comes before the PATCH, so its failure leaves
  // the group as it was and not half updated.
  EXPECT_EQ(Parameter("max_connections").first, "200");
  ASSERT_TRUE(Destroy()) << LastOutput();

  // A create whose parameters are refused leaves the group tracked. (Another
  // family: the same name and family would carry the destroyed group's key.)
  Configure(ParameterGroup("postgres17", R"(  parameters = { max_connections = "300" })"));
  // Only the PATCH is refused. The POST before it succeeds, so the group exists by the time the
  // apply fails.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "PATCH"},
                               {"pathPrefix", ParametersPath()},
                               {"times", 1},
                               {"status", 403}}));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Modify db parameters"), std::string::npos) << LastOutput();
  // The new group is in state despite the error, so Terraform can replace it or, as here, destroy
  // it.
  EXPECT_EQ(State("velmora_db_parameter_group.main")["name"], "main-pg");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
  // Proves that the tainted group was really deleted on the platform and not just dropped from
  // state.
  auto gone = fake().Object(GroupPath());
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

}  // namespace
}  // namespace e2e
