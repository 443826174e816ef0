// The waits of velmora_db_instance against the fake platform over loopback
// HTTP, with a clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/resource_db_instance_api.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace db {
namespace {

using fakeapi::Json;

constexpr const char* kInstanceProject = "p-one";
// Has to name the same project as kInstanceProject: Seed stores records under this path, while the
// waits look them up by project and id.
const std::string kInstances = "/v1/projects/p-one/db/instances";

// A clock whose first sleep cancels the operation, as Terraform does when
// the user interrupts an apply.
class CancellingClock final : public velmoraclient::WaitClock {
 public:
  // The copy has to share its cancellation with the context handed to the wait, because SleepFor
  // cancels this one and reads the error from the other.
  explicit CancellingClock(base::Context ctx) : ctx_(std::move(ctx)) {}
  base::Clock::time_point Now() const override { return base::Clock::now(); }
  base::SysTime WallNow() const override { return base::SysTime(); }
  // Never really sleeps. The error exists only because of the cancel just before it, so the two
  // steps cannot change places: dereferencing an unset error would be undefined.
  base::Status SleepFor(const base::Context& ctx, std::chrono::nanoseconds) const override {
    ctx_.Cancel();
    return std::unexpected(*ctx.Err());
  }

 private:
  base::Context ctx_;
};

// Tests get an instance in one of two ways: Create goes through the client and lets the fake walk
// the instance through its statuses, while Seed stores a record that stays as written.
class InstanceWaitAgainstFake : public common::testing::AgainstFake {
 public:
  common::testing::TestClientOptions ClientOptions() const override { return {.project = ""}; }

  std::string Create(bool multi_az = false) {
    gen::DBInstanceCreateRequest body;
    body.Name = "orders";
    body.Engine = std::string("postgres");
    body.EngineVersion = "16";
    body.InstanceClass = "db.m5.large";
    body.AllocatedStorage = 20;
    body.MasterUsername = "app";
    body.DbSubnetGroupName = "db-subnets";
    body.MultiAZ = multi_az;
    auto created = client_->database->CreateDBInstanceWithResponse(ctx_, kInstanceProject, body);
    // A function that returns a value cannot use ASSERT, so a failed create is recorded here and
    // the caller goes on with an empty id.
    EXPECT_TRUE(created && created->JSON202);
    return created && created->JSON202 ? created->JSON202->Id : "";
  }

  // An instance that stays in `status` whatever is read.
  void Seed(const std::string& id, const std::string& status, const std::string& reason) {
    Json record = {{"id", id},
                   {"status", status},
                   {"projectId", kInstanceProject},
                   {"name", "seeded"},
                   {"engine", "postgres"},
                   {"engineVersion", "16.4"},
                   {"pendingModifiedValues", Json::object()}};
    // Left out when empty, so that the cases also cover a record without the field: the wait then
    // says "the instance failed" with no colon or reason after it.
    if (!reason.empty()) record["statusReason"] = reason;
    fake_.Put(kInstances + "/" + id, record);
  }

  // The fixture's members, for the cases of a table.
  base::Context ctx_ = base::Context::Background();
};

TEST_F(InstanceWaitAgainstFake, EndsWhenDoneFailedGoneOrLate) {
  struct Case {
    const char* name;
    std::function<std::string(InstanceWaitAgainstFake&)> setup;  // the instance's id
    std::chrono::seconds timeout;
    // The three named waits share one signature, so a single pointer type lets each row choose its
    // own.
    decltype(&waitInstanceAvailable) wait;
    std::string want_status;  // of the last record; "" for none
    std::string want_error;   // "" for none
    std::size_t want_sleeps;
  };
  // The two late rows pin down the polling. Going from 30 to 1800 seconds adds 177 sleeps for 1770
  // seconds, which is ten seconds a sleep, and both rows have one sleep more than the time-out
  // divided by ten: 30/10 + 1 = 4 and 1800/10 + 1 = 181. Rows with no sleep show that the record
  // is read before the first pause.
  const std::vector<Case> cases = {
      {"created", [](auto& t) { return t.Create(); }, kInstanceTimeout, &waitInstanceAvailable,
       "available", "", 1},
      {"failed", [](auto& t) { t.Seed("db-f", "failed", "no capacity"); return std::string("db-f"); },
       kInstanceTimeout, &waitInstanceAvailable, "failed", "the instance failed: no capacity", 0},
      {"failed without a reason", [](auto& t) { t.Seed("db-g", "failed", ""); return std::string("db-g"); },
       kInstanceTimeout, &waitInstanceAvailable, "failed", "the instance failed", 0},
      {"gone at once", [](auto&) { return std::string("db-none"); }, kDeleteTimeout, &waitInstanceGone,
       "", "the instance is gone", 0},
      {"late", [](auto& t) { t.Seed("db-l", "creating", "waiting for capacity"); return std::string("db-l"); },
       std::chrono::seconds(30), &waitInstanceAvailable, "creating",
       "the instance is still creating after 30s (waiting for capacity); it goes on without Terraform — apply "
       "again to pick it up",
       4},
      {"late at the real time-out", [](auto& t) { t.Seed("db-m", "modifying", ""); return std::string("db-m"); },
       kInstanceTimeout, &waitInstanceSettled, "modifying",
       "the instance is still modifying after 30m0s; it goes on without Terraform — apply again to pick it up",
       181},
      {"storage-full counts as settled",
       [](auto& t) { t.Seed("db-s", "storage-full", ""); return std::string("db-s"); }, kInstanceTimeout,
       &waitInstanceSettled, "storage-full", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new clock for each row, since its recorded sleeps are counted below and would otherwise
    // add up across rows. The fake is shared, which is why the seeded ids differ.
    velmoraclient::testing::FakeWaitClock clock;
    const std::string id = c.setup(*this);
    instanceWaitResult got = c.wait(ctx_, *client_, clock, kInstanceProject, id, c.timeout);
    EXPECT_EQ(got.last ? got.last->Status.value : "", c.want_status);
    EXPECT_EQ(got.error ? got.error->Text() : "", c.want_error);
    EXPECT_EQ(clock.Sleeps().size(), c.want_sleeps);
    for (auto d : clock.Sleeps()) EXPECT_EQ(d, kPollInterval);
  }
}

TEST_F(InstanceWaitAgainstFake, ADeletedInstanceIsGoneAfterItsWalk) {
  const std::string id = Create();
  // Lets the creation run to its end first, so the delete starts from an available instance.
  ASSERT_FALSE(
      waitInstanceAvailable(ctx_, *client_, clock_, kInstanceProject, id, kInstanceTimeout).error);
  auto deleted = client_->database->DeleteDBInstanceWithResponse(ctx_, kInstanceProject, id, nullptr);
  ASSERT_TRUE(deleted);
  ASSERT_EQ(deleted->StatusCode(), 202);
  velmoraclient::testing::FakeWaitClock clock;
  instanceWaitResult got = waitInstanceGone(ctx_, *client_, clock, kInstanceProject, id, kDeleteTimeout);
  // waitInstanceGone reports even the wanted outcome through the error, so a caller has to tell
  // "gone" from a real failure and cannot just test for an error.
  ASSERT_TRUE(got.error);
  EXPECT_EQ(got.error->Text(), "the instance is gone");
  ASSERT_TRUE(got.last);
  // The last record read before the instance vanished is kept. In the "gone at once" row above no
  // read ever succeeded, so there is none.
  EXPECT_EQ(got.last->Status.value, "deleting");
}

TEST_F(InstanceWaitAgainstFake, AnImmediateModifySettlesWithNothingPending) {
  const std::string id = Create();
  ASSERT_FALSE(
      waitInstanceAvailable(ctx_, *client_, clock_, kInstanceProject, id, kInstanceTimeout).error);
  gen::DBInstanceUpdateRequest body;
  body.InstanceClass = "db.m5.xlarge";
  body.ApplyImmediately = true;
  auto modified = client_->database->ModifyDBInstanceWithResponse(ctx_, kInstanceProject, id, body);
  ASSERT_TRUE(modified && modified->JSON202);
  // The accepted answer must still hold the new class as pending; otherwise the wait below would
  // have nothing to settle and would prove little.
  EXPECT_TRUE(hasPending(*modified->JSON202));
  instanceWaitResult got =
      waitInstanceSettled(ctx_, *client_, clock_, kInstanceProject, id, kInstanceTimeout);
  // The streamed text is evaluated only when the assertion fails, so the error is not dereferenced
  // when it is absent.
  ASSERT_FALSE(got.error) << got.error->Text();
  EXPECT_EQ(got.last->InstanceClass, "db.m5.xlarge");
  EXPECT_FALSE(hasPending(*got.last));
}

TEST_F(InstanceWaitAgainstFake, CancellationEndsTheWaitWithTheContextsError) {
  Seed("db-c", "creating", "");
  // A context of its own for the wait, so the cancel is aimed at this one and not at the
  // fixture's.
  base::Context ctx = ctx_.WithCancel();
  CancellingClock clock(ctx);
  instanceWaitResult got =
      waitInstanceAvailable(ctx, *client_, clock, kInstanceProject, "db-c", kInstanceTimeout);
  ASSERT_TRUE(got.error);
  ASSERT_TRUE(ctx.Err());
  // The texts must be equal, so the wait may not wrap the context's error in words of its own,
  // such as those of a time-out.
  EXPECT_EQ(got.error->Text(), ctx.Err()->Text());
  ASSERT_TRUE(got.last);
  // The record read before the interrupted sleep survives the cancel, which lets a caller still
  // store the latest status.
  EXPECT_EQ(got.last->Status.value, "creating");
}

}  // namespace
}  // namespace db
