// What the areas' tests against the fake platform over loopback HTTP share:
// a started fake with the provider's Client over it (and the client view),
// a clock that only moves when a wait sleeps, the fake's control routes and
// request log, and the framework's calls of one resource with plans and
// states built from models or attribute values.
//
// For tests only: the areas' libraries leave it out. The Client is made in
// the test-support library's one unit (over_http_test_support.cpp), so a
// test unit that includes this header does not parse the whole generated
// client.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_OVER_HTTP_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_OVER_HTTP_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace common::testing {

using fakeapi::Json;
using tf::tftypes::Value;

// How a test's Client is made against the fake's (or any) URL.
struct TestClientOptions {
  std::string project = "p-one";     // its DefaultProject; empty for none
  std::optional<int> retry_max = 1;  // nullopt keeps the provider's default
  std::string version = "test";      // the provider version it reports
  std::string token = "tok";
};

// The provider's Client over the platform at `base_url`.
base::Result<std::shared_ptr<velmoraclient::Client>> NewTestClient(const std::string& base_url,
                                                                    const TestClientOptions& options = {});

// Sets `client`'s default project (empty for none).
void SetDefaultProject(velmoraclient::Client& client, std::string project);

// A copy of `client` whose default project is `project` (empty for none).
std::shared_ptr<velmoraclient::Client> WithDefaultProject(const velmoraclient::Client& client, std::string project);

// `method` on the fake's control route /__fake/<route> with `body`; a
// failure or an answer of 300 or more fails the test.
void Control(const fakeapi::FakePlatform& fake, const std::string& route, const Json& body,
             std::string_view method = "POST");

// The requests of `method` whose path ends with `suffix`, in order.
std::vector<fakeapi::Request> Sent(const fakeapi::FakePlatform& fake, std::string_view method,
                                   std::string_view suffix);

// The calls that change something, in order ("POST /v1/...").
std::vector<std::string> Changes(const fakeapi::FakePlatform& fake);

// The Idempotency-Keys of the `method` requests to exactly `path`.
std::vector<std::string> Keys(const fakeapi::FakePlatform& fake, std::string_view method, const std::string& path);

// The ids (names, for objects without one) of the objects directly in
// `collection` that are not in a deleted state.
std::set<std::string> Live(const fakeapi::FakePlatform& fake, const std::string& collection);

// "summary: detail" of the first error in `diags`; empty when there is none.
std::string FirstError(const tf::diag::Diagnostics& diags);

// The framework's calls of resource `r` of `schema`, with the request built
// as the framework builds it: the configuration of a create or update is
// its plan.
Value NewPlanValue(const tf::schema::Schema& schema);  // computed unknown, the rest null
tf::resource::CreateResponse CreateWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                        const Value& planned,
                                        const base::Context& ctx = base::Context::Background());
tf::resource::ReadResponse ReadWith(tf::resource::Resource& r, const tf::tfsdk::State& state,
                                    const base::Context& ctx = base::Context::Background());
tf::resource::UpdateResponse UpdateWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                        const tf::tfsdk::State& prior, const Value& planned,
                                        const base::Context& ctx = base::Context::Background());
// ModifyPlan of an update from `prior` to `planned` under `config`; the
// resource must have ModifyPlan.
tf::resource::ModifyPlanResponse ModifyPlanWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                                const tf::tfsdk::State& prior, const Value& planned,
                                                const Value& config);
tf::resource::DeleteResponse DeleteWith(tf::resource::Resource& r, const tf::tfsdk::State& state,
                                        const base::Context& ctx = base::Context::Background());
// ImportState of `id`; the resource must have ImportState.
tf::resource::ImportStateResponse ImportWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                             const std::string& id);

// The value of model `m` as a plan of `schema` holds it.
template <typename M>
Value PlanValueOf(const tf::schema::Schema& schema, const M& m) {
  tf::tfsdk::Plan plan(&schema, Value::Null(schema.GetType()));
  EXPECT_FALSE(plan.Set(m).HasError());
  return plan.Raw();
}

template <typename M>
tf::tfsdk::State StateOf(const tf::schema::Schema& schema, const M& m) {
  tf::tfsdk::State state(&schema, Value::Null(schema.GetType()));
  EXPECT_FALSE(state.Set(m).HasError());
  return state;
}

// A plan for a new object of `schema` as the framework makes it: computed
// attributes unknown, the rest null; the caller sets the inputs.
template <typename M>
M NewPlan(const tf::schema::Schema& schema) {
  tf::tfsdk::Plan blank(&schema, NewPlanValue(schema));
  M m;
  EXPECT_FALSE(blank.Get(m).HasError());
  return m;
}

// A resource under test with its schema, and its calls with models in.
struct ResourceUnderTest {
  std::unique_ptr<tf::resource::Resource> r;
  tf::schema::Schema schema;

  Value Null() const { return Value::Null(schema.GetType()); }

  template <typename M>
  M NewPlan() const {
    return testing::NewPlan<M>(schema);
  }

  template <typename M>
  tf::resource::CreateResponse Create(const M& m, const base::Context& ctx = base::Context::Background()) const {
    return CreateWith(*r, schema, PlanValueOf(schema, m), ctx);
  }

  template <typename M>
  tf::resource::ReadResponse Read(const M& m) const {
    return ReadWith(*r, StateOf(schema, m));
  }

  template <typename M>
  tf::resource::UpdateResponse Update(const M& prior, const M& planned) const {
    return UpdateWith(*r, schema, StateOf(schema, prior), PlanValueOf(schema, planned));
  }

  template <typename M>
  tf::resource::ModifyPlanResponse ModifyPlan(const M& prior, const M& planned, const M& config) const {
    return ModifyPlanWith(*r, schema, StateOf(schema, prior), PlanValueOf(schema, planned),
                          PlanValueOf(schema, config));
  }

  template <typename M>
  tf::resource::DeleteResponse Delete(const M& m) const {
    return DeleteWith(*r, StateOf(schema, m));
  }

  tf::resource::ImportStateResponse Import(const std::string& id) const { return ImportWith(*r, schema, id); }
};

// `r` with its schema; configured with `provider_data` when that is given
// (a configure that reports an error fails the test).
ResourceUnderTest MakeSubject(std::unique_ptr<tf::resource::Resource> r, const std::any& provider_data = {});

// A fixture with a started fake and the provider's Client over it
// (`inner_`, the provider data a resource's Configure takes), made as
// ClientOptions() says.
class FakePlatformTest : public ::testing::Test {
 protected:
  using Subject = ResourceUnderTest;
  using Value = tf::tftypes::Value;

  void SetUp() override;
  virtual TestClientOptions ClientOptions() const { return {}; }

  void Control(const std::string& route, const Json& body, std::string_view method = "POST") const {
    testing::Control(fake_, route, body, method);
  }
  std::vector<fakeapi::Request> Sent(std::string_view method, std::string_view suffix) const {
    return testing::Sent(fake_, method, suffix);
  }
  std::vector<std::string> Changes() const { return testing::Changes(fake_); }

  // The provider data of another provider process over the same fake, as
  // ClientOptions() says: the next CLI run's, after an apply whose answer
  // was lost. A create it repeats is not one this process sent.
  std::shared_ptr<velmoraclient::Client> AnotherProcess() const;

  // `r` with its schema, not configured: for resources made with their
  // client view.
  static Subject Make(std::unique_ptr<tf::resource::Resource> r) { return MakeSubject(std::move(r)); }

  // The model a successful create stored.
  template <typename M>
  static M Stored(const tf::resource::CreateResponse& resp) {
    EXPECT_FALSE(resp.diagnostics.HasError()) << (resp.diagnostics.HasError() ? resp.diagnostics[0].detail : "");
    M m;
    EXPECT_FALSE(resp.state.Get(m).HasError());
    return m;
  }
  // The model `state` holds; the state must be wholly known.
  template <typename M>
  static M Stored(const tf::tfsdk::State& state) {
    EXPECT_TRUE(state.Raw().IsWhollyKnown());
    M m;
    EXPECT_FALSE(state.Get(m).HasError());
    return m;
  }

  // The framework's calls of one resource, for tests that keep a resource
  // and its schema apart.
  template <typename M>
  static M NewPlan(const tf::schema::Schema& schema) {
    return testing::NewPlan<M>(schema);
  }
  template <typename M>
  static tf::resource::CreateResponse Create(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                             const M& m) {
    return CreateWith(r, schema, PlanValueOf(schema, m));
  }
  template <typename M>
  static tf::resource::UpdateResponse Update(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                             const M& prior, const M& planned) {
    return UpdateWith(r, schema, StateOf(schema, prior), PlanValueOf(schema, planned));
  }
  static tf::resource::ReadResponse Read(tf::resource::Resource& r, const tf::tfsdk::State& state) {
    return ReadWith(r, state);
  }
  static tf::resource::DeleteResponse Delete(tf::resource::Resource& r, const tf::tfsdk::State& state) {
    return DeleteWith(r, state);
  }
  template <typename M>
  static tf::tfsdk::State StateOf(const tf::schema::Schema& schema, const M& m) {
    return testing::StateOf(schema, m);
  }

  fakeapi::FakePlatform fake_;
  velmoraclient::testing::FakeWaitClock clock_;
  std::shared_ptr<velmoraclient::Client> inner_;  // the provider data
};

// The fixture of an area's tests: the client view over the fake with the
// default project "p-one".
class AgainstFake : public FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    if (inner_) client_ = NewClientAPI(inner_);
  }

  std::shared_ptr<const clientAPI> client_;
};

inline Value S(std::string s) { return Value::String(std::move(s)); }

// An object of `type` with `set` as given and the rest null.
Value ObjectOf(const tf::tftypes::Type& type, const std::map<std::string, Value>& set);

// The planned value of a create: `set` as given, other computed attributes
// unknown, the rest null.
Value Planned(const tf::schema::Schema& s, const std::map<std::string, Value>& set);

// `prior` with the attributes of `set` replaced: the plan of an update.
Value Changed(const tf::schema::Schema& s, const Value& prior, const std::map<std::string, Value>& set);

// The fixture of tests that hand resources the provider's Client with the
// default project "p-1" and the provider's default retries, and plan with
// attribute values.
class ResourcesOverHTTP : public FakePlatformTest {
 protected:
  using Configured = Subject;

  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = inner_;
  }
  TestClientOptions ClientOptions() const override {
    return {.project = "p-1", .retry_max = std::nullopt, .version = "0.0.1"};
  }

  // `r` with its schema, configured with the Client.
  Configured Make(std::unique_ptr<tf::resource::Resource> r) const { return MakeSubject(std::move(r), client_); }
  // The same, the Client's default project set to `project` first: the
  // resources configured before see the change too.
  Configured MakeWithProject(std::unique_ptr<tf::resource::Resource> r, std::string project) {
    SetDefaultProject(*client_, std::move(project));
    return Make(std::move(r));
  }

  tf::resource::CreateResponse Create(Configured& c, const Value& planned) {
    return CreateWith(*c.r, c.schema, planned, ctx_);
  }
  tf::resource::UpdateResponse Update(Configured& c, const tf::tfsdk::State& prior, const Value& planned) {
    return UpdateWith(*c.r, c.schema, prior, planned, ctx_);
  }
  // The same with models for the plan and the prior state.
  template <typename M>
  tf::resource::CreateResponse Create(Configured& c, const M& planned) {
    return Create(c, PlanValueOf(c.schema, planned));
  }
  template <typename M>
  tf::resource::UpdateResponse Update(Configured& c, const M& prior, const M& planned) {
    return Update(c, testing::StateOf(c.schema, prior), PlanValueOf(c.schema, planned));
  }
  template <typename M>
  tf::resource::ReadResponse Read(Configured& c, const M& prior) {
    return ReadWith(*c.r, testing::StateOf(c.schema, prior), ctx_);
  }
  template <typename M>
  tf::resource::DeleteResponse Delete(Configured& c, const M& prior) {
    return DeleteWith(*c.r, testing::StateOf(c.schema, prior), ctx_);
  }
  void Destroy(Configured& c, const tf::tfsdk::State& state) {
    auto resp = DeleteWith(*c.r, state, ctx_);
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  }

  // The two replays a create under a deterministic key meets: `planned`
  // created, destroyed and created again with the same inputs makes a new
  // object under another key; an answer lost or unreadable once makes one
  // object all the same. `objects` is where the fake keeps them (for Live),
  // `collection` the path the creates are POSTed to.
  void ExpectReplaysMakeOneObjectEach(Configured& c, const Value& planned, const std::string& objects,
                                      const std::string& collection);

  // The next POST to a path under `path_prefix` meets `action`, once.
  void FaultNextPost(fakeapi::Fault::Action action, const std::string& path_prefix);

  std::set<std::string> Live(const std::string& collection) const { return testing::Live(fake_, collection); }
  std::vector<std::string> Keys(std::string_view method, const std::string& path) const {
    return testing::Keys(fake_, method, path);
  }

  base::Context ctx_ = base::Context::Background();
  std::shared_ptr<velmoraclient::Client> client_;
};

}  // namespace common::testing

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_OVER_HTTP_TEST_SUPPORT_H_
