// What the tests of a resource area against the fake platform share: a
// started fake, a client view over it (`kAdapter`, the area's
// NewClientAdapter) with the default project "p-one", a clock that only
// moves when a wait sleeps, the fake's control routes, and the framework
// calls of one resource with a model in and a response out. Header-only, for
// tests: no library compiles it.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_AGAINST_FAKE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_AGAINST_FAKE_H_

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace common::testing {

template <class View, auto kAdapter>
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
    client_ = kAdapter(inner);
  }

  // A call of the fake's control interface ("secrets/rotation-rewrites").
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

  fakeapi::FakePlatform fake_;
  velmoraclient::testing::FakeWaitClock clock_;
  std::shared_ptr<velmoraclient::Client> inner_;  // the provider data
  std::shared_ptr<const View> client_;
};

}  // namespace common::testing

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_AGAINST_FAKE_H_
