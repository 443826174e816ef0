// velmora_compute_image_build against the fake platform over loopback HTTP,
// with a clock that only moves when the wait sleeps.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_compute_image_build_resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/images/image_build.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace images {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using tf::tftypes::Value;
using types::StringValue;

// Drives the image build resource through create, read, delete and import against an in-process
// platform, checking both the state it returns and the requests it sends. A test usually sets the
// outcome the fake gives a build, calls Create with a model from Plan, and decodes the returned
// state with ModelOf. The outcome has to be set before the Create it is meant to steer. The
// recorded requests pile up in the fake, so a test clears them before the call whose traffic it
// counts. Waits sleep on the test clock, so time-outs of minutes cost no real time.
class BuildAgainstFake : public common::testing::AgainstFake {
 protected:
  // The base set-up comes first because the client and the fake used here belong to it. A fatal
  // assertion inside it returns from that function alone, hence the explicit check before going
  // on.
  void SetUp() override {
    AgainstFake::SetUp();
    if (HasFatalFailure()) return;
    resource_ = resource_compute_image_build::NewResourceForTest(client_, clock_);
    fake_.Put("/v1/projects/p-one/compute/image-recipes/irc-1",
              {{"id", "irc-1"}, {"projectId", "p-one"}, {"name", "golden"}, {"buildCount", 0}});
  }

  void Outcome(const Json& body) { Control("compute/build-outcomes", body); }

  // ProjectId is left unknown so that Create has to resolve it, to p-one in these tests. Triggers
  // is not touched and reads back as null.
  imageBuildModel Plan(bool wait = true, std::int64_t timeout_minutes = 60) {
    imageBuildModel m;
    m.Id = StringValue::Unknown();
    m.ProjectId = StringValue::Unknown();
    m.RecipeId = StringValue::Known("irc-1");
    m.Wait = types::BoolValue::Known(wait);
    m.TimeoutMinutes = types::Int64Value::Known(timeout_minutes);
    for (auto* v : {&m.Phase, &m.Reason, &m.OutputImageId, &m.InstanceId, &m.CreatedAt, &m.FinishedAt}) {
      *v = StringValue::Unknown();
    }
    m.Number = types::Int64Value::Unknown();
    return m;
  }

  tf::tfsdk::State StateOf(const imageBuildModel& m) { return common::testing::StateOf(schema_, m); }

  tf::resource::CreateResponse Create(const imageBuildModel& m) {
    return common::testing::CreateWith(*resource_, schema_, common::testing::PlanValueOf(schema_, m));
  }

  tf::resource::DeleteResponse Delete(const tf::tfsdk::State& state) {
    return common::testing::DeleteWith(*resource_, state);
  }

  // Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
  // returns a value; a failed decode is recorded and the model is still returned.
  static imageBuildModel ModelOf(const tf::tfsdk::State& state) {
    imageBuildModel m;
    EXPECT_FALSE(state.Get(m).HasError());
    return m;
  }

  int Calls(const std::string& method, const std::string& suffix) const {
    return static_cast<int>(Sent(method, suffix).size());
  }

  // States and plans are built with this member's address, so it has to outlive those a test
  // holds.
  const tf::schema::Schema schema_ = resource_compute_image_build::ComputeImageBuildResourceSchema(base::Context::Background());
  std::unique_ptr<tf::resource::Resource> resource_;
};

TEST_F(BuildAgainstFake, WaitsThroughThePhasesToTheOutputImage) {
  Outcome({{"outcome", "phased"}});
  auto created = Create(Plan());
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  // Terraform accepts no unknown value after an apply, so each attribute Plan left unknown must
  // have been settled by now.
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  const imageBuildModel got = ModelOf(created.state);
  EXPECT_EQ(got.Phase, StringValue::Known("succeeded"));
  // The recipe was seeded with a buildCount of 0 and this is its first build, so the number is 1.
  EXPECT_EQ(got.Number, types::Int64Value::Known(1));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_TRUE(got.Triggers.IsNull());
  ASSERT_FALSE(got.OutputImageId.IsNull());
  EXPECT_TRUE(fake_.Get("/v1/projects/p-one/compute/images/" + got.OutputImageId.ValueString()).has_value());
  EXPECT_FALSE(got.FinishedAt.IsNull());
  // pending, then five phases, each a read 10 seconds apart.
  EXPECT_EQ(clock_.Sleeps(), std::vector<std::chrono::nanoseconds>(6, std::chrono::seconds(10)));

  // Drops the create's traffic, so that the emptiness check below speaks of the delete alone.
  fake_.ClearRequests();
  EXPECT_FALSE(Delete(created.state).diagnostics.HasError());
  EXPECT_TRUE(fake_.Requests().empty());  // a finished build is only forgotten
}

// A build that started but did not succeed exists on the platform, so Create has to return both an
// error and a state. Without the state Terraform would lose track of the build.
TEST_F(BuildAgainstFake, AnEndedOrTimedOutWaitFailsAndKeepsTheStartAnswer) {
  struct Case {
    const char* name;
    Json outcome;
    std::int64_t timeout_minutes;
    // What follows "image build <id>" in the message; the id is not known until Create has
    // returned.
    std::string detail_tail;
  };
  // The last two rows differ in the limit alone: 1 minute is reported as 1m0s, while 0 sets no
  // limit of its own and the wait still ends, at 2m0s.
  const Case cases[] = {
      {"failed with a reason", {{"outcome", "failed"}, {"stateReason", "step 2 exited 1"}}, 60,
       " build ended failed: step 2 exited 1 during reconciliation"},
      {"canceled, no reason", {{"outcome", "canceled"}}, 60, " build ended canceled during reconciliation"},
      {"still running", {{"outcome", "stuck"}}, 1, " never reached \"succeeded\" (last seen: pending) within 1m0s"},
      {"still running, no time-out of its own", {{"outcome", "stuck"}}, 0,
       " never reached \"succeeded\" (last seen: pending) within 2m0s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome(c.outcome);
    auto created = Create(Plan(true, c.timeout_minutes));
    ASSERT_TRUE(created.diagnostics.HasError());
    EXPECT_EQ(created.diagnostics[0].summary, "Image build");
    ASSERT_FALSE(created.state.IsNull());
    EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
    const imageBuildModel got = ModelOf(created.state);
    EXPECT_EQ(created.diagnostics[0].detail, "image build " + got.Id.ValueString() + c.detail_tail);
    EXPECT_EQ(got.Phase, StringValue::Known("pending"));  // as started; the next read brings it up to date
  }
}

// The counterpart of the test above: the start itself is refused, so there is nothing to track.
// The summary differs too, "Start image build" here against "Image build" for a wait that fails.
TEST_F(BuildAgainstFake, AStartThatMadeNothingFailsAsSuchAndLeavesNoState) {
  imageBuildModel plan = Plan();
  plan.RecipeId = StringValue::Known("irc-none");  // the platform has no such recipe
  auto created = Create(plan);
  ASSERT_TRUE(created.diagnostics.HasError());
  EXPECT_EQ(created.diagnostics[0].summary, "Start image build");
  EXPECT_TRUE(created.state.IsNull());
}

// One build is started and then deleted repeatedly from the same saved state. That state still
// shows an unfinished build, so each Delete sends a cancel whatever the platform holds by then.
TEST_F(BuildAgainstFake, DestroyCancelsARunningBuild) {
  Outcome({{"outcome", "stuck"}});
  auto started = Create(Plan(false));
  ASSERT_FALSE(started.diagnostics.HasError()) << started.diagnostics[0].detail;
  EXPECT_EQ(Calls("GET", ""), 0);  // no wait, no read
  const std::string id = ModelOf(started.state).Id.ValueString();

  struct Case {
    const char* name;
    bool remove_first;
    bool ok;
  };
  // The order of the rows matters: the first cancels the build, the second finds it already ended,
  // and the third removes it before deleting.
  const Case cases[] = {
      {"running: 202", false, true},
      {"already ended: 409", false, true},
      {"gone: 404", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.remove_first) fake_.Delete("/v1/projects/p-one/compute/image-builds/" + id);
    fake_.ClearRequests();
    auto deleted = Delete(started.state);
    EXPECT_EQ(!deleted.diagnostics.HasError(), c.ok);
    EXPECT_EQ(Calls("POST", "/image-builds/" + id + "/actions/cancel"), 1);
    // The cancel takes effect on the next read.
    tf::resource::ReadResponse read{started.state, nullptr, {}};
    // This read moves the fake's build on to canceled, which is what lets the next row meet an
    // ended build.
    resource_->Read(base::Context::Background(), {started.state, nullptr}, read);
    if (!c.remove_first) {
      EXPECT_EQ(ModelOf(read.state).Phase, StringValue::Known("canceled"));
    }
  }

  // Installed after the loop so that the rows above get the fake's own answers. Unlike 202, 409
  // and 404, a 403 must surface as an error.
  fake_.Handle("POST", "/v1/projects/p-one/compute/image-builds/{id}/actions/cancel", [](const fakeapi::Request& r) {
    return std::optional<fakeapi::Reply>(fakeapi::ProblemReply(403, "PERMISSION_DENIED", "not yours", r.path));
  });
  // The last row removed the build, yet the handler answers 403 without looking it up.
  auto refused = Delete(started.state);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Cancel image build");
}

TEST_F(BuildAgainstFake, ReadAfterImportFillsTheDefaults) {
  auto created = Create(Plan());
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  const std::string id = ModelOf(created.state).Id.ValueString();
  auto* importer = dynamic_cast<tf::resource::ResourceWithImportState*>(resource_.get());
  ASSERT_NE(importer, nullptr);
  // One id without a slash, one with an empty project and one with an empty build id.
  for (const char* bad : {"ibd-1", "/ibd-1", "p-one/"}) {
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
    importer->ImportState(base::Context::Background(), {bad}, resp);
    ASSERT_TRUE(resp.diagnostics.HasError()) << bad;
    EXPECT_EQ(resp.diagnostics[0].detail, "import id must be <project-id>/<ibd-id>");
  }
  tf::resource::ImportStateResponse imported{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
  importer->ImportState(base::Context::Background(), {"p-one/" + id}, imported);
  ASSERT_FALSE(imported.diagnostics.HasError());
  tf::resource::ReadRequest req{imported.state, nullptr};
  tf::resource::ReadResponse resp{imported.state, nullptr, {}};
  resource_->Read(base::Context::Background(), req, resp);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  const imageBuildModel got = ModelOf(resp.state);
  // The imported state began as null, so true and 60 cannot have been carried over from the plan
  // that made the build.
  EXPECT_EQ(got.Wait, types::BoolValue::Known(true));
  EXPECT_EQ(got.TimeoutMinutes, types::Int64Value::Known(60));
  EXPECT_TRUE(got.Triggers.IsNull());
  EXPECT_EQ(got.RecipeId, StringValue::Known("irc-1"));
  EXPECT_EQ(got.Phase, StringValue::Known("succeeded"));

  fake_.Delete("/v1/projects/p-one/compute/image-builds/" + id);
  // The response starts out holding the prior state, so a null afterwards shows that Read removed
  // it.
  tf::resource::ReadResponse gone{resp.state, nullptr, {}};
  resource_->Read(base::Context::Background(), {resp.state, nullptr}, gone);
  EXPECT_TRUE(gone.state.IsNull());
}

}  // namespace
}  // namespace images
