// velmora_instance against the fake platform over loopback HTTP, with a
// clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_wait.h"
#include "internal/resources/compute/test_support.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

using common::testing::Strings;
namespace types = tf::types;
using fakeapi::Json;
using tf::tftypes::Value;
using types::BoolValue;
using types::Int64Value;
using types::StringValue;

const tf::schema::Schema& Schema() { return InstanceSchema(); }

MetadataOptionsValue Options(StringValue tokens) {
  return resource_instance::NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(),
                                                        {{"http_endpoint", StringValue::Unknown()},
                                                         {"http_put_response_hop_limit", Int64Value::Unknown()},
                                                         {"http_tokens", tokens},
                                                         {"instance_metadata_tags", StringValue::Unknown()}});
}

class InstanceAgainstFake : public common::testing::AgainstFake<clientAPI, &NewClientAdapter> {
 protected:
  void SetUp() override {
    AgainstFake::SetUp();
    if (HasFatalFailure()) return;
    resource_ = std::make_unique<instanceResource>(client_, clock_);
  }

  // A plan as the framework makes it for a new instance: inputs as given,
  // computed attributes unknown.
  InstanceModel NewPlan() {
    InstanceModel m = common::testing::NewPlan<InstanceModel>(Schema());
    m.Name = StringValue::Known("web");
    m.ImageId = StringValue::Known("img-ubuntu-24-04-amd64");
    m.InstanceType = StringValue::Known("m1.small");
    m.DesiredState = StringValue::Known("running");
    m.AgentEnabled = BoolValue::Known(true);
    m.SecurityGroupIds = Strings({"sg-a"});
    return m;
  }

  tf::resource::CreateResponse Create(const InstanceModel& m) {
    return common::testing::CreateWith(*resource_, Schema(), common::testing::PlanValueOf(Schema(), m));
  }

  InstanceModel Created() {
    auto resp = Create(NewPlan());
    EXPECT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    InstanceModel m;
    EXPECT_FALSE(resp.state.Get(m).HasError());
    return m;
  }

  tf::resource::UpdateResponse Update(const InstanceModel& prior, const InstanceModel& planned) {
    return common::testing::UpdateWith(*resource_, Schema(), common::testing::StateOf(Schema(), prior),
                                       common::testing::PlanValueOf(Schema(), planned));
  }

  std::unique_ptr<instanceResource> resource_;
};

TEST_F(InstanceAgainstFake, CreateWaitsAndAppliesMetadataOptions) {
  InstanceModel plan = NewPlan();
  plan.MetadataOptions = Options(StringValue::Known("optional"));
  auto resp = Create(plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  InstanceModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.State, StringValue::Known("running"));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.MetadataOptions.HttpTokens, StringValue::Known("optional"));
  EXPECT_EQ(got.MetadataOptions.HttpEndpoint, StringValue::Known("enabled"));
  EXPECT_EQ(got.SecurityGroupIds, Strings({"sg-a"}));
  EXPECT_TRUE(got.RootVolumeSizeBytes.State() == types::ValueState::kKnown);
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_GE(clock_.Sleeps().size(), 2u);  // several reads before "running"

  const auto requests = fake_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().method, "POST");
  plan.ProjectId = StringValue::Known("p-one");
  EXPECT_EQ(requests.front().Header("Idempotency-Key"),
            velmoraclient::DeterministicKey(instanceCreateScope(plan), instanceCreateFingerprint(plan)));
  EXPECT_FALSE(requests.front().JsonBody()->contains("metadataOptions"));
  const auto changes = Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[1].ends_with("/actions/modify-metadata-options")) << changes[1];
}

TEST_F(InstanceAgainstFake, CreateThatEndsInErrorStaysTracked) {
  Control("compute/instance-outcomes", {{"outcome", "error"}, {"stateReason", "no capacity"}});
  auto resp = Create(NewPlan());
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create instance");
  EXPECT_EQ(resp.diagnostics[0].detail, "instance entered `error` state during create reconciliation: no capacity");
  ASSERT_FALSE(resp.state.IsNull());
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_TRUE(resp.state.Raw().Attribute("id").AsString().starts_with("i-"));
  EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String("p-one"));
  EXPECT_EQ(resp.state.Raw().Attribute("state"), Value::String("error"));
}

TEST_F(InstanceAgainstFake, CreateWaitGivesUpAfterTwoMinutes) {
  Control("compute/instance-outcomes", {{"outcome", "stuck"}});
  auto resp = Create(NewPlan());
  ASSERT_TRUE(resp.diagnostics.HasError());
  const std::string id = resp.state.Raw().Attribute("id").AsString();
  EXPECT_EQ(resp.diagnostics[0].detail,
            "instance " + id + " never reached a stable state (last seen: creating) within 2m0s");
  EXPECT_EQ(clock_.Sleeps().size(), 120u);
}

// The platform still holds the answer to the first create's key when the
// same plan is created again after the instance was terminated behind
// Terraform's back: the replay names the gone instance, whose wait reads
// 404 at once; the create goes out once more with a fresh key.
TEST_F(InstanceAgainstFake, CreateOfAGoneInstanceIsSentAgainWithAFreshKey) {
  const InstanceModel first = Created();
  const std::string instances = "/v1/projects/p-one/compute/instances";
  ASSERT_TRUE(fake_.Delete(instances + "/" + first.Id.ValueString()));
  fake_.ClearRequests();
  const std::size_t slept_before = clock_.Sleeps().size();

  InstanceModel again = Created();
  EXPECT_NE(again.Id, first.Id);
  EXPECT_EQ(again.State, StringValue::Known("running"));
  std::vector<std::string> keys;
  for (const auto& r : fake_.Requests()) {
    if (r.method == "POST" && r.path == instances) keys.push_back(r.Header("Idempotency-Key"));
  }
  InstanceModel plan = NewPlan();
  plan.ProjectId = StringValue::Known("p-one");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], velmoraclient::FirstKeyOf(instanceCreateRequest(plan)));
  EXPECT_NE(keys[1], keys[0]);
  EXPECT_EQ(keys[1].size(), 36u);
  EXPECT_EQ(fake_.List(instances).size(), 1u);
  EXPECT_LT(clock_.Sleeps().size() - slept_before, 10u) << "the 404 ends the first wait at once";
}

TEST_F(InstanceAgainstFake, CreateWaitThatReadsGoneSaysSoAtOnce) {
  // The platform takes the instance away while it is being created.
  fake_.Handle("GET", "/v1/projects/{p}/compute/instances/{id}", [](const fakeapi::Request& r) {
    return std::optional<fakeapi::Reply>(fakeapi::ProblemReply(404, "NOT_FOUND", "no instance", r.path));
  });
  auto resp = Create(NewPlan());
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create instance");
  EXPECT_NE(resp.diagnostics[0].detail.find("is gone: it reads 404"), std::string::npos) << resp.diagnostics[0].detail;
  EXPECT_LT(clock_.Sleeps().size(), 5u);
  std::size_t posts = 0;
  for (const auto& r : fake_.Requests()) posts += r.method == "POST" ? 1 : 0;
  EXPECT_EQ(posts, 2u) << "sent once more with a fresh key, then given up";
  // The platform refused the resend (the name is taken: the first instance
  // exists after all), so the first instance stays tracked, to be tainted.
  const auto instances = fake_.List("/v1/projects/p-one/compute/instances");
  ASSERT_EQ(instances.size(), 1u);
  ASSERT_FALSE(resp.state.IsNull());
  EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(instances[0]["id"].get<std::string>()));
}

// A->B, B->A, A->B: each update reaches the platform, the third too,
// although its inputs are the first one's.
TEST_F(InstanceAgainstFake, RepeatedChangesAreEachApplied) {
  InstanceModel state = Created();
  const std::string instance = "/v1/projects/p-one/compute/instances/" + state.Id.ValueString();
  std::set<std::string> keys;
  for (const char* description : {"B", "A", "B", "A"}) {
    SCOPED_TRACE(description);
    InstanceModel plan = state;
    plan.Description = StringValue::Known(description);
    auto revision = gen::ParseTime((*fake_.Get(instance))["updatedAt"].get<std::string>());
    ASSERT_TRUE(revision);
    fake_.ClearRequests();
    auto resp = Update(state, plan);
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "PATCH" && r.path == instance) {
        EXPECT_EQ(r.Header("Idempotency-Key"),
                  velmoraclient::FirstKeyOf(instanceUpdateRequest(plan, gen::FormatTime(*revision))));
        EXPECT_TRUE(keys.insert(r.Header("Idempotency-Key")).second) << "a key used twice";
      }
    }
    ASSERT_FALSE(resp.state.Get(state).HasError());
    EXPECT_EQ((*fake_.Get(instance))["description"], description);
    EXPECT_EQ(state.Description, StringValue::Known(description));
  }
  EXPECT_EQ(keys.size(), 4u);
}

TEST_F(InstanceAgainstFake, UpdateRunsItsStepsInOrder) {
  InstanceModel prior = Created();
  InstanceModel plan = prior;
  plan.IamInstanceProfileId = StringValue::Known("iprof-abc");
  plan.AgentEnabled = BoolValue::Known(false);
  plan.SecurityGroupIds = Strings({"sg-b", "sg-a"});
  plan.RootVolumeSizeBytes = Int64Value::Known(prior.RootVolumeSizeBytes.ValueInt64() + kGiB);
  plan.MetadataOptions = Options(StringValue::Known("optional"));
  plan.DisplayName = StringValue::Known("Web");
  plan.DesiredState = StringValue::Known("stopped");
  plan.Autostart = BoolValue::Known(true);
  plan.State = StringValue::Unknown();
  fake_.ClearRequests();
  const std::string instance = "/v1/projects/p-one/compute/instances/" + prior.Id.ValueString();

  auto resp = Update(prior, plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(Changes(), (std::vector<std::string>{
                           "POST " + instance + "/actions/replace-instance-profile",
                           "POST " + instance + "/actions/disable-agent",
                           "PATCH /v1/projects/p-one/network/network-interfaces/" + prior.PrimaryNicId.ValueString(),
                           "POST /v1/projects/p-one/compute/volumes/" + prior.RootVolumeId.ValueString() +
                               "/actions/resize",
                           "POST " + instance + "/actions/modify-metadata-options",
                           "PATCH " + instance,
                       }));
  // The key covers the update time the instance showed just before (its
  // exact value: RepeatedChangesAreEachApplied).
  for (const auto& r : fake_.Requests()) {
    if (r.method != "PATCH" || r.path != instance) continue;
    EXPECT_EQ(r.Header("Idempotency-Key").size(), 36u);
    EXPECT_NE(r.Header("Idempotency-Key"),
              velmoraclient::DeterministicKey(instanceUpdateScope(plan), instanceUpdateFingerprint(plan)));
    EXPECT_EQ((*r.JsonBody())["autostart"], true);
  }
  InstanceModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.State, StringValue::Known("stopped"));
  EXPECT_EQ(got.SecurityGroupIds, Strings({"sg-b", "sg-a"}));
  EXPECT_EQ(got.RootVolumeSizeBytes, plan.RootVolumeSizeBytes);
  EXPECT_EQ(got.MetadataOptions.HttpTokens, StringValue::Known("optional"));
  EXPECT_EQ(got.IamInstanceProfileId, StringValue::Known("iprof-abc"));
  EXPECT_EQ(got.Autostart, BoolValue::Known(true));
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
}

TEST_F(InstanceAgainstFake, UpdateLeavesAnUnconfiguredProfileAlone) {
  InstanceModel prior = Created();
  fake_.ClearRequests();
  InstanceModel plan = prior;
  plan.IamInstanceProfileId = StringValue::Unknown();
  plan.MetadataOptions = resource_instance::NewMetadataOptionsValueUnknown();
  plan.DisplayName = StringValue::Known("Web");
  auto resp = Update(prior, plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(Changes(), (std::vector<std::string>{"PATCH /v1/projects/p-one/compute/instances/" + prior.Id.ValueString()}));
}

// The texts of the update's steps that warn and go on, or stop the update.
TEST_F(InstanceAgainstFake, UpdateStepMessages) {
  using Severity = tf::diag::Severity;
  struct Case {
    const char* name;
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
         plan.RootVolumeSizeBytes = Int64Value::Known(prior.RootVolumeSizeBytes.ValueInt64() + kGiB);
         prior.RootVolumeId = StringValue();
       },
       Severity::kError, "Resize root volume", "the instance has no root volume id in state; run terraform refresh",
       nullptr},
      {"volume grown outside", false,
       [](InstanceModel& prior, InstanceModel& plan, const std::string&, const std::string&) {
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
         fake_.Handle("GET", volume, [size](const fakeapi::Request&) {
           return std::optional<fakeapi::Reply>(fakeapi::Reply::JSON(
               200, {{"sizeBytes", size}, {"state", "error"}, {"stateReason", "the pool is full"}}));
         });
       },
       Severity::kError, "Resize root volume", "volume {vol} entered `error`: the pool is full", nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceModel plan = NewPlan();
    plan.Name = StringValue::Known("web-" + std::to_string(++n));
    if (c.no_network) {
      plan.NoNetwork = BoolValue::Known(true);
      plan.SecurityGroupIds = types::ListValue::Null(types::StringType());
    }
    auto created = Create(plan);
    ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    InstanceModel prior;
    ASSERT_FALSE(created.state.Get(prior).HasError());
    const std::string id = prior.Id.ValueString();
    const std::string vol = prior.RootVolumeId.ValueString();
    const std::int64_t size = prior.RootVolumeSizeBytes.ValueInt64();
    InstanceModel next = prior;
    c.change(prior, next, "/v1/projects/p-one/compute/instances/" + id, "/v1/projects/p-one/compute/volumes/" + vol);

    auto resp = Update(prior, next);
    std::string detail = c.detail;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"{id}", id},
                                   {"{vol}", vol},
                                   {"{size-1}", std::to_string(size - kGiB)},
                                   {"{size}", std::to_string(size)}}) {
      for (auto at = detail.find(from); at != std::string::npos; at = detail.find(from)) {
        detail.replace(at, from.size(), to);
      }
    }
    ASSERT_EQ(resp.diagnostics.size(), 1u);
    const auto& d = resp.diagnostics[0];
    EXPECT_EQ(d.severity, c.severity);
    EXPECT_EQ(d.summary, c.summary);
    EXPECT_EQ(d.detail, detail);
    EXPECT_EQ(d.path ? d.path->String() : "", c.path ? c.path : "");
  }
}

TEST_F(InstanceAgainstFake, DeleteWaitsForTheInstanceToGo) {
  InstanceModel prior = Created();
  tf::tfsdk::State state(&Schema(), Value::Null(Schema().GetType()));
  ASSERT_FALSE(state.Set(prior).HasError());
  tf::resource::DeleteResponse resp{state, {}};
  resource_->Delete(base::Context::Background(), {state, nullptr}, resp);
  EXPECT_FALSE(resp.diagnostics.HasError());

  // Read of what is gone removes it from state.
  tf::resource::ReadResponse read{state, nullptr, {}};
  resource_->Read(base::Context::Background(), {state, nullptr}, read);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.IsNull());
}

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
  tf::diag::Diagnostics diags;
  waitTerminated(base::Context::Background(), *client_, clock_, "p-one", "i-held", diags);
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Terminate instance");
  EXPECT_EQ(diags[0].detail, "instance i-held did not reach terminated within 2m0s");
}

}  // namespace
}  // namespace compute
