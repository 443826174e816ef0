// The waits of velmora_db_snapshot against the fake platform over loopback
// HTTP, with a clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/resource_db_snapshot_api.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/db/snapshot.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace db {
namespace {

using fakeapi::Json;

constexpr const char* kSnapshotProject = "p-one";
// The project is spelled out again in this path and must match kSnapshotProject: a record put
// under another project's path would read as 404 and end the waits as gone.
const std::string kSnapshots = "/v1/projects/p-one/db/snapshots";

class SnapshotWaitAgainstFake : public common::testing::AgainstFake {
 protected:
  common::testing::TestClientOptions ClientOptions() const override { return {.project = ""}; }

  // A snapshot that stays in `status` whatever is read.
  void Seed(const std::string& id, const std::string& status, std::optional<std::string> reason = std::nullopt) {
    Json record = {{"id", id}, {"status", status}, {"projectId", kSnapshotProject}, {"name", id}, {"type", "manual"}};
    // Tests whether a reason was given, not whether it has text: an empty one is still written,
    // which is what the snap-e case relies on.
    if (reason) record["statusReason"] = *reason;
    fake_.Put(kSnapshots + "/" + id, record);
  }

  base::Context ctx_ = base::Context::Background();
};

// A settled or absent snapshot ends the wait on its first read, with no sleep. `last` is filled
// even when the wait ends in an error, except for snap-none, which is never seeded and so yields
// no record.
TEST_F(SnapshotWaitAgainstFake, CreateWaitEndings) {
  Seed("snap-a", "available");
  Seed("snap-f", "failed", "disk full");
  Seed("snap-e", "failed", "");
  Seed("snap-c", "creating");
  struct Case {
    std::string id;
    std::string want_status;
    std::string want_error;
    std::size_t want_sleeps;
  };
  // For snap-c, 1800 s at 10 s a pause puts read 181 exactly on the deadline, which does not count
  // as past it; one more pause and read follow, hence 181 sleeps.
  const std::vector<Case> cases = {
      {"snap-a", "available", "", 0},
      {"snap-f", "failed", "the snapshot failed: disk full", 0},
      {"snap-e", "failed", "the snapshot failed: ", 0},
      {"snap-none", "", "the snapshot is gone", 0},
      {"snap-c", "creating", "the snapshot is still creating after 30m0s; apply again to pick it up", 181},
  };
  for (const Case& c : cases) {
    // A fresh clock for each case keeps want_sleeps a count of that case's pauses alone.
    velmoraclient::testing::FakeWaitClock clock;
    snapshotWaitResult got = waitSnapshot(ctx_, *client_, clock, kSnapshotProject, c.id, kSnapshotCreateTimeout);
    EXPECT_EQ(got.last ? got.last->Status.value : "", c.want_status) << c.id;
    EXPECT_EQ(got.error ? got.error->Text() : "", c.want_error) << c.id;
    EXPECT_EQ(clock.Sleeps().size(), c.want_sleeps) << c.id;
  }
}

TEST_F(SnapshotWaitAgainstFake, DeleteWaitPausesFirstAndEndsOnGoneTimeOutOrCancellation) {
  // Gone after its walk: a pause before each read.
  Seed("snap-d", "available");
  // The wait sends no delete of its own, so the test does; unless it is accepted, the snapshot
  // would stay "available" and never reach 404.
  auto deleted = client_->database->DeleteDBSnapshotWithResponse(ctx_, kSnapshotProject, "snap-d");
  ASSERT_TRUE(deleted && deleted->StatusCode() == 202);
  velmoraclient::testing::FakeWaitClock clock;
  tf::diag::Diagnostics diags;
  waitSnapshotDeleted(ctx_, *client_, clock, kSnapshotProject, "snap-d", diags);
  EXPECT_FALSE(diags.HasError());
  EXPECT_EQ(clock.Sleeps().size(), 2u);  // "deleting" once, then 404

  // Never gone: the delete wait's error.
  Seed("snap-s", "deleting");
  velmoraclient::testing::FakeWaitClock slow;
  waitSnapshotDeleted(ctx_, *client_, slow, kSnapshotProject, "snap-s", diags);
  ASSERT_TRUE(diags.HasError());
  // `diags` also went through the first wait, so index 0 is this wait's error only because that
  // one added nothing.
  EXPECT_EQ(diags[0].summary, "Delete db snapshot");
  EXPECT_EQ(diags[0].detail, "the snapshot is still being deleted after 20m0s; it will finish on its own");
  // 1200 s at 10 s a pause gives 120, without the extra pause of the create's wait.
  EXPECT_EQ(slow.Sleeps().size(), 120u);

  // Cancelled: no diagnostic, no read.
  base::Context cancelled = ctx_.WithCancel();
  cancelled.Cancel();
  // Drops the reads of the waits above, which would otherwise fail the check for no requests.
  fake_.ClearRequests();
  tf::diag::Diagnostics quiet;
  waitSnapshotDeleted(cancelled, *client_, clock, kSnapshotProject, "snap-s", quiet);
  EXPECT_FALSE(quiet.HasError());
  EXPECT_TRUE(fake_.Requests().empty());
}

}  // namespace
}  // namespace db
