// velmora_log_group under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string LogGroup(std::string_view name, std::string_view extra) {
  return fmt::format(R"(resource "velmora_log_group" "main" {{
  name = "{}"
{}
}}
)",
                     name, extra);
}

class LogGroupE2E : public VelmoraTest {
 protected:
  static std::string Collection() { return fmt::format("/v1/projects/{}/observability/log-groups", kProject); }
};

TEST_F(LogGroupE2E, LifecycleInPlaceReplaceImportDestroy) {
  // A configured "" and {} that the platform does not keep stay as configured.
  Configure(LogGroup("app.logs", R"(  description = ""
  tags        = {})"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_log_group.main");
  const std::string id = created["id"];
  EXPECT_EQ(created["project_id"], kProject);
  EXPECT_EQ(created["display_name"], "app.logs");
  EXPECT_EQ(created["retention_days"], 30);
  EXPECT_EQ(created["emf_enabled"], false);
  EXPECT_EQ(created["description"], "");
  EXPECT_EQ(created["tags"], nlohmann::json::object());
  EXPECT_TRUE(created["origin"].is_null());
  auto creates = Bodies("POST", Collection());
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0], (nlohmann::json{{"description", ""},
                                        {"emfEnabled", false},
                                        {"name", "app.logs"},
                                        {"tags", nlohmann::json::object()}}));

  // In place, in one call.
  Configure(LogGroup("app.logs", R"(  display_name   = "Application logs"
  retention_days = 7
  emf_enabled    = true
  tags           = { team = "obs" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", Collection() + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0], (nlohmann::json{{"displayName", "Application logs"},
                                        {"emfEnabled", true},
                                        {"retentionDays", 7},
                                        {"tags", {{"team", "obs"}}}}));
  auto updated = State("velmora_log_group.main");
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["retention_days"], 7);
  EXPECT_EQ(updated["emf_enabled"], true);
  EXPECT_TRUE(updated["description"].is_null());

  // A new name replaces the group.
  Configure(LogGroup("app.logs.v2", R"(  retention_days = 7)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_log_group.main");
  EXPECT_NE(replaced["id"], id);
  auto old_group = fake().Object(Collection() + "/" + id);
  ASSERT_TRUE(old_group);
  EXPECT_FALSE(old_group->has_value());

  // Imported as <project>/<id>, then nothing to do.
  ASSERT_TRUE(StateRemove("velmora_log_group.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_log_group.main", fmt::format("{}/{}", kProject, replaced["id"].get<std::string>())))
      << LastOutput();
  EXPECT_EQ(State("velmora_log_group.main")["name"], "app.logs.v2");
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(Collection() + "/" + replaced["id"].get<std::string>());
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

// No update unsets a retention: removing a configured one replaces the
// group, which takes the project's policy; a group that never had one
// configured keeps the policy's retention without a plan.
TEST_F(LogGroupE2E, ARemovedRetentionReplacesTheGroup) {
  Configure(LogGroup("app.logs", "  retention_days = 7"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_log_group.main")["id"];

  Configure(LogGroup("app.logs", ""));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_log_group.main must be replaced"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("# forces replacement"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_log_group.main");
  EXPECT_NE(replaced["id"], id);
  EXPECT_EQ(replaced["retention_days"], 30);
  auto record = fake().Object(Collection() + "/" + replaced["id"].get<std::string>());
  ASSERT_TRUE(record && record->has_value());
  EXPECT_EQ((**record)["retentionDays"], 30);
  auto old_group = fake().Object(Collection() + "/" + id);
  ASSERT_TRUE(old_group);
  EXPECT_FALSE(old_group->has_value());

  // Configured again, it is an update in place; removed again, a
  // replacement again.
  Configure(LogGroup("app.logs", "  retention_days = 7"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_log_group.main")["id"], replaced["id"]);
  Configure(LogGroup("app.logs", ""));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_log_group.main must be replaced"), std::string::npos) << LastOutput();
}

TEST_F(LogGroupE2E, AVanishedGroupIsPlannedAgainAndBadInputsAreRefused) {
  Configure(LogGroup("app.logs", ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_log_group.main")["id"];
  ASSERT_TRUE(fake().RemoveObject(Collection() + "/" + id));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_log_group.main will be created"), std::string::npos) << LastOutput();
  // Created again with the same inputs: the platform's kept answer names
  // the deleted group, and a fresh key makes a new one.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string again = State("velmora_log_group.main")["id"];
  EXPECT_NE(again, id);
  auto stored = fake().Object(Collection() + "/" + again);
  ASSERT_TRUE(stored && stored->has_value());

  ASSERT_TRUE(fake().ClearRequests());
  for (const char* bad : {"  retention_days = 0", "  retention_days = 3651", R"(  display_name = "")"}) {
    Configure(LogGroup("app.logs", bad));
    EXPECT_TRUE(Plan(1)) << bad;
  }
  Configure(LogGroup("-app", ""));
  EXPECT_TRUE(Plan(1));
  ASSERT_TRUE(StateRemove("velmora_log_group.main")) << LastOutput();
  Configure(LogGroup("app.logs", ""));
  EXPECT_FALSE(Import("velmora_log_group.main", again));
  EXPECT_NE(LastOutput().find("import id must be <projectId>/<logGroupId>"), std::string::npos) << LastOutput();
  EXPECT_TRUE(Bodies("POST", Collection()).empty());
}

}  // namespace
}  // namespace e2e
