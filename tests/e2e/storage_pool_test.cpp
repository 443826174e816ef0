// velmora_storage_pool under the real CLI against the fake platform: a
// create, a plan that finds nothing to do although the platform lists the
// disks in another order (also after an import), disks changed in place, a replacing change,
// import by name, a queued create followed to done and to error, the
// configured order kept whatever order the platform answers in (after the
// create, a read and a refused update), and destroy.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string Pool(std::string_view name, std::string_view disks, std::string_view extra = "") {
  return fmt::format(R"(resource "velmora_storage_pool" "p" {{
  name  = "{}"
  disks = [{}]
{}
}}
)",
                     name, disks, extra);
}

class StoragePoolE2E : public VelmoraTest {
 protected:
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

TEST_F(StoragePoolE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(Pool("fast", R"("/dev/sdc", "/dev/sdb")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_storage_pool.p");
  EXPECT_EQ(created["disks"], nlohmann::json({"/dev/sdc", "/dev/sdb"}));
  EXPECT_EQ(created["create_storage_class"], false);
  EXPECT_TRUE(created["storage_class_name"].is_null());

  Configure(Pool("fast", R"("/dev/sdd", "/dev/sdc")"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_storage_pool.p")["id"], created["id"]);
  EXPECT_EQ(State("velmora_storage_pool.p")["disks"], nlohmann::json({"/dev/sdd", "/dev/sdc"}));
  EXPECT_EQ(Count("POST", "/actions/extend"), 1);
  EXPECT_EQ(Count("POST", "/actions/shrink"), 1);

  // Imported by name: the defaults are filled, nothing is replaced. The
  // import takes the platform's order of the disks, which the configured
  // one names in another order: nothing to plan, nothing sent.
  ASSERT_TRUE(StateRemove("velmora_storage_pool.p"));
  ASSERT_TRUE(Import("velmora_storage_pool.p", "fast")) << LastOutput();
  EXPECT_EQ(State("velmora_storage_pool.p")["disks"], nlohmann::json({"/dev/sdc", "/dev/sdd"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_storage_pool.p")["disks"], nlohmann::json({"/dev/sdc", "/dev/sdd"}));
  EXPECT_EQ(Count("POST", "/actions/extend") + Count("POST", "/actions/shrink"), 0);

  Configure(Pool("fast", R"("/dev/sdd", "/dev/sdc")", "  create_storage_class = true"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_storage_pool.p")["storage_class_name"], "fast");

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object("/v1/storage-pools/fast");
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_FALSE(gone->has_value());
}

TEST_F(StoragePoolE2E, QueuedCreatesAreFollowedToDoneOrError) {
  auto set = fake().Control("POST", "compute/pool-outcomes", {{"outcome", "queued"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Pool("queued", R"("/dev/sdb")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_storage_pool.p")["state"], "healthy");
  ASSERT_TRUE(Destroy()) << LastOutput();

  set = fake().Control("POST", "compute/pool-outcomes",
                       {{"outcome", "queued-error"}, {"stateReason", "device /dev/sdx is mounted"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Pool("broken", R"("/dev/sdx")"));
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("device /dev/sdx is mounted"), std::string::npos) << LastOutput();
  EXPECT_EQ(State("velmora_storage_pool.p")["name"], "broken");
  // The node built nothing: the next plan creates the pool again.
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
}

// The platform answers the device paths in an order of its own, which may
// change from one answer to the next: the state keeps the configured order,
// after the create, after each read and after an update the platform
// refused, and no plan finds anything to do.
TEST_F(StoragePoolE2E, TheConfiguredOrderOfTheDisksStaysWhateverOrderThePlatformAnswers) {
  const nlohmann::json configured = {"/dev/sdc", "/dev/sdd", "/dev/sdb"};
  // Created directly, and queued on the node and read back once done.
  for (const bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "queued" : "direct");
    if (queued) {
      auto set = fake().Control("POST", "compute/pool-outcomes", {{"outcome", "queued"}});
      ASSERT_TRUE(set && set->status == 201);
    }
    Configure(Pool("ordered", R"("/dev/sdc", "/dev/sdd", "/dev/sdb")"));
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    EXPECT_EQ(State("velmora_storage_pool.p")["disks"], configured);
    if (!queued) {
      ASSERT_TRUE(Destroy()) << LastOutput();
    }
  }

  auto stored = fake().Object("/v1/storage-pools/ordered");
  ASSERT_TRUE(stored && stored->has_value());
  nlohmann::json pool = **stored;
  struct Case {
    const char* what;
    nlohmann::json answered;
  };
  for (const Case& c : {Case{"reversed", {"/dev/sdd", "/dev/sdc", "/dev/sdb"}},
                        Case{"rotated", {"/dev/sdd", "/dev/sdb", "/dev/sdc"}}}) {
    SCOPED_TRACE(c.what);
    pool["devicePaths"] = c.answered;
    ASSERT_TRUE(fake().PutObject("/v1/storage-pools/ordered", pool));
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
    ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve", "-refresh-only"}, 0))
        << LastOutput();
    EXPECT_EQ(State("velmora_storage_pool.p")["disks"], configured);
  }

  // A disk added and the extend refused (queued on the node): the state
  // stays as it was, in the configured order, and the plan asks again.
  auto set = fake().Control("POST", "compute/pool-outcomes", {{"outcome", "resize-queued"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Pool("ordered", R"("/dev/sdc", "/dev/sde", "/dev/sdd", "/dev/sdb")"));
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("Extend storage pool"), std::string::npos) << LastOutput();
  EXPECT_EQ(State("velmora_storage_pool.p")["disks"], configured);
  Configure(Pool("ordered", R"("/dev/sdc", "/dev/sdd", "/dev/sdb")"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
