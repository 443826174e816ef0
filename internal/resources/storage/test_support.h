// What the storage resources' tests against the fake platform share: a
// started fake, a client over it with the default project "p-one", a clock
// that only moves when a wait sleeps, the fake's control routes, and the
// framework calls of one resource with a model in and a response out.
// Header-only, so that the area's library (every .cpp here) leaves it out.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/storage/client_api.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace storage::testing {

class AgainstFake : public ::testing::Test {
 protected:
  using Value = tf::tftypes::Value;

  void SetUp() override {
    ASSERT_TRUE(fake_.Start());
    auto opts = velmoraclient::DefaultClientOptions();
    opts.RetryMax = 1;
    auto built = velmoraclient::NewWithOptions(fake_.BaseURL(), "tok", "test", opts);
    ASSERT_TRUE(built);
    auto inner = std::make_shared<velmoraclient::Client>(std::move(*built));
    inner->DefaultProject = "p-one";
    inner_ = inner;
    client_ = NewClientAdapter(inner);
  }

  // A call of the fake's control interface ("compute/volume-outcomes").
  void Control(const std::string& route, const fakeapi::Json& body, const char* method = "POST") {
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

  // A plan for a new object of `schema`: computed attributes unknown, the
  // rest null; the caller sets the inputs.
  template <typename M>
  static M NewPlan(const tf::schema::Schema& schema) {
    tf::tfsdk::Plan blank(&schema, Value::Null(schema.GetType()));
    std::map<std::string, Value> attrs;
    for (const auto& [name, a] : schema.attributes) {
      attrs.emplace(name, a.IsComputed() ? Value::Unknown(a.GetType()) : Value::Null(a.GetType()));
    }
    blank.SetRaw(Value::Object(schema.GetType(), attrs));
    M m;
    EXPECT_FALSE(blank.Get(m).HasError());
    return m;
  }

  template <typename M>
  static tf::resource::CreateResponse Create(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                             const M& m) {
    tf::tfsdk::Plan plan(&schema, Value::Null(schema.GetType()));
    EXPECT_FALSE(plan.Set(m).HasError());
    tf::resource::CreateRequest req{tf::tfsdk::Config(&schema, plan.Raw()), plan, nullptr};
    tf::resource::CreateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
    r.Create(base::Context::Background(), req, resp);
    return resp;
  }

  template <typename M>
  static tf::resource::UpdateResponse Update(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                             const M& prior, const M& planned) {
    tf::tfsdk::State state(&schema, Value::Null(schema.GetType()));
    tf::tfsdk::Plan plan(&schema, Value::Null(schema.GetType()));
    EXPECT_FALSE(state.Set(prior).HasError());
    EXPECT_FALSE(plan.Set(planned).HasError());
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema, plan.Raw()), plan, state, nullptr};
    tf::resource::UpdateResponse resp{state, nullptr, {}};
    r.Update(base::Context::Background(), req, resp);
    return resp;
  }

  static tf::resource::ReadResponse Read(tf::resource::Resource& r, const tf::tfsdk::State& state) {
    tf::resource::ReadRequest req{state, nullptr};
    tf::resource::ReadResponse resp{state, nullptr, {}};
    r.Read(base::Context::Background(), req, resp);
    return resp;
  }

  static tf::resource::DeleteResponse Delete(tf::resource::Resource& r, const tf::tfsdk::State& state) {
    tf::resource::DeleteRequest req{state, nullptr};
    tf::resource::DeleteResponse resp{state, {}};
    r.Delete(base::Context::Background(), req, resp);
    return resp;
  }

  template <typename M>
  static tf::tfsdk::State StateOf(const tf::schema::Schema& schema, const M& m) {
    tf::tfsdk::State state(&schema, Value::Null(schema.GetType()));
    EXPECT_FALSE(state.Set(m).HasError());
    return state;
  }

  // The calls that change something, in order ("POST /v1/...").
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const auto& r : fake_.Requests()) {
      if (r.method != "GET") out.push_back(r.method + " " + r.path);
    }
    return out;
  }

  // The two stale replays a deterministic key meets, against the fake that
  // keeps every answer by key: `plan` created, deleted behind Terraform's
  // back and created again with the same inputs must give a new, live
  // object (`collection` + "/" + its `path_attr`, "id" unless given); then the text member `member` changed
  // A→B→A→B through `set` must reach the platform every time.
  template <typename M, typename Set>
  void ExpectStaleReplaysResent(tf::resource::Resource& r, const tf::schema::Schema& schema, const M& plan,
                                const std::string& collection, const char* member, Set set,
                                const char* path_attr = "id") {
    auto first = Create(r, schema, plan);
    ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
    ASSERT_FALSE(Delete(r, first.state).diagnostics.HasError());
    auto second = Create(r, schema, plan);
    ASSERT_FALSE(second.diagnostics.HasError()) << second.diagnostics[0].detail;
    M state;
    ASSERT_FALSE(second.state.Get(state).HasError());
    const std::string id = second.state.Raw().Attribute("id").AsString();
    EXPECT_NE(id, first.state.Raw().Attribute("id").AsString());
    const std::string path = collection + "/" + second.state.Raw().Attribute(path_attr).AsString();
    EXPECT_TRUE(fake_.Get(path).has_value()) << path;
    for (const char* text : {"B", "A", "B"}) {
      M next = state;
      set(next, text);
      auto updated = Update(r, schema, state, next);
      ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
      ASSERT_FALSE(updated.state.Get(state).HasError());
      auto live = fake_.Get(path);
      ASSERT_TRUE(live.has_value());
      EXPECT_EQ((*live)[member], text) << "the change to " << text << " was not applied";
    }
  }

  fakeapi::FakePlatform fake_;
  velmoraclient::testing::FakeWaitClock clock_;
  std::shared_ptr<velmoraclient::Client> inner_;  // the provider data
  std::shared_ptr<const clientAPI> client_;
};

}  // namespace storage::testing

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_TEST_SUPPORT_H_
