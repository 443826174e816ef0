// The target against the fake platform over loopback HTTP: registration,
// reads over several pages, a group that is gone, pages that fail or repeat
// their token, and the deregistration wait with its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_lb_target_resource.h"
#include "internal/resources/lb/target.h"
#include "internal/resources/lb/test_support.h"

namespace lb {
namespace {

namespace types = tf::types;
using ::testing::HasSubstr;
using testing::FirstError;
using testing::Json;
using types::Int64Value;
using types::StringValue;

// Runs the generated target resource against the fake platform. It gets the fixture's clock_, so
// the deregistration wait passes its seconds without real time. The group tg-1 is put in place
// first, because targets are registered under it.
class TargetAgainstFake : public testing::OverHTTP {
 protected:
  void SetUp() override {
    OverHTTP::SetUp();
    target_ = testing::Make(resource_lb_target::NewResourceForTest(client_, clock_));
    fake_.Put(kGroup, {{"id", "tg-1"}, {"targetType", "instance"}});
  }

  // Sets only group, target id and port. Type, address and weight stay open, so their stored
  // values show what the answer and the copy make of them.
  targetModel Plan(std::string target_id) const {
    auto m = target_.NewPlan<targetModel>();
    m.TargetGroupId = StringValue::Known("tg-1");
    m.TargetId = StringValue::Known(std::move(target_id));
    m.Port = Int64Value::Known(8080);
    return m;
  }

  // Uses EXPECT and not ASSERT, because googletest's fatal assertions work only in functions that
  // return void.
  targetModel Registered(std::string target_id) {
    auto created = target_.Create(Plan(std::move(target_id)));
    EXPECT_FALSE(created.diagnostics.HasError()) << FirstError(created.diagnostics);
    return Stored<targetModel>(created.state);
  }

  static constexpr const char* kGroup = "/v1/projects/p-one/lb/target-groups/tg-1";
  testing::Subject target_;
};

TEST_F(TargetAgainstFake, RegisterAndFindOnALaterPage) {
  targetModel first = Registered("i-1");
  EXPECT_EQ(first.Id, StringValue::Known("tg-1/i-1"));
  // Neither the plan nor the answer names a type, so the unknown value ends as null.
  EXPECT_TRUE(first.TargetType.IsNull());
  EXPECT_EQ(first.Weight, Int64Value::Known(1));
  // The plan gave no address, so this one was resolved by the platform.
  EXPECT_FALSE(first.IpAddress.ValueString().empty());
  EXPECT_EQ(first.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(Json::parse(Sent("POST", "/targets/actions/register")[0].body),
            Json::parse(R"({"port":8080,"targetId":"i-1"})"));

  targetModel plan = Plan("10.0.0.9");
  plan.TargetType = StringValue::Known("ip");
  plan.Weight = Int64Value::Known(3);
  plan.IpAddress = StringValue::Known("10.0.0.9");
  auto ip = Stored<targetModel>(target_.Create(plan).state);
  EXPECT_EQ(ip.Id, StringValue::Known("tg-1/10.0.0.9"));
  EXPECT_EQ(ip.Weight, Int64Value::Known(3));
  // Two more targets make four in all, which pushes i-4 off the first page of the listing.
  Registered("i-3");
  targetModel last = Registered("i-4");

  fake_.ClearRequests();
  auto read = target_.Read(last);
  ASSERT_FALSE(read.diagnostics.HasError()) << FirstError(read.diagnostics);
  EXPECT_EQ(Stored<targetModel>(read.state).TargetId, StringValue::Known("i-4"));
  auto lists = Sent("GET", "/lb/target-groups/tg-1/targets");
  // The first request has no page token and the second carries the "2" that the first page
  // returned. No limit is sent, so the page size is left to the platform.
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].Param("page_token"), "");
  EXPECT_EQ(lists[1].Param("page_token"), "2");
  EXPECT_EQ(lists[1].Param("limit"), "");
}

TEST_F(TargetAgainstFake, ReadOfAGoneTargetOrGroupAndOfFailingPages) {
  targetModel m = Registered("i-1");
  Registered("i-2");
  Registered("i-3");

  // A failing page must surface as an error. If it counted as "not listed", the read would drop a
  // target that still exists from the state.
  fake_.FailNext(1, 500, "", "/v1/projects/p-one/lb/target-groups/tg-1/targets", "GET");
  auto failed = target_.Read(m);
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_THAT(FirstError(failed.diagnostics), HasSubstr("Read target: http 500"));

  // No page lists i-9, so the read has to follow the tokens past the first page. When the platform
  // then returns the token "2" again, the read has to stop with an error that names it, or it
  // would ask for the same page forever.
  targetModel missing = m;
  missing.TargetId = StringValue::Known("i-9");
  Control("lb/settings", {{"repeatTargetToken", true}}, "PUT");
  auto repeated = target_.Read(missing);
  ASSERT_TRUE(repeated.diagnostics.HasError());
  EXPECT_THAT(FirstError(repeated.diagnostics), HasSubstr("Read target"));
  EXPECT_THAT(FirstError(repeated.diagnostics), HasSubstr("\"2\""));
  Control("lb/settings", {{"repeatTargetToken", false}}, "PUT");

  // With proper tokens the same search reaches the end of the listing, and only then does the
  // target count as gone: no error and a null state.
  auto not_listed = target_.Read(missing);
  EXPECT_FALSE(not_listed.diagnostics.HasError());
  EXPECT_TRUE(not_listed.state.Raw().IsNull());

  // With the group deleted, its listing is gone too, and the read treats the target as gone with
  // it.
  ASSERT_TRUE(fake_.Delete(kGroup));
  auto gone = target_.Read(m);
  EXPECT_FALSE(gone.diagnostics.HasError()) << FirstError(gone.diagnostics);
  EXPECT_TRUE(gone.state.Raw().IsNull());
}

// lists_after is how many listings still show the target after its deregistration, and -1 means
// that it never leaves. Each poll that does not find it gone costs one sleep: two failing lists
// and one that still shows it make 3. At one second a sleep, the two-minute limit allows 120.
TEST_F(TargetAgainstFake, DeregisterWaitsUntilTheTargetLeaves) {
  struct Case {
    const char* name;
    int lists_after;
    int failing_lists;
    int want_sleeps;
    const char* want_error;
  } cases[] = {
      {"gone at once", 0, 0, 0, nullptr},
      {"listed twice more", 2, 0, 2, nullptr},
      {"a failing list counts as still there", 1, 2, 3, nullptr},
      {"never gone", -1, 0, 120, "lb target i-1 did not reach deletion within 2m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control("lb/settings", {{"targetListsAfterDeregister", c.lists_after}}, "PUT");
    targetModel m = Registered("i-1");
    if (c.failing_lists > 0) {
      // Set only after the registration, so that the failures fall on the wait's listings.
      fake_.FailNext(c.failing_lists, 500, "", "/v1/projects/p-one/lb/target-groups/tg-1/targets", "GET");
    }
    // The clock keeps its sleeps over all cases, so each case counts the difference.
    const std::size_t slept = clock_.Sleeps().size();
    auto deleted = target_.Delete(m);
    EXPECT_EQ(clock_.Sleeps().size() - slept, static_cast<std::size_t>(c.want_sleeps));
    if (c.want_error == nullptr) {
      EXPECT_FALSE(deleted.diagnostics.HasError()) << FirstError(deleted.diagnostics);
    } else {
      ASSERT_TRUE(deleted.diagnostics.HasError());
      EXPECT_THAT(FirstError(deleted.diagnostics), HasSubstr(std::string("Deregister target: ") + c.want_error));
    }
    // Clears the target for the next case. The result is ignored, since i-1 may already have left.
    fake_.Delete(std::string(kGroup) + "/targets/i-1");
  }
}

// Covers the paths that never reach the wait. A refused deregistration returns its own error and a
// group that is gone leaves nothing to do, so the clock must show no sleep after either.
TEST_F(TargetAgainstFake, RefusedDeregistrationUpdateAndImport) {
  targetModel m = Registered("i-1");
  fake_.FailNext(1, 409, "", "/v1/projects/p-one/lb/target-groups/tg-1/targets/actions/deregister", "POST");
  auto refused = target_.Delete(m);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_THAT(FirstError(refused.diagnostics), HasSubstr("Deregister target: http 409"));
  EXPECT_TRUE(clock_.Sleeps().empty());
  // A group that is gone: nothing to deregister.
  ASSERT_TRUE(fake_.Delete(kGroup));
  EXPECT_FALSE(target_.Delete(m).diagnostics.HasError());
  EXPECT_TRUE(clock_.Sleeps().empty());

  // Even an update that changes nothing is refused, since the resource has no update call to make.
  auto update = target_.Update(m, m);
  ASSERT_TRUE(update.diagnostics.HasError());
  EXPECT_EQ(FirstError(update.diagnostics),
            "Internal: velmora_lb_target has no in-place updates; all changes force replacement");

  // Import is a separate interface of the framework, so the cast shows whether the resource offers
  // it at all. It does, and answers with the refusal from importTarget.
  auto* importer = dynamic_cast<tf::resource::ResourceWithImportState*>(target_.r.get());
  ASSERT_NE(importer, nullptr);
  tf::resource::ImportStateResponse resp{tf::tfsdk::State(&target_.schema, target_.Null()), nullptr, {}};
  importer->ImportState(base::Context::Background(), {"p-one/tg-1/i-1"}, resp);
  EXPECT_EQ(FirstError(resp.diagnostics),
            "Import unsupported: velmora_lb_target import needs project + target group + target id; recreate via "
            "config instead");
}

}  // namespace
}  // namespace lb
