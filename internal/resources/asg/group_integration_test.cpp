// The group's waits against the fake platform over loopback HTTP, on a
// clock that moves only when they sleep.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/autoscaling.api.gen.h"
#include "internal/resources/asg/group.h"
#include "internal/resources/asg/test_support.h"

namespace asg {
namespace {

using fakeapi::Json;

// Runs the group's waits through the client and checks both how they end and how long they slept.
// A test tells the fake platform how to behave with Control, creates a group, calls waitOwnedLB or
// drainGroup, and compares the sleeps recorded by clock_ with the interval and deadline it
// expects. The teardown test also sends updates of its own, to pin down which mixes of front door
// and target groups the platform takes.
class GroupWaitsOverHTTP : public testing::AsgOverHTTP {
 protected:
  // A group of project p-one; `front_door` asks for an owned one.
  std::string CreateGroup(bool front_door) {
    // The create body below names this launch template, so it is put into the fake first.
    fake_.Put("/v1/projects/p-one/asg/launch-templates/lt-1", Json{{"id", "lt-1"}});
    gen::AutoScalingGroupCreateRequest body;
    body.Name = "web";
    body.LaunchTemplateId = "lt-1";
    body.MinSize = 0;
    body.MaxSize = 2;
    body.SubnetIds = gen::List<std::string>{"subnet-a"};
    // An empty spec is enough to ask for a front door: `create` may stay unset, and only an
    // explicit false means none.
    if (front_door) body.LoadBalancer = gen::AutoScalingGroupLoadBalancerSpec{};
    auto made = client_->autoscaling->CreateAutoScalingGroupWithResponse(base::Context::Background(), "p-one", body);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failed create the test goes on with an empty id.
    EXPECT_TRUE(made && made->JSON201);
    return made && made->JSON201 ? made->JSON201->Id : "";
  }
  std::vector<std::chrono::nanoseconds> Sleeps(int n, std::chrono::nanoseconds each) {
    return std::vector<std::chrono::nanoseconds>(n, each);
  }
};

TEST_F(GroupWaitsOverHTTP, TheFrontDoorWaitReadsEveryThreeSecondsUntilActive) {
  Control("asg/front-door-reads", {{"reads", 3}});
  const std::string id = CreateGroup(true);
  auto got = waitOwnedLB(base::Context::Background(), *client_, clock_, "p-one", id, false);
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(got->LoadBalancer->Status.Value(), "active");
  // The first read comes before any sleep, so three reads that find the door still being created
  // cost three sleeps, and the fourth, at 9 seconds, sees it active.
  EXPECT_EQ(clock_.Sleeps(), Sleeps(3, std::chrono::seconds(3)));
}

TEST_F(GroupWaitsOverHTTP, TheFrontDoorWaitFails) {
  const struct {
    const char* name;
    Json outcome;  // null: no front door asked for
    std::string want;
  } cases[] = {
      {"an error", {{"outcome", "error"}, {"reason", "quota"}},
       " the owned load balancer reported an error: quota during reconciliation"},
      {"an error without a reason", {{"outcome", "error"}},
       " the owned load balancer reported an error:  during reconciliation"},
      {"no front door", nullptr, " the group has no owned load balancer during reconciliation"},
  };
  for (const auto& c : cases) {
    // Keeps one case's outcome from reaching the next. CreateGroup puts the launch template again
    // after it.
    fake_.Reset();
    if (!c.outcome.is_null()) Control("asg/front-door-outcome", c.outcome);
    const std::string id = CreateGroup(!c.outcome.is_null());
    auto got = waitOwnedLB(base::Context::Background(), *client_, clock_, "p-one", id, false);
    ASSERT_FALSE(got) << c.name;
    // The whole text is compared, so a missing reason shows as two spaces after "error:".
    EXPECT_EQ(got.error().Text(), "auto scaling group front door " + id + c.want) << c.name;
  }
}

TEST_F(GroupWaitsOverHTTP, TheFrontDoorWaitEndsAtItsDeadlineOrOnCancel) {
  // At one read every 3 seconds, 1000 reads would take 3000 seconds, well past the 600 the wait
  // allows.
  Control("asg/front-door-reads", {{"reads", 1000}});
  const std::string id = CreateGroup(true);
  auto got = waitOwnedLB(base::Context::Background(), *client_, clock_, "p-one", id, false);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().Text(), "auto scaling group front door " + id +
                                    " never reached \"active\" (last seen: creating) within 10m0s");
  // 600 seconds at 3 seconds a sleep make 200.
  EXPECT_EQ(clock_.Sleeps().size(), 200u);

  const base::Context ctx = base::Context::Background().WithCancel();
  ctx.Cancel();
  EXPECT_FALSE(waitOwnedLB(ctx, *client_, clock_, "p-one", id, false));
  EXPECT_FALSE(drainGroup(ctx, *client_, clock_, "p-one", id));
}

TEST_F(GroupWaitsOverHTTP, ATeardownTakesTheTargetGroupsThatTakeOverAnOwnedFrontDoorNone) {
  const std::string id = CreateGroup(true);
  ASSERT_TRUE(waitOwnedLB(base::Context::Background(), *client_, clock_, "p-one", id, false));
  // Sends just the block and the target groups. A call without an answer returns 0, which matches
  // none of the statuses expected below.
  auto update = [&](std::optional<bool> create, std::vector<std::string> target_groups) {
    gen::AutoScalingGroupUpdateRequest body;
    body.LoadBalancer = gen::AutoScalingGroupLoadBalancerSpec{.Create = create};
    body.TargetGroupIds = gen::List<std::string>(std::move(target_groups));
    auto got = client_->autoscaling->UpdateAutoScalingGroupWithResponse(base::Context::Background(), "p-one", id, body);
    EXPECT_TRUE(got);
    return got ? got->StatusCode() : 0;
  };
  EXPECT_EQ(update(std::nullopt, {"tg-1"}), 400) << "an owned front door beside target groups";
  EXPECT_EQ(update(true, {"tg-1"}), 400) << "an owned front door beside target groups";
  // With `create` false the same list is taken in one request, the pair buildGroupUpdate sends
  // when a block is planned away and target groups are configured.
  ASSERT_EQ(update(false, {"tg-1"}), 200);
  auto gone = waitOwnedLB(base::Context::Background(), *client_, clock_, "p-one", id, true);
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_EQ(std::vector<std::string>(gone->TargetGroupIds.begin(), gone->TargetGroupIds.end()),
            std::vector<std::string>{"tg-1"});
  EXPECT_EQ(gone->HealthCheckType.Value(), "load_balancer") << "still bound: no fallback to instance";
}

TEST_F(GroupWaitsOverHTTP, TheDrainReadsEveryFiveSecondsUntilTheGroupIsGone) {
  Control("asg/drain-reads", {{"reads", 2}});
  const std::string id = CreateGroup(false);
  auto deleted = client_->autoscaling->DeleteAutoScalingGroupWithResponse(base::Context::Background(), "p-one", id);
  ASSERT_TRUE(deleted && deleted->StatusCode() == 202);
  auto drained = drainGroup(base::Context::Background(), *client_, clock_, "p-one", id);
  ASSERT_TRUE(drained) << drained.error().Text();
  // Unlike the front door's wait, the drain sleeps before its first read: the reads at 5 and 10
  // seconds still find the group, and the one at 15 gets the 404.
  EXPECT_EQ(clock_.Sleeps(), Sleeps(3, std::chrono::seconds(5)));
}

TEST_F(GroupWaitsOverHTTP, TheDrainGivesUpAfterFifteenMinutes) {
  Control("asg/drain-reads", {{"reads", 100000}});
  const std::string id = CreateGroup(false);
  ASSERT_TRUE(client_->autoscaling->DeleteAutoScalingGroupWithResponse(base::Context::Background(), "p-one", id));
  auto drained = drainGroup(base::Context::Background(), *client_, clock_, "p-one", id);
  ASSERT_FALSE(drained);
  EXPECT_EQ(drained.error().Text(),
            "the group is still draining after 15m0s; it will finish on its own — run destroy again to confirm");
  // 900 seconds at 5 seconds a sleep make 180; the deadline is checked before the next sleep, so
  // there is no 181st.
  EXPECT_EQ(clock_.Sleeps().size(), 180u);
}

}  // namespace
}  // namespace asg
