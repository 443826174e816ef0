// velmora_db_blue_green_deployment under the real CLI against the fake
// platform, on an instance made in the same configuration. The waits read
// every 10 seconds, so each step here takes a pause or two.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string Configuration(std::string_view instance_version, std::string_view deployment_extra) {
  return fmt::format(R"(resource "velmora_db_instance" "main" {{
  name                 = "orders"
  engine               = "postgres"
  engine_version       = "{}"
  instance_class       = "db.m5.large"
  master_username      = "app"
  db_subnet_group_name = "db-subnets"
  allocated_storage    = 20
  skip_final_snapshot  = true
}}

resource "velmora_db_blue_green_deployment" "upgrade" {{
  db_instance_id = velmora_db_instance.main.id
  target = {{
    engine_version = "17"
  }}
{}
}}
)",
                     instance_version, deployment_extra);
}

class BlueGreenE2E : public VelmoraTest {
 protected:
  testing::AssertionResult ApplyFails() {
    if (auto r = Init(); !r) return r;
    return ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1);
  }
};

TEST_F(BlueGreenE2E, CreateThenSwitchOverLaterWithoutReplacementAndNoUndo) {
  Configure(Configuration("16", ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_db_blue_green_deployment.upgrade");
  const std::string id = created["id"];
  const std::string instance = State("velmora_db_instance.main")["id"];
  EXPECT_EQ(created["status"], "available");
  EXPECT_EQ(created["switchover"], false);
  EXPECT_EQ(created["target"]["engine_version"], "17");  // the platform runs 17.2
  EXPECT_TRUE(created["downtime_seconds"].is_null());
  EXPECT_TRUE(created["switchover_completed_at"].is_null());
  EXPECT_FALSE(created["green_endpoint"].is_null());
  EXPECT_EQ(created["blue_retention_days"], 7);
  EXPECT_EQ(created["switchover_lag_threshold_bytes"], 16777216);

  // The switchover on a later apply, with the instance's engine raised in
  // the same apply: no replacement.
  Configure(Configuration("17", "  switchover = true"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("0 to add, 2 to change, 0 to destroy"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto switched = State("velmora_db_blue_green_deployment.upgrade");
  EXPECT_EQ(switched["id"], id);
  EXPECT_EQ(switched["switchover"], true);
  EXPECT_EQ(switched["status"], "switchover-completed");
  EXPECT_EQ(switched["downtime_seconds"], 4);
  EXPECT_FALSE(switched["switchover_completed_at"].is_null());
  EXPECT_FALSE(switched["old_endpoint"].is_null());
  EXPECT_EQ(State("velmora_db_instance.main")["engine_version"], "17");
  auto moved = fake().Object(fmt::format("/v1/projects/{}/db/instances/{}", kProject, instance));
  ASSERT_TRUE(moved && moved->has_value());
  EXPECT_EQ((**moved)["engineVersion"], "17.2");

  // The undo is refused.
  Configure(Configuration("17", "  switchover = false"));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("A completed switchover cannot be undone here"), std::string::npos) << LastOutput();
  EXPECT_EQ(State("velmora_db_blue_green_deployment.upgrade")["switchover"], true);

  // Imported as <project>/<instance>/<deployment>.
  Configure(Configuration("17", "  switchover = true"));
  ASSERT_TRUE(StateRemove("velmora_db_blue_green_deployment.upgrade")) << LastOutput();
  ASSERT_TRUE(Import("velmora_db_blue_green_deployment.upgrade", fmt::format("{}/{}/{}", kProject, instance, id)))
      << LastOutput();
  auto imported = State("velmora_db_blue_green_deployment.upgrade");
  EXPECT_EQ(imported["id"], id);
  EXPECT_EQ(imported["db_instance_id"], instance);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(
      fmt::format("/v1/projects/{}/db/instances/{}/blue-green-deployments/{}", kProject, instance, id));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(BlueGreenE2E, AnAbandonedDeploymentIsTaintedAndAVanishedOneIsPlannedAgain) {
  auto outcome = fake().Control("POST", "db/blue-green-create-outcomes",
                                {{"status", "abandoned"}, {"statusReason", "replication slot lost"}});
  ASSERT_TRUE(outcome && outcome->status == 201);
  Configure(Configuration("16", ""));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Create blue/green deployment"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("the deployment is abandoned: replication slot lost"), std::string::npos)
      << LastOutput();
  auto tracked = State("velmora_db_blue_green_deployment.upgrade");
  EXPECT_EQ(tracked["status"], "abandoned");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(TaintedReplaced()), std::string::npos) << LastOutput();

  const std::string instance = State("velmora_db_instance.main")["id"];
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/db/instances/{}/blue-green-deployments/{}", kProject,
                                              instance, tracked["id"].get<std::string>())));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_db_blue_green_deployment.upgrade will be created"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
