// velmora_db_instance under the real CLI against the fake platform. The
// area's waits read every 10 seconds, so each create, immediate modify and
// delete here takes a pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Drives one database instance through create, modify, replace, import and destroy, and checks
// each step from several sides: the Terraform state, the CLI output, the objects the fake stores
// and the requests it logged. A test writes a configuration with this helper, applies or plans it,
// then compares. The state and the fake's objects carry over from step to step within a test, so
// the order of the steps matters. The request log grows too, until ClearRequests() empties it, and
// for that reason it is cleared before an apply whose requests are counted.
std::string Instance(std::string_view name, std::string_view extra) {
  // Doubled braces are literal braces to fmt. The last slot adds a storage of 20 only when `extra`
  // does not mention allocated_storage, since Terraform refuses an argument set twice in a block:
  // an `extra` with `allocated_storage = 40` leaves that slot empty, and 40 stands.
  return fmt::format(R"(resource "velmora_db_instance" "main" {{
  name                 = "{}"
  engine               = "postgres"
  master_username      = "app"
  db_subnet_group_name = "db-subnets"
  skip_final_snapshot  = true
{}
{}
}}
)",
                     name, extra,
                     extra.find("allocated_storage") == std::string_view::npos ? "  allocated_storage    = 20" : "");
}

class InstanceE2E : public VelmoraTest {
 protected:
  static std::string InstancePath(const std::string& id) {
    return fmt::format("/v1/projects/{}/db/instances/{}", kProject, id);
  }
  // Filters the fake's log by exact method and by a part of the path, so "/db/instances/" + id
  // finds one instance and "/db/instances/" alone finds them all. If the log can't be read, the
  // test is marked failed and the list comes back empty; a check for an empty list would pass in
  // that case, but the recorded failure remains.
  std::vector<nlohmann::json> Logged(std::string_view method, std::string_view path_part) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests) << requests.error().Text();
    std::vector<nlohmann::json> out;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      if (r.value("method", "") == method && r.value("path", "").find(path_part) != std::string::npos) {
        out.push_back(r);
      }
    }
    return out;
  }
  // Runs a command that must end with exit code 1. It initialises first, so that a failed init is
  // reported as such and not taken for the expected error. Both apply and destroy accept these
  // flags, which keep the CLI from waiting for an answer.
  testing::AssertionResult Fails(std::string_view command) {
    if (auto r = Init(); !r) return r;
    return ws().Expect({std::string(command), "-input=false", "-no-color", "-auto-approve"}, 1);
  }
};

TEST_F(InstanceE2E, LifecycleModifyReplaceImportDestroy) {
  const std::string base = R"(  instance_class         = "db.m5.large"
  engine_version         = "16"
  vpc_security_group_ids = ["sg-b", "sg-a"]
  tags                   = { env = "test" })";
  Configure(Instance("orders", base));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_db_instance.main");
  const std::string id = created["id"];
  EXPECT_EQ(created["status"], "available");
  EXPECT_EQ(created["engine_version"], "16");
  EXPECT_EQ(created["engine_version_actual"], "16.4");
  // The configured order is kept in state, although the platform sorts the groups.
  EXPECT_EQ(created["vpc_security_group_ids"], nlohmann::json::array({"sg-b", "sg-a"}));
  EXPECT_EQ(created["endpoint"]["port"], 5432);
  EXPECT_FALSE(created["master_user_secret"]["secret_arn"].get<std::string>().empty());
  EXPECT_EQ(created["backup_retention_period"], 7);
  EXPECT_GE(Logged("GET", "/db/instances/" + id).size(), 2u);  // the wait saw "creating" first

  // An immediate modify waits until nothing is pending.
  const std::string larger = R"(  instance_class         = "db.m5.xlarge"
  apply_immediately      = true
  engine_version         = "16"
  vpc_security_group_ids = ["sg-b", "sg-a"]
  tags                   = { env = "test" })";
  Configure(Instance("orders", larger));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Logged("PATCH", "/db/instances/" + id);
  ASSERT_EQ(patches.size(), 1u);
  // The whole body is compared, so an unchanged attribute sent along, such as the tags or the
  // version, would fail the test.
  EXPECT_EQ(Body(patches[0]), (nlohmann::json{{"applyImmediately", true}, {"instanceClass", "db.m5.xlarge"}}));
  auto stored = fake().Object(InstancePath(id));
  // Two layers: the outer value says whether the fake answered, the inner one whether the object
  // exists. Hence the double check here and the double dereference below.
  ASSERT_TRUE(stored && stored->has_value());
  EXPECT_EQ((**stored)["instanceClass"], "db.m5.xlarge");
  // The new class must be in force and not merely queued, which is what sets this case apart from
  // a change left to the maintenance window.
  EXPECT_TRUE((**stored)["pendingModifiedValues"].empty());
  EXPECT_EQ(State("velmora_db_instance.main")["status"], "available");

  // Another major is not sent: a warning, and the requested major in state.
  Configure(Instance("orders", R"(  instance_class         = "db.m5.xlarge"
  engine_version         = "17"
  vpc_security_group_ids = ["sg-b", "sg-a"]
  tags                   = { env = "test" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_NE(LastOutput().find("A major version change needs a blue/green deployment"), std::string::npos)
      << LastOutput();
  EXPECT_NE(LastOutput().find("target.engine_version = \"17\""), std::string::npos) << LastOutput();
  EXPECT_TRUE(Logged("PATCH", "/db/instances/").empty());
  EXPECT_EQ(State("velmora_db_instance.main")["engine_version"], "17");

  // Back to the running major: nothing to do.
  Configure(Instance("orders", R"(  instance_class         = "db.m5.xlarge"
  engine_version         = "16"
  vpc_security_group_ids = ["sg-b", "sg-a"]
  tags                   = { env = "test" })"));
  // The last apply left "17" in state while the instance still runs 16.4. An empty plan therefore
  // needs the refresh to read the major back from the instance.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A new name replaces the instance.
  Configure(Instance("orders-2", R"(  instance_class         = "db.m5.xlarge"
  engine_version         = "16"
  vpc_security_group_ids = ["sg-a", "sg-b"]
  tags                   = { env = "test" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_db_instance.main")["id"];
  EXPECT_NE(second, id);
  auto old_one = fake().Object(InstancePath(id));
  // The lookup itself has to succeed; only then does an empty inner value prove that the old
  // instance is gone.
  ASSERT_TRUE(old_one);
  EXPECT_FALSE(old_one->has_value());
  auto deletes = Logged("DELETE", "/db/instances/" + id);
  // The log was last cleared before the major version step, so this covers the whole replacement:
  // one delete, carrying the skip flag from the old instance's state.
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].value("query", ""), "skipFinalSnapshot=true");

  // Imported as <project>/<id>; apply_immediately and skip_final_snapshot
  // read as false, so the configuration keeps skip_final_snapshot here.
  ASSERT_TRUE(StateRemove("velmora_db_instance.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_db_instance.main", fmt::format("{}/{}", kProject, second))) << LastOutput();
  auto imported = State("velmora_db_instance.main");
  EXPECT_EQ(imported["project_id"], kProject);
  EXPECT_EQ(imported["id"], second);
  EXPECT_EQ(imported["apply_immediately"], false);
  EXPECT_EQ(imported["skip_final_snapshot"], false);
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();  // skip_final_snapshot = true is configured
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // The log still reaches back to before this instance was created, so an empty list means it
  // never got a PATCH: the changed flag is settled in state alone.
  EXPECT_TRUE(Logged("PATCH", "/db/instances/" + second).empty());

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(InstancePath(second));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

// The platform keeps the security groups and the extensions sorted, and an
// import reads them so: the same members configured in another order are
// no change to send.
TEST_F(InstanceE2E, AnImportedInstanceListedInAnotherOrderIsNoChange) {
  const std::string lists = R"(  instance_class         = "db.m5.large"
  engine_version         = "16"
  vpc_security_group_ids = ["sg-b", "sg-a"]
  extensions             = ["postgis", "pg_trgm"])";
  Configure(Instance("orders", lists));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_db_instance.main")["id"];
  ASSERT_TRUE(StateRemove("velmora_db_instance.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_db_instance.main", fmt::format("{}/{}", kProject, id))) << LastOutput();
  auto imported = State("velmora_db_instance.main");
  // Sorted, unlike the configured "sg-b", "sg-a". With the list now in platform order, the plan
  // below has a real difference in order to ignore.
  EXPECT_EQ(imported["vpc_security_group_ids"], nlohmann::json({"sg-a", "sg-b"}));
  EXPECT_EQ(imported["extensions"], nlohmann::json({"pg_trgm", "postgis"}));
  // Only skip_final_snapshot, which an import reads as false, is planned.
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("skip_final_snapshot"), std::string::npos) << LastOutput();
  // Terraform leaves unchanged attributes out of a plan, so a missing name means that no change is
  // planned for it.
  EXPECT_EQ(LastOutput().find("vpc_security_group_ids"), std::string::npos) << LastOutput();
  EXPECT_EQ(LastOutput().find("extensions"), std::string::npos) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Logged("PATCH", "/db/instances/" + id).empty());

  // Other groups are a change, sent as configured.
  Configure(Instance("orders", R"(  instance_class         = "db.m5.large"
  engine_version         = "16"
  vpc_security_group_ids = ["sg-c", "sg-a"]
  extensions             = ["postgis", "pg_trgm"])"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Logged("PATCH", "/db/instances/" + id);
  ASSERT_EQ(patches.size(), 1u);
  // The null default makes a missing key fail the comparison. The full list is sent, with "sg-c"
  // first as configured, not just the group that was swapped.
  EXPECT_EQ(Body(patches[0]).value("vpcSecurityGroupIds", nlohmann::json()), nlohmann::json({"sg-c", "sg-a"}));
  EXPECT_FALSE(Body(patches[0]).contains("extensions"));
  // State follows the configuration again, not the platform's sorted order.
  EXPECT_EQ(State("velmora_db_instance.main")["vpc_security_group_ids"], nlohmann::json({"sg-c", "sg-a"}));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(InstanceE2E, PendingModificationsKeepThePlannedValues) {
  const std::string base = R"(  instance_class = "db.m5.large"
  engine_version = "16.2")";
  Configure(Instance("orders", base));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_db_instance.main")["id"];
  // With a minor version configured, the instance runs exactly that one, which leaves 16.4 as an
  // upgrade within the same major for the next step.
  EXPECT_EQ(State("velmora_db_instance.main")["engine_version_actual"], "16.2");

  // In the maintenance window: the platform holds the change as pending.
  Configure(Instance("orders", R"(  instance_class       = "db.m5.xlarge"
  engine_version       = "16.4"
  allocated_storage    = 40
  db_parameter_group_name = "custom-pg")"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Apply()) << LastOutput();
  auto patches = Logged("PATCH", "/db/instances/" + id);
  ASSERT_EQ(patches.size(), 1u);
  // No applyImmediately key: left out of the configuration, it is left out of the request, and the
  // platform queues the change.
  EXPECT_EQ(Body(patches[0]), (nlohmann::json{{"allocatedStorage", 40},
                                              {"dbParameterGroupName", "custom-pg"},
                                              {"engineVersion", "16.4"},
                                              {"instanceClass", "db.m5.xlarge"}}));
  auto state = State("velmora_db_instance.main");
  // Terraform rejects an apply whose result differs from the planned values. The state must
  // therefore show the new values although the platform still reports the old ones outside its
  // pending set.
  EXPECT_EQ(state["instance_class"], "db.m5.xlarge");
  EXPECT_EQ(state["engine_version"], "16.4");
  EXPECT_EQ(state["allocated_storage"], 40);
  EXPECT_EQ(state["db_parameter_group_name"], "custom-pg");
  auto stored = fake().Object(InstancePath(id));
  ASSERT_TRUE(stored && stored->has_value());
  // The other half of the case: the running class is still db.m5.large and the larger one is only
  // pending.
  EXPECT_EQ((**stored)["instanceClass"], "db.m5.large");
  EXPECT_EQ((**stored)["pendingModifiedValues"]["instanceClass"], "db.m5.xlarge");
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(InstanceE2E, AFailedCreateIsTaintedAndProtectionRefusesTheDelete) {
  // Must come before the apply, since it makes the coming create end in a failed instance.
  auto failing = fake().Control("POST", "db/instance-failures", {{"statusReason", "no capacity in region-1a"}});
  ASSERT_TRUE(failing && failing->status == 201);
  Configure(Instance("orders", R"(  instance_class = "db.m5.large"
  engine_version = "16")"));
  ASSERT_TRUE(Fails("apply")) << LastOutput();
  EXPECT_NE(LastOutput().find("Create db instance"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("the instance failed: no capacity in region-1a"), std::string::npos) << LastOutput();
  // The failed instance is still written to state. Without that entry Terraform would lose track
  // of it, and neither the replacement planned below nor the destroy could remove it.
  EXPECT_EQ(State("velmora_db_instance.main")["status"], "failed");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();

  // Under deletion protection the platform refuses the delete. (Another
  // name: the failed one's create key would be answered again.)
  Configure(Instance("orders-p", R"(  instance_class      = "db.m5.large"
  engine_version      = "16"
  deletion_protection = true)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Fails("destroy")) << LastOutput();
  EXPECT_NE(LastOutput().find("the instance has deletion_protection on; set it to false and apply first"),
            std::string::npos)
      << LastOutput();
  // Protection has to be lifted by an apply of its own, because a destroy does not send
  // configuration changes first.
  Configure(Instance("orders-p", R"(  instance_class      = "db.m5.large"
  engine_version      = "16"
  deletion_protection = false)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(InstanceE2E, CreateOnlyInputsAreRefusedAndAVanishedInstanceIsPlannedAgain) {
  Configure(Instance("orders", R"(  instance_class       = "db.m5.large"
  engine_version       = "16"
  master_user_password = "first-secret-1")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto creates = Logged("POST", "/db/instances");
  // One create and no more, so the body checked below is the one that made the instance.
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(Body(creates[0])["masterUserPassword"], "first-secret-1");
  const std::string id = State("velmora_db_instance.main")["id"];

  Configure(Instance("orders", R"(  instance_class       = "db.m5.large"
  engine_version       = "16"
  master_user_password = "second-secret-2")"));
  // The refusal comes at plan time, before an apply could send anything.
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("Master password is set at create only"), std::string::npos) << LastOutput();
  // The old password is in state, and the error must not print it.
  EXPECT_EQ(LastOutput().find("first-secret-1"), std::string::npos) << LastOutput();

  // The password returns to its first value, so publicly_accessible is the only create-only input
  // that differs and the error can be put down to it.
  Configure(Instance("orders", R"(  instance_class       = "db.m5.large"
  engine_version       = "16"
  master_user_password = "first-secret-1"
  publicly_accessible  = true)"));
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("publicly_accessible is set at create only"), std::string::npos) << LastOutput();

  Configure(Instance("orders", R"(  instance_class       = "db.m5.large"
  engine_version       = "16"
  master_user_password = "first-secret-1")"));
  // The configuration is back to what was created, so the missing object is the only reason left
  // for a plan with changes. The provider must treat it as gone and not fail the refresh.
  ASSERT_TRUE(fake().RemoveObject(InstancePath(id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_db_instance.main will be created"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
