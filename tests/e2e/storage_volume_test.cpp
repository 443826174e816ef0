// velmora_volume under the real CLI against the fake platform: create with
// a wait over several reads, a plan that finds nothing to do, changes in
// place (a larger size grows the volume), a replacing change, import, a
// volume that vanished, a failed create left tainted, and destroy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

std::string Volume(std::string_view extra) {
  return fmt::format(R"(resource "velmora_volume" "data" {{
  name = "data"
{}
}}
)",
                     extra);
}

class VolumeE2E : public VelmoraTest {
 protected:
  std::string VolumePath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/compute/volumes/{}", kProject, id);
  }
  int Count(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests) << requests.error().Text();
    int n = 0;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      n += r.value("method", "") == method && r.value("path", "").ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(VolumeE2E, LifecycleGrowReplaceImportDestroy) {
  auto slow = fake().Control("PUT", "compute/settings", {{"readsPerTransition", 2}});
  ASSERT_TRUE(slow && slow->status == 200);
  // An empty description and empty tags: the platform leaves both out.
  Configure(Volume(fmt::format(R"(  size_bytes    = {}
  storage_class = "standard"
  description   = ""
  tags          = {{}})",
                               10 * kGiB)));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_volume.data");
  const std::string id = created["id"];
  EXPECT_EQ(created["project_id"], kProject);
  EXPECT_EQ(created["description"], "");
  EXPECT_EQ(created["tags"], nlohmann::json::object());
  EXPECT_GT(Count("GET", "/volumes/" + id), 2);  // the wait saw "creating" first

  // In place: a larger size, the display name, the limits and the tags.
  const std::string changed = fmt::format(R"(  size_bytes    = {}
  storage_class = "standard"
  display_name  = "Data"
  iops_limit    = 300
  tags          = {{ team = "db" }})",
                                          20 * kGiB);
  Configure(Volume(changed));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_volume.data");
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["size_bytes"], 20 * kGiB);
  EXPECT_EQ(updated["display_name"], "Data");
  EXPECT_EQ(updated["iops_limit"], 300);
  EXPECT_EQ(updated["tags"], nlohmann::json({{"team", "db"}}));
  EXPECT_TRUE(updated["description"].is_null());
  EXPECT_EQ(Count("POST", "/volumes/" + id + "/actions/resize"), 1);
  EXPECT_EQ(Count("PATCH", "/volumes/" + id), 1);

  // A smaller size is refused before anything is sent.
  Configure(Volume(fmt::format("  size_bytes = {}\n  storage_class = \"standard\"", 10 * kGiB)));
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("Volume cannot shrink"), std::string::npos) << LastOutput();

  // Another storage class is another volume.
  std::string other = changed;
  other.replace(other.find("\"standard\""), 10, "\"fast\"");
  Configure(Volume(other));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_volume.data")["id"];
  EXPECT_NE(second, id);
  auto first = fake().Object(VolumePath(id));
  ASSERT_TRUE(first) << first.error().Text();
  EXPECT_FALSE(first->has_value());

  // Forgotten, then imported by its identifier alone.
  ASSERT_TRUE(StateRemove("velmora_volume.data"));
  ASSERT_TRUE(Import("velmora_volume.data", second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(VolumePath(second));
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_FALSE(gone->has_value());
}

TEST_F(VolumeE2E, FailedCreateIsTaintedAndAVanishedVolumeIsPlannedAgain) {
  auto set = fake().Control("POST", "compute/volume-outcomes", {{"outcome", "error"}, {"stateReason", "pool full"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Volume(fmt::format("  size_bytes = {}\n  storage_class = \"standard\"", kGiB)));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("volume entered `error` state during create reconciliation"), std::string::npos)
      << LastOutput();
  auto tracked = State("velmora_volume.data");
  EXPECT_EQ(tracked["state_reason"], "pool full");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(TaintedReplaced()), std::string::npos) << LastOutput();
  // The replacement carries the same inputs and so the same idempotency
  // key: the platform replays its first answer, the failed volume that the
  // replacement just deleted, and the create is sent again under a fresh key.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_volume.data")["id"], tracked["id"]);

  const std::string id = State("velmora_volume.data")["id"];
  ASSERT_TRUE(fake().RemoveObject(VolumePath(id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_volume.data will be created"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
