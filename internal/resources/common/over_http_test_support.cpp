/*
 * Drives resources against a fake platform over HTTP and reads back what reached it. The free
 * functions make a Client, query the fake's request log and objects, and carry out single
 * framework calls by building the request and response by hand. Those calls return the whole
 * response, so the test judges the diagnostics itself. Plans are built as objects with a value for
 * each attribute of the schema. The fixture methods join these pieces and need SetUp to have run,
 * since it starts the fake and makes the Client from its URL.
 */
#include "internal/resources/common/over_http_test_support.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/http/http.h"
#include "internal/velmoraclient/client.h"

namespace common::testing {

base::Result<std::shared_ptr<velmoraclient::Client>> NewTestClient(const std::string& base_url,
                                                                    const TestClientOptions& options) {
  auto opts = velmoraclient::DefaultClientOptions();
  if (options.retry_max) opts.RetryMax = *options.retry_max;
  auto built = velmoraclient::NewWithOptions(base_url, options.token, options.version, opts);
  if (!built) return std::unexpected(std::move(built.error()));
  auto client = std::make_shared<velmoraclient::Client>(std::move(*built));
  client->DefaultProject = options.project;
  return client;
}

void SetDefaultProject(velmoraclient::Client& client, std::string project) {
  client.DefaultProject = std::move(project);
}

std::shared_ptr<velmoraclient::Client> WithDefaultProject(const velmoraclient::Client& client, std::string project) {
  // The project is set on the copy, so resources that share the original Client do not see the
  // change.
  auto copy = std::make_shared<velmoraclient::Client>(client);
  SetDefaultProject(*copy, std::move(project));
  return copy;
}

void Control(const fakeapi::FakePlatform& fake, const std::string& route, const Json& body,
             std::string_view method) {
  // A plain HTTP client is enough here, so the call does not depend on a provider Client having
  // been made.
  base::http::Client http({});
  base::http::Request req;
  req.method = std::string(method);
  req.url = fake.BaseURL() + "/__fake/" + route;
  req.header.Set("Content-Type", "application/json");
  req.body = base::http::BytesBody(body.dump());
  auto got = http.Do(req);
  // A failed assertion returns from this function, which keeps the next line from reading an
  // answer that is not there. It does not end the calling test, which runs on with the failure
  // recorded.
  ASSERT_TRUE(got);
  ASSERT_LT(got->status_code, 300) << got->body;
}

std::vector<fakeapi::Request> Sent(const fakeapi::FakePlatform& fake, std::string_view method,
                                   std::string_view suffix) {
  std::vector<fakeapi::Request> out;
  for (const auto& r : fake.Requests()) {
    if (r.method == method && r.path.ends_with(suffix)) out.push_back(r);
  }
  return out;
}

std::vector<std::string> Changes(const fakeapi::FakePlatform& fake) {
  std::vector<std::string> out;
  for (const auto& r : fake.Requests()) {
    if (r.method != "GET") out.push_back(r.method + " " + r.path);
  }
  return out;
}

std::vector<std::string> Keys(const fakeapi::FakePlatform& fake, std::string_view method, const std::string& path) {
  std::vector<std::string> keys;
  for (const auto& r : fake.Requests()) {
    // Each matching request adds an entry, repeats included, so a retry under the same key shows
    // as two equal texts.
    if (r.method == method && r.path == path) keys.push_back(r.Header("Idempotency-Key"));
  }
  return keys;
}

std::set<std::string> Live(const fakeapi::FakePlatform& fake, const std::string& collection) {
  std::set<std::string> out;
  for (const nlohmann::json& o : fake.List(collection)) {
    // The "status" field is read only where "state" is missing. An object with neither gives ""
    // and so counts as live.
    const std::string state = o.value("state", o.value("status", ""));
    // An object still being deleted is left out as well, so a test need not wait for the deletion
    // to finish.
    if (state != "deleted" && state != "deleting") out.insert(o.value("id", o.value("name", "")));
  }
  return out;
}

std::string FirstError(const tf::diag::Diagnostics& diags) {
  for (const auto& d : diags) {
    // Warnings that stand before the error are passed over.
    if (d.severity == tf::diag::Severity::kError) return d.summary + ": " + d.detail;
  }
  return "";
}

Value NewPlanValue(const tf::schema::Schema& schema) { return Planned(schema, {}); }

tf::resource::CreateResponse CreateWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                        const Value& planned, const base::Context& ctx) {
  tf::resource::CreateRequest req{tf::tfsdk::Config(&schema, planned), tf::tfsdk::Plan(&schema, planned), nullptr};
  // The state starts as a null object, so a Create that fails before storing anything is seen to
  // have left no state.
  tf::resource::CreateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
  r.Create(ctx, req, resp);
  return resp;
}

tf::resource::ReadResponse ReadWith(tf::resource::Resource& r, const tf::tfsdk::State& state,
                                    const base::Context& ctx) {
  // The response starts with the state passed in; a Read that writes nothing gives it back
  // unchanged.
  tf::resource::ReadResponse resp{state, nullptr, {}};
  r.Read(ctx, {state, nullptr}, resp);
  return resp;
}

tf::resource::UpdateResponse UpdateWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                        const tf::tfsdk::State& prior, const Value& planned,
                                        const base::Context& ctx) {
  tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema, planned), tf::tfsdk::Plan(&schema, planned), prior,
                                  nullptr};
  // Starting from the prior state means that an Update which stores nothing leaves that state, not
  // the plan, in the response.
  tf::resource::UpdateResponse resp{prior, nullptr, {}};
  r.Update(ctx, req, resp);
  return resp;
}

tf::resource::ModifyPlanResponse ModifyPlanWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                                const tf::tfsdk::State& prior, const Value& planned,
                                                const Value& config) {
  tf::tfsdk::Plan plan(&schema, planned);
  tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&schema, config), plan, prior, nullptr};
  // The response starts with the planned value, so what differs from `planned` afterwards was
  // changed by ModifyPlan.
  tf::resource::ModifyPlanResponse resp{plan, {}, nullptr, {}};
  auto* modifier = dynamic_cast<tf::resource::ResourceWithModifyPlan*>(&r);
  // The ASSERT macros need a void function, so the failure is only recorded here and the check
  // below avoids the null pointer.
  EXPECT_NE(modifier, nullptr);
  if (modifier != nullptr) modifier->ModifyPlan(base::Context::Background(), req, resp);
  return resp;
}

tf::resource::DeleteResponse DeleteWith(tf::resource::Resource& r, const tf::tfsdk::State& state,
                                        const base::Context& ctx) {
  tf::resource::DeleteResponse resp{state, {}};
  r.Delete(ctx, {state, nullptr}, resp);
  return resp;
}

tf::resource::ImportStateResponse ImportWith(tf::resource::Resource& r, const tf::schema::Schema& schema,
                                             const std::string& id) {
  tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
  // A cast to a reference throws std::bad_cast when the resource has no ImportState, unlike the
  // pointer cast in ModifyPlanWith, which records a failure.
  dynamic_cast<tf::resource::ResourceWithImportState&>(r).ImportState(base::Context::Background(), {id}, resp);
  return resp;
}

ResourceUnderTest MakeSubject(std::unique_ptr<tf::resource::Resource> r, const std::any& provider_data) {
  tf::resource::SchemaResponse schema;
  r->Schema(base::Context::Background(), {}, schema);
  // An empty `provider_data` skips Configure altogether, leaving a resource that was made with its
  // own client view as it is.
  if (provider_data.has_value()) {
    tf::resource::ConfigureResponse configured;
    r->Configure(base::Context::Background(), {.provider_data = provider_data}, configured);
    EXPECT_FALSE(configured.diagnostics.HasError());
  }
  return {std::move(r), std::move(schema.schema)};
}

void FakePlatformTest::SetUp() {
  ASSERT_TRUE(fake_.Start());
  // The fake has to be started first, as the Client is built for its URL. ClientOptions() is
  // virtual and called here, not in a constructor, so a derived fixture's options take effect.
  auto built = NewTestClient(fake_.BaseURL(), ClientOptions());
  // On failure `inner_` stays null; a derived SetUp still runs on after this one returns and has
  // to allow for that.
  ASSERT_TRUE(built) << built.error().Text();
  inner_ = std::move(*built);
}

// Builds a separate Client from the same options over the same fake, so the two share the
// platform's objects but not the Client instance. A failed build is recorded and gives null.
std::shared_ptr<velmoraclient::Client> FakePlatformTest::AnotherProcess() const {
  auto built = NewTestClient(fake_.BaseURL(), ClientOptions());
  EXPECT_TRUE(built) << built.error().Text();
  return built ? *built : nullptr;
}

Value ObjectOf(const tf::tftypes::Type& type, const std::map<std::string, Value>& set) {
  std::map<std::string, Value> attributes;
  // The type decides which attributes exist: a name in `set` that it lacks is not carried over.
  for (const auto& [name, t] : type.AttributeTypes()) {
    auto it = set.find(name);
    attributes.emplace(name, it != set.end() ? it->second : Value::Null(t));
  }
  return Value::Object(type, std::move(attributes));
}

Value Planned(const tf::schema::Schema& s, const std::map<std::string, Value>& set) {
  std::map<std::string, Value> attributes;
  for (const auto& [name, a] : s.attributes) {
    // A value in `set` wins even for a computed attribute, which lets a test plan one as known.
    if (auto it = set.find(name); it != set.end()) {
      attributes.emplace(name, it->second);
    } else {
      attributes.emplace(name, a.IsComputed() ? Value::Unknown(a.GetType()) : Value::Null(a.GetType()));
    }
  }
  return Value::Object(s.GetType(), std::move(attributes));
}

Value Changed(const tf::schema::Schema& s, const Value& prior, const std::map<std::string, Value>& set) {
  std::map<std::string, Value> attributes;
  for (const auto& [name, a] : s.attributes) {
    auto it = set.find(name);
    // Computed attributes keep their prior value here and do not turn unknown as in Planned; a
    // test that wants one unknown puts it in `set`.
    attributes.emplace(name, it != set.end() ? it->second : prior.Attribute(name));
  }
  return Value::Object(s.GetType(), std::move(attributes));
}

void ResourcesOverHTTP::FaultNextPost(fakeapi::Fault::Action action, const std::string& path_prefix) {
  fakeapi::Fault fault;
  fault.action = action;
  fault.method = "POST";
  fault.path_prefix = path_prefix;
  // One use only, so a retry of the same POST gets through.
  fault.times = 1;
  fake_.AddFault(fault);
}

// Runs three rounds of create and destroy, the last of them once per fault. Each round ends by
// destroying its object, because the counts of the next assume that only the seeded objects are
// live.
void ResourcesOverHTTP::ExpectReplaysMakeOneObjectEach(Configured& c, const Value& planned,
                                                       const std::string& objects, const std::string& collection) {
  // Objects the fake held beforehand are counted in, so the checks below expect one more than this
  // set, not exactly one.
  const std::set<std::string> seeded = Live(objects);

  tf::resource::CreateResponse first = Create(c, planned);
  ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
  const std::string first_id = first.state.Raw().Attribute("id").AsString();
  Destroy(c, first.state);
  ASSERT_EQ(Live(objects), seeded);

  // The platform replays the first answer, which names the destroyed
  // object: the create is sent once more, with another key.
  fake_.ClearRequests();
  tf::resource::CreateResponse again = Create(c, planned);
  ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
  const std::string again_id = again.state.Raw().Attribute("id").AsString();
  EXPECT_NE(again_id, first_id);
  const std::vector<std::string> keys = Keys("POST", collection);
  // Two POSTs are expected: one under the first create's key, answered with the destroyed object's
  // id, and one under a new key that makes the new object.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0], keys[1]);
  std::set<std::string> live = Live(objects);
  EXPECT_EQ(live.size(), seeded.size() + 1);
  EXPECT_TRUE(live.contains(again_id));
  Destroy(c, again.state);

  // The platform acts and its answer is lost, or comes unreadable: the
  // same request under the same key finds the one object it made.
  for (const auto action : {fakeapi::Fault::Action::kDropAnswer, fakeapi::Fault::Action::kMalformedBody}) {
    // Without this the create could be answered from a record of the earlier rounds, and no new
    // object would be made for the fault to act on.
    fake_.ClearIdempotencyRecords();
    FaultNextPost(action, collection);
    tf::resource::CreateResponse lost = Create(c, planned);
    // Cleared before any assertion can return, so that no leftover fault reaches a later POST.
    fake_.ClearFaults();
    ASSERT_FALSE(lost.diagnostics.HasError()) << lost.diagnostics[0].detail;
    live = Live(objects);
    // One object above the seeded ones shows that the retry found the first request's object; a
    // second one made by the retry would give two.
    ASSERT_EQ(live.size(), seeded.size() + 1);
    EXPECT_TRUE(live.contains(lost.state.Raw().Attribute("id").AsString()));
    Destroy(c, lost.state);
  }
}

}  // namespace common::testing
