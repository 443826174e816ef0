// velmora_volume against the fake platform over loopback HTTP, with a clock
// that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/storage/volume.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace storage {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using resource_volume::VolumeModel;
using tf::tftypes::Value;
using types::Int64Value;
using types::StringValue;

constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

const tf::schema::Schema& Schema() {
  static const tf::schema::Schema s = volumeSchema(base::Context::Background());
  return s;
}

class VolumeAgainstFake : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_.Start());
    auto opts = velmoraclient::DefaultClientOptions();
    opts.RetryMax = 1;
    auto built = velmoraclient::NewWithOptions(fake_.BaseURL(), "tok", "test", opts);
    ASSERT_TRUE(built);
    auto inner = std::make_shared<velmoraclient::Client>(std::move(*built));
    inner->DefaultProject = "p-one";
    resource_ = std::make_unique<volumeResource>(NewClientAdapter(inner), clock_);
  }

  void Control(const std::string& route, const Json& body, const char* method = "POST") {
    base::http::Client http({});
    base::http::Request req;
    req.method = method;
    req.url = fake_.BaseURL() + "/__fake/" + route;
    req.header.Set("Content-Type", "application/json");
    req.body = base::http::BytesBody(body.dump());
    auto got = http.Do(req);
    ASSERT_TRUE(got);
    ASSERT_LT(got->status_code, 300) << got->body;
  }

  // A plan for a new volume: inputs as given, computed attributes unknown.
  // Names differ per test volume: the same inputs carry the same
  // idempotency key, which the platform answers with its first reply.
  VolumeModel NewPlan(std::string volume_name = "data") {
    tf::tfsdk::Plan blank(&Schema(), Value::Null(Schema().GetType()));
    std::map<std::string, Value> attrs;
    for (const auto& [name, a] : Schema().attributes) {
      attrs.emplace(name, a.IsComputed() ? Value::Unknown(a.GetType()) : Value::Null(a.GetType()));
    }
    blank.SetRaw(Value::Object(Schema().GetType(), attrs));
    VolumeModel m;
    EXPECT_FALSE(blank.Get(m).HasError());
    m.Name = StringValue::Known(std::move(volume_name));
    m.SizeBytes = Int64Value::Known(10 * kGiB);
    m.StorageClass = StringValue::Known("standard");
    return m;
  }

  tf::resource::CreateResponse Create(const VolumeModel& m) {
    tf::tfsdk::Plan plan(&Schema(), Value::Null(Schema().GetType()));
    EXPECT_FALSE(plan.Set(m).HasError());
    tf::resource::CreateRequest req{tf::tfsdk::Config(&Schema(), plan.Raw()), plan, nullptr};
    tf::resource::CreateResponse resp{tf::tfsdk::State(&Schema(), Value::Null(Schema().GetType())), nullptr, {}};
    resource_->Create(base::Context::Background(), req, resp);
    return resp;
  }

  VolumeModel Created(VolumeModel plan) {
    auto resp = Create(plan);
    EXPECT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    VolumeModel m;
    EXPECT_FALSE(resp.state.Get(m).HasError());
    return m;
  }

  tf::resource::UpdateResponse Update(const VolumeModel& prior, const VolumeModel& planned) {
    tf::tfsdk::State state(&Schema(), Value::Null(Schema().GetType()));
    tf::tfsdk::Plan plan(&Schema(), Value::Null(Schema().GetType()));
    EXPECT_FALSE(state.Set(prior).HasError());
    EXPECT_FALSE(plan.Set(planned).HasError());
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&Schema(), plan.Raw()), plan, state, nullptr};
    tf::resource::UpdateResponse resp{state, nullptr, {}};
    resource_->Update(base::Context::Background(), req, resp);
    return resp;
  }

  tf::resource::DeleteResponse Delete(const VolumeModel& prior) {
    tf::tfsdk::State state(&Schema(), Value::Null(Schema().GetType()));
    EXPECT_FALSE(state.Set(prior).HasError());
    tf::resource::DeleteRequest req{state, nullptr};
    tf::resource::DeleteResponse resp{state, {}};
    resource_->Delete(base::Context::Background(), req, resp);
    return resp;
  }

  tf::resource::ReadResponse Read(const VolumeModel& prior) {
    tf::tfsdk::State state(&Schema(), Value::Null(Schema().GetType()));
    EXPECT_FALSE(state.Set(prior).HasError());
    tf::resource::ReadRequest req{state, nullptr};
    tf::resource::ReadResponse resp{state, nullptr, {}};
    resource_->Read(base::Context::Background(), req, resp);
    return resp;
  }

  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const auto& r : fake_.Requests()) {
      if (r.method != "GET") out.push_back(r.method + " " + r.path);
    }
    return out;
  }

  fakeapi::FakePlatform fake_;
  velmoraclient::testing::FakeWaitClock clock_;
  std::unique_ptr<volumeResource> resource_;
};

TEST_F(VolumeAgainstFake, CreateWaitsKeepsEmptyValuesAndSendsItsKey) {
  Control("compute/settings", {{"readsPerTransition", 3}}, "PUT");
  VolumeModel plan = NewPlan();
  plan.Description = StringValue::Known("");
  plan.Tags = types::MapValue::Must(types::StringType(), {});
  VolumeModel got = Created(plan);
  EXPECT_TRUE(got.Id.ValueString().starts_with("vol-"));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.Description, StringValue::Known(""));
  EXPECT_EQ(got.Tags, types::MapValue::Must(types::StringType(), {}));
  EXPECT_EQ(got.SizeBytes, Int64Value::Known(10 * kGiB));
  EXPECT_EQ(got.Driver, StringValue::Known("ceph-rbd"));
  EXPECT_TRUE(got.IopsLimit.IsNull());
  EXPECT_GE(clock_.Sleeps().size(), 2u);

  const auto requests = fake_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().method, "POST");
  EXPECT_EQ(*requests.front().JsonBody(),
            Json::parse(R"({"description":"","name":"data","sizeBytes":10737418240,"storageClass":"standard",
                            "tags":{}})"));
  plan.ProjectId = StringValue::Known("p-one");
  const IdempotencyInputs key = volumeCreateIdempotency(plan);
  EXPECT_EQ(requests.front().Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));
}

TEST_F(VolumeAgainstFake, CreateThatFailsItsWaitStaysTracked) {
  struct Case {
    std::string name;
    Json outcome;
    std::string detail;  // "{id}" stands for the volume's id
    std::size_t sleeps;
  };
  const Case cases[] = {
      {"failed", {{"outcome", "error"}, {"stateReason", "pool full"}},
       "volume entered `error` state during create reconciliation", 1},
      {"stuck", {{"outcome", "stuck"}},
       "volume {id} never reached a stable state (last seen: creating) within 2m0s", 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control("compute/volume-outcomes", c.outcome);
    const std::size_t before = clock_.Sleeps().size();
    auto resp = Create(NewPlan(c.name));
    ASSERT_TRUE(resp.diagnostics.HasError());
    ASSERT_FALSE(resp.state.IsNull());
    EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
    const std::string id = resp.state.Raw().Attribute("id").AsString();
    EXPECT_TRUE(id.starts_with("vol-"));
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String("p-one"));
    std::string detail = c.detail;
    if (auto at = detail.find("{id}"); at != std::string::npos) detail.replace(at, 4, id);
    EXPECT_EQ(resp.diagnostics[0].summary, "Create volume");
    EXPECT_EQ(resp.diagnostics[0].detail, detail);
    EXPECT_EQ(clock_.Sleeps().size() - before, c.sleeps);
  }
}

TEST_F(VolumeAgainstFake, UpdateGrowsTheVolumeThenSendsTheChange) {
  VolumeModel prior = Created(NewPlan());
  VolumeModel plan = prior;
  plan.SizeBytes = Int64Value::Known(20 * kGiB);
  plan.DisplayName = StringValue::Known("Data");
  plan.Tags = types::MapValue::Must(types::StringType(), {{"team", StringValue::Known("db")}});
  fake_.ClearRequests();
  auto resp = Update(prior, plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  VolumeModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.SizeBytes, Int64Value::Known(20 * kGiB));
  EXPECT_EQ(got.DisplayName, StringValue::Known("Data"));
  const std::string path = "/v1/projects/p-one/compute/volumes/" + prior.Id.ValueString();
  EXPECT_EQ(Changes(), (std::vector<std::string>{"POST " + path + "/actions/resize", "PATCH " + path}));
  const IdempotencyInputs key = volumeUpdateIdempotency(plan);
  for (const auto& r : fake_.Requests()) {
    if (r.method == "PATCH") {
      EXPECT_EQ(r.Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));
      EXPECT_EQ(*r.JsonBody(), Json::parse(R"({"displayName":"Data","tags":{"team":"db"}})"));
    }
  }

  // The same size sends no resize.
  fake_.ClearRequests();
  ASSERT_FALSE(Update(got, got).diagnostics.HasError());
  EXPECT_EQ(Changes(), (std::vector<std::string>{"PATCH " + path}));
}

TEST_F(VolumeAgainstFake, DeleteWaitsUntilGoneAndGivesUpOnABlockedDelete) {
  VolumeModel gone = Created(NewPlan());
  auto resp = Delete(gone);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(Read(gone).state.IsNull(), true);  // 404: removed from state
  // Already gone: no wait at all.
  const std::size_t before = clock_.Sleeps().size();
  EXPECT_FALSE(Delete(gone).diagnostics.HasError());
  EXPECT_EQ(clock_.Sleeps().size(), before);

  VolumeModel held = Created(NewPlan("held"));
  Control("compute/volume-outcomes", {{"outcome", "delete-blocked"}});
  resp = Delete(held);
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Delete volume");
  EXPECT_EQ(resp.diagnostics[0].detail, "volume " + held.Id.ValueString() + " did not reach `deleted` within 2m0s");
  auto read = Read(held);
  ASSERT_FALSE(read.diagnostics.HasError());
  EXPECT_EQ(read.state.Raw().Attribute("state_reason"), Value::String("the volume still has snapshots"));
}

}  // namespace
}  // namespace storage
