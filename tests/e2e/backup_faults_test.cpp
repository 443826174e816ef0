// The backup resources against a platform that fails on the way: every fault
// leaves the platform holding exactly what the state tracks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Runs a vault and a plan that depends on it through one create fault after another, with a full
// apply and destroy in each round. The faults are armed before the apply, which must still
// succeed. The ids the fake holds are then compared with those in the state, so a duplicate left
// by a repeated create shows up.
constexpr std::string_view kBoth = R"(resource "velmora_backup_vault" "v" {
  name = "offsite"
}
resource "velmora_backup_plan" "p" {
  name            = "nightly"
  schedule_cron   = "0 3 * * *"
  retention_count = 7
  vault_id        = velmora_backup_vault.v.id
  volume_ids      = ["vol-a"]
}
)";

class BackupFaultsE2E : public VelmoraTest {
 protected:
  // The ids the fake holds under `collection` ("vaults", "plans").
  std::set<std::string> Held(std::string_view collection) {
    std::set<std::string> ids;
    auto objects = fake().Control("GET", "objects");
    EXPECT_TRUE(objects) << objects.error().Text();
    // EXPECT_TRUE does not stop the function, so this return keeps the failed result from being
    // read below.
    if (!objects) return ids;
    const std::string prefix = fmt::format("/v1/projects/{}/backup/{}/", kProject, collection);
    for (const auto& [path, object] : objects->body["objects"].items()) {
      if (path.rfind(prefix, 0) == 0) ids.insert(object.value("id", ""));
    }
    return ids;
  }
};

TEST_F(BackupFaultsE2E, FaultsLeaveThePlatformHoldingWhatTheStateTracks) {
  // `name` labels failures through SCOPED_TRACE; `body` holds only what differs, and the loop adds
  // method, path and count.
  struct Fault {
    std::string name;
    nlohmann::json body;
  };
  // Each fault hits the first create of both kinds once.
  const std::vector<Fault> faults = {
      {"503 then success", {{"status", 503}, {"retryAfter", "1"}}},
      {"answers lost after the platform made the objects", {{"action", "drop-answer"}}},
      {"malformed create answers", {{"action", "malformed-body"}}},
      {"wrong content type on create answers", {{"action", "content-type"}}},
  };
  Configure(kBoth);
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    for (const char* collection : {"vaults", "plans"}) {
      nlohmann::json body = f.body;
      body.update({{"method", "POST"},
                   {"pathPrefix", fmt::format("/v1/projects/{}/backup/{}", kProject, collection)},
                   {"times", 1}});
      ASSERT_TRUE(fake().AddFault(body));
    }
    ASSERT_TRUE(Apply()) << LastOutput();
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
    // The sets must match exactly: if a lost answer led to a second vault, two ids would stand
    // against the one in the state.
    EXPECT_EQ(Held("vaults"), std::set<std::string>{State("velmora_backup_vault.v")["id"].get<std::string>()});
    EXPECT_EQ(Held("plans"), std::set<std::string>{State("velmora_backup_plan.p")["id"].get<std::string>()});
    ASSERT_TRUE(fake().ClearFaults());
    ASSERT_TRUE(Destroy()) << LastOutput();
    // Both collections must be empty again, or leftovers would spoil the next round's comparison.
    EXPECT_TRUE(Held("vaults").empty());
    EXPECT_TRUE(Held("plans").empty());
  }
}

}  // namespace
}  // namespace e2e
