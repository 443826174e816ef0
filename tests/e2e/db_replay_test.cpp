// The database area's creates under the real CLI against the fake platform,
// which keeps every answer by Idempotency-Key as a platform does: objects
// destroyed, deleted behind Terraform's back or replaced are created again
// from the same configuration, with the same names, as new objects.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

constexpr std::string_view kObjects = R"(
resource "velmora_db_subnet_group" "s" {
  name       = "app-subnets"
  subnet_ids = ["subnet-a", "subnet-b"]
}

resource "velmora_db_parameter_group" "p" {
  name   = "app-params"
  family = "postgres16"
}

resource "velmora_db_instance" "main" {
  name                 = "orders"
  engine               = "postgres"
  engine_version       = "16"
  instance_class       = "db.m5.large"
  master_username      = "app"
  db_subnet_group_name = velmora_db_subnet_group.s.name
  allocated_storage    = 20
  skip_final_snapshot  = true
}

resource "velmora_db_snapshot" "nightly" {
  name           = "nightly"
  db_instance_id = velmora_db_instance.main.id
}
)";

class DatabaseReplay : public VelmoraTest {
 protected:
  static std::string Collection(std::string_view kind) { return fmt::format("/v1/projects/{}/db/{}", kProject, kind); }

  // The Idempotency-Keys of the POSTs to exactly `path`.
  std::vector<std::string> PostKeys(const std::string& path) {
    std::vector<std::string> out;
    auto requests = fake().Requests(path);
    EXPECT_TRUE(requests);
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      if (r.value("method", "") != "POST" || r.value("path", "") != path) continue;
      const auto& h = r["headers"];
      out.push_back(h.contains("idempotency-key") ? h["idempotency-key"][0].get<std::string>() : "");
    }
    return out;
  }
};

TEST_F(DatabaseReplay, DestroyedObjectsAreCreatedAgainWithTheSameInputs) {
  Configure(kObjects);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string instance = State("velmora_db_instance.main")["id"];
  const std::string snapshot = State("velmora_db_snapshot.nightly")["id"];
  ASSERT_TRUE(Destroy()) << LastOutput();

  // Every create but the snapshot's repeats its key (the snapshot names the
  // new instance), and the platform replays the first answer, naming an
  // object that is gone: each is sent once more.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_db_instance.main")["id"], instance);
  EXPECT_NE(State("velmora_db_snapshot.nightly")["id"], snapshot);
  EXPECT_EQ(State("velmora_db_instance.main")["status"], "available");
  for (const char* kind : {"subnet-groups", "parameter-groups", "instances"}) {
    SCOPED_TRACE(kind);
    const auto keys = PostKeys(Collection(kind));
    ASSERT_EQ(keys.size(), 2u) << "the replayed answer, then a fresh key";
    EXPECT_NE(keys[0], keys[1]);
  }
  EXPECT_EQ(PostKeys(Collection("snapshots")).size(), 1u);

  // Deleted behind Terraform's back, the snapshot comes back under the very
  // key of its first create.
  const std::string kept = State("velmora_db_snapshot.nightly")["id"];
  ASSERT_TRUE(fake().RemoveObject(Collection("snapshots") + "/" + kept));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_db_snapshot.nightly")["id"], kept);
  const auto keys = PostKeys(Collection("snapshots"));
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0], keys[1]);

  // A replacement destroys and creates with the same inputs, so the same key.
  ws().SetEnv("TF_CLI_ARGS_apply", "-replace=velmora_db_parameter_group.p");
  ASSERT_TRUE(Apply()) << LastOutput();
  ws().SetEnv("TF_CLI_ARGS_apply", "");
  ASSERT_TRUE(Plan(0)) << LastOutput();
  auto held = fake().Object(Collection("parameter-groups") + "/app-params");
  ASSERT_TRUE(held && *held);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
