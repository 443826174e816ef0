// The texts of velmora_instance's update steps that warn and go on, or stop
// the update, against the fake platform over loopback HTTP.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_test_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

using common::testing::Strings;
namespace types = tf::types;
using types::BoolValue;
using types::Int64Value;
using types::StringValue;

// The texts of the update's steps that warn and go on, or stop the update.
TEST_F(InstanceAgainstFake, UpdateStepMessages) {
  using Severity = tf::diag::Severity;
  // One row for each message. `change` edits two copies of a freshly created instance's state, and
  // the remaining fields describe the single diagnostic that Update must then give.
  struct Case {
    const char* name;
    // Creates the instance without a network, so its state has no interface to carry security
    // groups.
    bool no_network;
    // Changes `plan` (and `prior`, the state as Terraform holds it) and may
    // register answers of the fake for the instance; `volume` is its root
    // volume's path.
    std::function<void(InstanceModel& prior, InstanceModel& plan, const std::string& instance,
                       const std::string& volume)>
        change;
    Severity severity;
    const char* summary;
    // The detail with "{id}", "{vol}" and "{size}" (the volume's bytes) filled in.
    std::string detail;
    const char* path;  // attribute of the diagnostic, or nullptr
  };
  const Case cases[] = {
      {"enable with an install command", false,
       [](InstanceModel& prior, InstanceModel& plan, const std::string&, const std::string&) {
         // Sets both sides, so the update sees a change from false to true whatever agent setting
         // the created instance came with.
         prior.AgentEnabled = BoolValue::Known(false);
         plan.AgentEnabled = BoolValue::Known(true);
       },
       Severity::kWarning, "Instance agent enabled, not yet installed",
       "The agent on {id} installs when its install command runs in the guest. Get one with `velmoractl instances "
       "enable-agent {id} --project p-one` (it works once, for one hour) and run it in the guest as a user that can "
       "sudo.",
       nullptr},
      {"disable on a guest that is not reached", false,
       [this](InstanceModel&, InstanceModel& plan, const std::string& instance, const std::string&) {
         plan.AgentEnabled = BoolValue::Known(false);
         // The call itself succeeds with 200; the trouble is reported in the body. The expected
         // detail joins its status and message as "status: message", and the severity is a warning
         // because the agent is disabled all the same.
         fake_.Handle("POST", instance + "/actions/disable-agent", [](const fakeapi::Request&) {
           return std::optional<fakeapi::Reply>(fakeapi::Reply::JSON(
               200, {{"uninstall", {{"message", "the guest is not reachable"}, {"status", "not_connected"}}}}));
         });
       },
       Severity::kWarning, "Instance agent disabled; the guest was not cleaned up",
       "not_connected: the guest is not reachable", nullptr},
      {"security groups without an interface", true,
       [](InstanceModel&, InstanceModel& plan, const std::string&, const std::string&) {
         plan.SecurityGroupIds = Strings({"sg-a"});
       },
       Severity::kError, "Update security groups",
       "instance {id} has no network interface, so it has no security groups to change", "security_group_ids"},
      {"no root volume in state", false,
       [](InstanceModel& prior, InstanceModel& plan, const std::string&, const std::string&) {
         // The growth makes the resize step run, and the emptied id below then stops it. Without
         // the growth there would be no resize to refuse.
         plan.RootVolumeSizeBytes = Int64Value::Known(prior.RootVolumeSizeBytes.ValueInt64() + kGiB);
         prior.RootVolumeId = StringValue();
       },
       Severity::kError, "Resize root volume", "the instance has no root volume id in state; run terraform refresh",
       nullptr},
      {"volume grown outside", false,
       [](InstanceModel& prior, InstanceModel& plan, const std::string&, const std::string&) {
         // The plan must be set before the next line lowers the prior size. With a volume created
         // at 10 GiB, the plan asks for 9 and the state holds 8: a growth by the state, but a
         // shrink of the real volume. In the other order the plan would be 7, a shrink by the
         // state as well.
         plan.RootVolumeSizeBytes = Int64Value::Known(prior.RootVolumeSizeBytes.ValueInt64() - kGiB);
         prior.RootVolumeSizeBytes = Int64Value::Known(prior.RootVolumeSizeBytes.ValueInt64() - 2 * kGiB);
       },
       Severity::kError, "Root volume cannot shrink",
       "root volume {vol} is {size} bytes and the configuration asks for {size-1}. A volume never shrinks; to get a "
       "smaller root disk, replace the instance (terraform apply -replace=...).",
       "root_volume_size_bytes"},
      {"volume enters error", false,
       [this](InstanceModel& prior, InstanceModel& plan, const std::string&, const std::string& volume) {
         plan.RootVolumeSizeBytes = Int64Value::Known(prior.RootVolumeSizeBytes.ValueInt64() + kGiB);
         const std::int64_t size = prior.RootVolumeSizeBytes.ValueInt64();
         // The handler owns copies of the size and the id, because it is called later, during
         // Update, when `volume` no longer exists. The id is the text after the last slash of the
         // path. The answer keeps the old size and reports `error`, so the wait for the growth has
         // to end on the state.
         fake_.Handle("GET", volume, [size, id = volume.substr(volume.rfind('/') + 1)](const fakeapi::Request&) {
           return std::optional<fakeapi::Reply>(fakeapi::Reply::JSON(
               200, {{"id", id}, {"sizeBytes", size}, {"state", "error"}, {"stateReason", "the pool is full"}}));
         });
       },
       Severity::kError, "Resize root volume", "volume {vol} entered `error`: the pool is full", nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceModel plan = NewPlan();
    // Each case creates its own instance, web-1, web-2 and so on, so answers registered for one
    // instance or volume path do not reach the next case.
    plan.Name = StringValue::Known("web-" + std::to_string(++n));
    if (c.no_network) {
      plan.NoNetwork = BoolValue::Known(true);
      // An instance without a network cannot be given security groups, so the list is null in its
      // plan.
      plan.SecurityGroupIds = types::ListValue::Null(types::StringType());
    }
    auto created = Create(plan);
    ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    InstanceModel prior;
    ASSERT_FALSE(created.state.Get(prior).HasError());
    const std::string id = prior.Id.ValueString();
    const std::string vol = prior.RootVolumeId.ValueString();
    // Taken before `change` runs, since a row may lower the size in `prior`; the placeholders
    // refer to the size at creation.
    const std::int64_t size = prior.RootVolumeSizeBytes.ValueInt64();
    // Copied before `change`, so what a row does to `prior` alone, such as emptying the volume id,
    // does not show in the planned values.
    InstanceModel next = prior;
    c.change(prior, next, "/v1/projects/p-one/compute/instances/" + id, "/v1/projects/p-one/compute/volumes/" + vol);

    auto resp = Update(prior, next);
    std::string detail = c.detail;
    // "{size-1}" stands for the size less one GiB, not less one byte. It does not contain
    // "{size}", so the order of the pairs does not matter.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"{id}", id},
                                   {"{vol}", vol},
                                   {"{size-1}", std::to_string(size - kGiB)},
                                   {"{size}", std::to_string(size)}}) {
      // Repeats because a placeholder can occur more than once, as "{id}" does in the first row.
      // It ends because no value contains its own placeholder.
      for (auto at = detail.find(from); at != std::string::npos; at = detail.find(from)) {
        detail.replace(at, from.size(), to);
      }
    }
    // Exactly one diagnostic: a warning must not bring an error with it, and an error must stop
    // the update before another step reports. It is an assertion because element 0 is read next.
    ASSERT_EQ(resp.diagnostics.size(), 1u);
    const auto& d = resp.diagnostics[0];
    EXPECT_EQ(d.severity, c.severity);
    EXPECT_EQ(d.summary, c.summary);
    EXPECT_EQ(d.detail, detail);
    // A missing path compares as "", so a diagnostic that names an attribute where none is
    // expected fails too.
    EXPECT_EQ(d.path ? d.path->String() : "", c.path ? c.path : "");
  }
}

}  // namespace
}  // namespace compute
