// velmora_instance's deletes against the fake platform over loopback HTTP,
// with a clock that only moves when the waits sleep: the wait for the
// instance to go, and the one that gives up while it still answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_test_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

using fakeapi::Json;
using tf::tftypes::Value;

// Deletes instances through the resource and checks both ends of the wait that follows the
// terminate call. Each test stores a model from Created() in a state, hands that state to Delete
// and looks at the diagnostics. The first lets the fake platform remove the instance and confirms
// it with a Read; the second replaces the fake's answers, which has to happen before Delete runs,
// so that the instance never goes away.
TEST_F(InstanceAgainstFake, DeleteWaitsForTheInstanceToGo) {
  InstanceModel prior = Created();
  tf::tfsdk::State state(&Schema(), Value::Null(Schema().GetType()));
  ASSERT_FALSE(state.Set(prior).HasError());
  tf::resource::DeleteResponse resp{state, {}};
  resource_->Delete(base::Context::Background(), {state, nullptr}, resp);
  EXPECT_FALSE(resp.diagnostics.HasError());

  // Read of what is gone removes it from state.
  tf::resource::ReadResponse read{state, nullptr, {}};
  // Reads from the state filled before the delete, which still holds the id to look up.
  resource_->Read(base::Context::Background(), {state, nullptr}, read);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.IsNull());
}

// A state of "terminated" is not enough for the delete: while the GET answers 200 the instance
// still counts as there.
TEST_F(InstanceAgainstFake, DeleteFailsWhileTheInstanceStillAnswersTerminated) {
  const std::string path = "/v1/projects/p-one/compute/instances/i-held";
  const Json terminated = {{"id", "i-held"}, {"projectId", "p-one"}, {"name", "held"}, {"imageId", "img-a"},
                           {"rootVolumeId", ""}, {"region", "region-1"}, {"availabilityZone", "region-1a"},
                           {"state", "terminated"}, {"vcpus", 1}, {"memoryBytes", kGiB}, {"stopProtection", false},
                           {"terminationProtection", false}, {"createdAt", "2024-01-01T00:00:00Z"},
                           {"createdBy", "u"}, {"updatedAt", "2024-01-01T00:00:00Z"}};
  fake_.Handle("GET", path, [terminated](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
    return fakeapi::Reply::JSON(200, terminated);
  });
  // The terminate call itself succeeds, so the error can only come from the wait after it.
  fake_.Handle("POST", path + "/actions/terminate",
               [terminated](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
                 return fakeapi::Reply::JSON(202, terminated);
               });
  InstanceModel held = Created();
  // Id and project must match `path`, or the requests would miss the two handlers above.
  held.Id = tf::types::StringValue::Known("i-held");
  held.ProjectId = tf::types::StringValue::Known("p-one");
  tf::tfsdk::State state(&Schema(), Value::Null(Schema().GetType()));
  ASSERT_FALSE(state.Set(held).HasError());
  tf::resource::DeleteResponse resp{state, {}};
  resource_->Delete(base::Context::Background(), {state, nullptr}, resp);
  const tf::diag::Diagnostics& diags = resp.diagnostics;
  // An ASSERT, since the lines below index the first diagnostic.
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Terminate instance");
  // The 120 seconds of kInstanceWaitTimeout, printed as minutes and seconds.
  EXPECT_EQ(diags[0].detail, "instance i-held did not reach terminated within 2m0s");
}

}  // namespace
}  // namespace compute
