// The waits of velmora_db_blue_green_deployment against the fake platform
// over loopback HTTP, with a clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "codegen/generated/resource_db_blue_green_deployment_api.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/db/blue_green.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace db {
namespace {

using fakeapi::Json;

// The seeded paths and the waits' calls must agree on this project and on db-1, or each read would
// be a 404.
constexpr const char* kProject = "p-one";
const std::string kDeployments = "/v1/projects/p-one/db/instances/db-1/blue-green-deployments";

// Runs the create's wait once for each way it can end, checking the status last read, the exact
// error text and how often it slept.
TEST(BlueGreenWaitAgainstFake, EndsWhenDoneAbandonedRolledBackFailedGoneOrLate) {
  fakeapi::FakePlatform fake;
  ASSERT_TRUE(fake.Start());
  auto built = common::testing::NewTestClient(fake.BaseURL(), {.project = ""});
  ASSERT_TRUE(built);
  auto client = common::NewClientAPI(*built);
  // Deployments that stay in their status whatever is read.
  auto seed = [&](const std::string& id, const std::string& status, const char* reason) {
    // The reason is stored as an explicit null when there is none, which also covers error texts
    // without the ": reason" ending.
    Json d = {{"id", id}, {"status", status}, {"dbInstanceId", "db-1"}, {"projectId", kProject},
              {"statusReason", reason == nullptr ? Json(nullptr) : Json(reason)}};
    fake.Put(kDeployments + "/" + id, d);
  };
  seed("bgd-a", "available", nullptr);
  seed("bgd-x", "abandoned", "replication slot lost");
  seed("bgd-r", "rolled-back", nullptr);
  seed("bgd-f", "switchover-failed", "lag above threshold");
  seed("bgd-p", "replicating", nullptr);
  struct Case {
    std::string id;
    std::string want_status;
    std::string want_error;
    // Zero means that the first read settled the wait, since reading comes before sleeping.
    std::size_t want_sleeps;
  };
  // bgd-none is never seeded, so it reads 404 and leaves no status. Only bgd-p sleeps:
  // "replicating" neither completes nor fails the wait, so it polls until the 45 minutes are used
  // up.
  const std::vector<Case> cases = {
      {"bgd-a", "available", "", 0},
      {"bgd-x", "abandoned", "the deployment is abandoned: replication slot lost", 0},
      {"bgd-r", "rolled-back", "the deployment is rolled-back", 0},
      {"bgd-f", "switchover-failed", "the switchover failed, nothing moved: lag above threshold", 0},
      {"bgd-none", "", "the instance is gone", 0},
      {"bgd-p", "replicating",
       "the deployment is still replicating after 45m0s; it goes on without Terraform — apply again to pick it up",
       271},
  };
  for (const Case& c : cases) {
    // A new clock for each case, so that its sleeps and elapsed time do not carry over to the
    // next.
    velmoraclient::testing::FakeWaitClock clock;
    blueGreenWaitResult got = waitBlueGreenAvailable(base::Context::Background(), *client, clock, kProject, "db-1",
                                                     c.id, kBlueGreenCreateTimeout);
    EXPECT_EQ(got.last ? got.last->Status.value : "", c.want_status) << c.id;
    EXPECT_EQ(got.error ? got.error->Text() : "", c.want_error) << c.id;
    EXPECT_EQ(clock.Sleeps().size(), c.want_sleeps) << c.id;
  }

  // Cancelled: the context's error, with the deployment last read.
  base::Context cancelled = base::Context::Background().WithCancel();
  velmoraclient::testing::FakeWaitClock clock;
  // Cancelled before the wait starts, on the deployment that would otherwise keep it polling until
  // the timeout.
  cancelled.Cancel();
  blueGreenWaitResult got =
      waitBlueGreenAvailable(cancelled, *client, clock, kProject, "db-1", "bgd-p", kBlueGreenCreateTimeout);
  // Only the presence of an error is checked here, not its text.
  ASSERT_TRUE(got.error);
  EXPECT_TRUE(cancelled.Err());
}

}  // namespace
}  // namespace db
