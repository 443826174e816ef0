// What the DNS resources' integration tests share: a fake platform, a
// client over it, a clock that only moves when the waits sleep, and the
// framework's calls of a resource with plans and states built from models.
// Header-only, so that the area's library does not take it in.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/http/http.h"
#include "framework/resource/resource.h"
#include "internal/resources/dns/client_api.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace dns::testing {

using fakeapi::Json;
using tf::tftypes::Value;

class DNSOverHTTP : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_.Start());
    auto opts = velmoraclient::DefaultClientOptions();
    opts.RetryMax = 1;
    auto built = velmoraclient::NewWithOptions(fake_.BaseURL(), "tok", "test", opts);
    ASSERT_TRUE(built);
    auto inner = std::make_shared<velmoraclient::Client>(std::move(*built));
    inner->DefaultProject = "p-one";
    client_ = NewClientAdapter(inner);
    auto bare = std::make_shared<velmoraclient::Client>(*inner);
    bare->DefaultProject.clear();
    no_project_client_ = NewClientAdapter(bare);
  }

  // POSTs `body` to /__fake/<route>.
  void Control(const std::string& route, const Json& body) {
    base::http::Client http({});
    base::http::Request req;
    req.method = "POST";
    req.url = fake_.BaseURL() + "/__fake/" + route;
    req.header.Set("Content-Type", "application/json");
    req.body = base::http::BytesBody(body.dump());
    auto got = http.Do(req);
    ASSERT_TRUE(got);
    ASSERT_LT(got->status_code, 300) << got->body;
  }

  // A resource under test with its schema.
  struct Subject {
    std::unique_ptr<tf::resource::Resource> r;
    tf::schema::Schema schema;

    Value Null() const { return Value::Null(schema.GetType()); }

    // A plan as the framework makes it for a new object: computed
    // attributes unknown, the rest null; the caller sets the inputs.
    template <typename Model>
    Model NewPlan() const {
      tf::tfsdk::Plan blank(&schema, Null());
      std::map<std::string, Value> attrs;
      for (const auto& [name, a] : schema.attributes) {
        attrs.emplace(name, a.IsComputed() ? Value::Unknown(a.GetType()) : Value::Null(a.GetType()));
      }
      blank.SetRaw(Value::Object(schema.GetType(), attrs));
      Model m;
      EXPECT_FALSE(blank.Get(m).HasError());
      return m;
    }

    template <typename Model>
    tf::resource::CreateResponse Create(const Model& m,
                                        const base::Context& ctx = base::Context::Background()) const {
      tf::tfsdk::Plan plan(&schema, Null());
      EXPECT_FALSE(plan.Set(m).HasError());
      tf::resource::CreateRequest req{tf::tfsdk::Config(&schema, plan.Raw()), plan, nullptr};
      tf::resource::CreateResponse resp{tf::tfsdk::State(&schema, Null()), nullptr, {}};
      r->Create(ctx, req, resp);
      return resp;
    }

    template <typename Model>
    tf::resource::ReadResponse Read(const Model& m) const {
      tf::tfsdk::State state(&schema, Null());
      EXPECT_FALSE(state.Set(m).HasError());
      tf::resource::ReadResponse resp{state, nullptr, {}};
      r->Read(base::Context::Background(), {state, nullptr}, resp);
      return resp;
    }

    template <typename Model>
    tf::resource::UpdateResponse Update(const Model& prior, const Model& planned) const {
      tf::tfsdk::State state(&schema, Null());
      tf::tfsdk::Plan plan(&schema, Null());
      EXPECT_FALSE(state.Set(prior).HasError());
      EXPECT_FALSE(plan.Set(planned).HasError());
      tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema, plan.Raw()), plan, state, nullptr};
      tf::resource::UpdateResponse resp{state, nullptr, {}};
      r->Update(base::Context::Background(), req, resp);
      return resp;
    }

    template <typename Model>
    tf::resource::DeleteResponse Delete(const Model& m) const {
      tf::tfsdk::State state(&schema, Null());
      EXPECT_FALSE(state.Set(m).HasError());
      tf::resource::DeleteResponse resp{state, {}};
      r->Delete(base::Context::Background(), {state, nullptr}, resp);
      return resp;
    }

    // ImportState of `id`; the state it leaves (null on a refusal).
    tf::resource::ImportStateResponse Import(const std::string& id) const {
      tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Null()), nullptr, {}};
      dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(base::Context::Background(), {id}, resp);
      return resp;
    }
  };

  Subject Make(std::unique_ptr<tf::resource::Resource> r) {
    tf::resource::SchemaResponse schema;
    r->Schema(base::Context::Background(), {}, schema);
    return {std::move(r), std::move(schema.schema)};
  }

  // The model a successful create stored.
  template <typename Model>
  static Model Stored(const tf::resource::CreateResponse& resp) {
    EXPECT_FALSE(resp.diagnostics.HasError()) << (resp.diagnostics.HasError() ? resp.diagnostics[0].detail : "");
    Model m;
    EXPECT_FALSE(resp.state.Get(m).HasError());
    return m;
  }

  // Requests of `method` whose path ends with `suffix`.
  std::vector<fakeapi::Request> Sent(const std::string& method, const std::string& suffix) const {
    std::vector<fakeapi::Request> out;
    for (const auto& r : fake_.Requests()) {
      if (r.method == method && r.path.ends_with(suffix)) out.push_back(r);
    }
    return out;
  }

  fakeapi::FakePlatform fake_;
  velmoraclient::testing::FakeWaitClock clock_;
  std::shared_ptr<const clientAPI> client_;
  // The same client without a default project.
  std::shared_ptr<const clientAPI> no_project_client_;
};

}  // namespace dns::testing

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_TEST_SUPPORT_H_
