// The provider server over encoded requests, as the CLI sends them: the plan
// pipeline, apply dispatch, import, upgrade and read.
#include "framework/server/provider_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/planmodifier/standard.h"
#include "framework/server/convert.h"
#include "framework/tftypes/msgpack.h"

namespace tf::server {
namespace {

using tftypes::AttributePath;
using tftypes::Number;
using tftypes::Type;
using tftypes::Value;

// What the fixture resource's Create does, set per test.
struct Behaviour {
  // Create reports an error after it has set the state, as when the object exists but a later step
  // fails.
  bool fail_after_create = false;
  // Create blocks for up to 30 seconds, or until its context is done. Plain bool: tests write it
  // only while no call is running.
  bool wait_in_create = false;
  // Raised by Create just before it sleeps and polled by the test's thread, so it must be atomic.
  std::atomic<bool> waiting = false;
  // Counts runs of Thing::Schema, not direct calls of ThingSchema().
  std::atomic<int> schema_calls = 0;
};

// One attribute for each plan rule under test: id keeps its prior value, status has no modifier
// and opens on a change, tier has a default, zone forces replacement, password is write-only, and
// disks and mounts carry computed members inside a list and a set. Thing::Schema and the tests'
// type_ both come from here, so requests are encoded with the type the server decodes.
schema::Schema ThingSchema() {
  schema::Schema s;
  s.attributes = {
      {"id", schema::StringAttribute(
                 {.computed = true, .plan_modifiers = {planmodifier::UseStateForUnknown()}})},
      {"name", schema::StringAttribute({.required = true})},
      {"status", schema::StringAttribute({.optional = true, .computed = true})},
      {"tier", schema::StringAttribute(
                   {.optional = true, .computed = true, .default_value = Value::String("basic")})},
      {"zone", schema::StringAttribute(
                   {.optional = true, .plan_modifiers = {planmodifier::RequiresReplace()}})},
      {"password", schema::StringAttribute({.optional = true, .sensitive = true, .write_only = true})},
      {"disks", schema::ListNestedAttribute(
                    {{"size", schema::Int64Attribute({.required = true})},
                     {"serial", schema::StringAttribute({.computed = true})}},
                    {.optional = true})},
      {"mounts", schema::SetNestedAttribute(
                     {{"path", schema::StringAttribute({.required = true})},
                      {"mode", schema::StringAttribute({.optional = true, .computed = true})}},
                     {.optional = true})},
  };
  return s;
}

// A resource with fixed outcomes: Create succeeds, fails late or blocks as Behaviour says, Read
// reports the object gone, Update stores the plan and Delete fails. Objects made for different
// calls share one Behaviour, which is how a test steers them and sees what they did.
class Thing : public resource::Resource, public resource::ResourceWithImportState {
 public:
  explicit Thing(Behaviour* b) : b_(b) {}
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    // With the provider name "fx" this gives "fx_thing", the name the tests put in their requests.
    resp.type_name = req.provider_type_name + "_thing";
  }
  void Schema(const base::Context&, const resource::SchemaRequest&,
              resource::SchemaResponse& resp) override {
    ++b_->schema_calls;
    resp.schema = ThingSchema();
  }
  void Create(const base::Context& ctx, const resource::CreateRequest& req,
              resource::CreateResponse& resp) override {
    if (b_->wait_in_create) {
      // Raised before the sleep, so a test that sees it knows this call already has its context. A
      // stop sent earlier could miss the call, which would then get a fresh context and sleep the
      // full 30 seconds.
      b_->waiting = true;
      // SleepFor fails when the context ends first. Its error text becomes the diagnostic's
      // detail, and Create returns without setting any state.
      if (auto slept = ctx.SleepFor(std::chrono::seconds(30)); !slept) {
        resp.diagnostics.AddError("Create thing", slept.error().Text());
        return;
      }
    }
    // Starts from a copy of the plan and gives the planned unknowns, id and status, their final
    // values, since a state after apply may hold no unknowns.
    std::map<std::string, Value> attrs = req.plan.Raw().Attributes();
    attrs["id"] = Value::String("t-1");
    attrs["status"] = Value::String("ready");
    // Stored as a null of the attribute's own type whatever was planned, so an unknown serial
    // inside a planned disk cannot reach the state.
    attrs["disks"] = Value::Null(attrs["disks"].type());
    // The state is set before the error below is added; a late failure must return both.
    resp.state.SetRaw(Value::Object(req.plan.Raw().type(), attrs));
    if (b_->fail_after_create) resp.diagnostics.AddError("Create thing", "wait failed");
  }
  void Read(const base::Context&, const resource::ReadRequest&, resource::ReadResponse& resp) override {
    resp.state.RemoveResource();
  }
  void Update(const base::Context&, const resource::UpdateRequest& req,
              resource::UpdateResponse& resp) override {
    resp.state.SetRaw(req.plan.Raw());
  }
  void Delete(const base::Context&, const resource::DeleteRequest&,
              resource::DeleteResponse& resp) override {
    // The response state is left alone, so keeping the prior object after this error is up to the
    // server.
    resp.diagnostics.AddError("Delete thing", "refused");
  }
  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    // Writes the request's identifier to the "id" attribute and nothing else.
    resource::ImportStatePassthroughID(ctx, AttributePath().WithAttributeName("id"), req, resp);
  }

 private:
  // Not owned; it points at ServerTest's behaviour_, which outlives the server and its resources.
  Behaviour* b_;
};

// A resource of numbers: a float64 default, and a float64, an int64 and a
// number that each replace the object when they change.
schema::Schema MeterSchema() {
  // A lambda rather than one shared list, so each attribute gets a modifier list of its own.
  auto replace = [] { return std::vector<planmodifier::ModifierPtr>{planmodifier::RequiresReplace()}; };
  schema::Schema s;
  s.attributes = {
      {"id", schema::StringAttribute({.computed = true})},
      {"status", schema::StringAttribute({.computed = true})},
      {"ratio", schema::Float64Attribute({.optional = true,
                                          .computed = true,
                                          .plan_modifiers = replace(),
                                          .default_value = Value::Number(Number::FromDouble(0.3))})},
      {"count", schema::Int64Attribute({.optional = true, .plan_modifiers = replace()})},
      {"weight", schema::NumberAttribute({.optional = true, .plan_modifiers = replace()})},
      {"probes", schema::SetNestedAttribute(
                     {{"name", schema::StringAttribute({.required = true})},
                      {"interval",
                       schema::Float64Attribute({.optional = true,
                                                 .computed = true,
                                                 .plan_modifiers = replace(),
                                                 .default_value = Value::Number(Number::FromDouble(0.1))})}},
                     {.optional = true})},
  };
  return s;
}

// Used for planning only, which is decided by the schema; the create, read, update and delete
// bodies can therefore stay empty.
class Meter : public resource::Resource {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    // Gives "fx_meter", the type name passed to Plan for this resource.
    resp.type_name = req.provider_type_name + "_meter";
  }
  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = MeterSchema();
  }
  void Create(const base::Context&, const resource::CreateRequest&, resource::CreateResponse&) override {}
  void Read(const base::Context&, const resource::ReadRequest&, resource::ReadResponse&) override {}
  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse&) override {}
  void Delete(const base::Context&, const resource::DeleteRequest&, resource::DeleteResponse&) override {}
};

// A provider of meters alone.
class MeterFixture : public provider::Provider {
 public:
  void Metadata(const base::Context&, const provider::MetadataRequest&,
                provider::MetadataResponse& resp) override {
    resp.type_name = "fx";
  }
  void Schema(const base::Context&, const provider::SchemaRequest&, provider::SchemaResponse&) override {}
  void Configure(const base::Context&, const provider::ConfigureRequest&, provider::ConfigureResponse&) override {}
  std::vector<resource::Constructor> Resources(const base::Context&) override {
    return {[] { return std::make_unique<Meter>(); }};
  }
  std::vector<datasource::Constructor> DataSources(const base::Context&) override { return {}; }
};

// A provider of Thing alone, with no settings of its own. It hands its Behaviour pointer to every
// Thing it makes.
class Fixture : public provider::Provider {
 public:
  explicit Fixture(Behaviour* b) : b_(b) {}
  void Metadata(const base::Context&, const provider::MetadataRequest&,
                provider::MetadataResponse& resp) override {
    resp.type_name = "fx";
  }
  void Schema(const base::Context&, const provider::SchemaRequest&,
              provider::SchemaResponse&) override {}
  void Configure(const base::Context&, const provider::ConfigureRequest&,
                 provider::ConfigureResponse&) override {}
  std::vector<resource::Constructor> Resources(const base::Context&) override {
    // Copied to a local so that the lambda captures the pointer and not `this`; the constructor
    // then does not depend on this provider object staying alive.
    Behaviour* b = b_;
    return {[b] { return std::make_unique<Thing>(b); }};
  }
  std::vector<datasource::Constructor> DataSources(const base::Context&) override { return {}; }

 private:
  Behaviour* b_;
};

// Calls the service's methods directly, with encoded messages but no gRPC channel and a null
// server context. Each test gets a new server and a new Behaviour, so kept schemas and counters do
// not carry over.
class ServerTest : public ::testing::Test {
 protected:
  ServerTest()
      : logger_(log::Level::kOff, [](std::string_view) {}),
        server_([this] { return std::make_unique<Fixture>(&behaviour_); }, &logger_),
        schema_(ThingSchema()),
        type_(schema_.GetType()) {}

  Value Obj(std::map<std::string, Value> attrs) { return Value::Object(type_, std::move(attrs)); }
  static Value S(const char* s) { return Value::String(s); }

  // A plan answer in a form that is easy to compare: the decoded state, paths as text such as
  // "zone", and each diagnostic as "summary: detail".
  struct Planned {
    Value state;
    std::vector<std::string> requires_replace;
    std::vector<std::string> errors;
  };
  // Sends one PlanResourceChange as the CLI would and decodes the answer. A null prior means
  // create and a null proposed state means destroy; otherwise it is an update.
  Planned Plan(const Value& prior, const Value& proposed, const Value& config,
               const char* type_name = "fx_thing", ProviderServer* server = nullptr) {
    // A default argument cannot name a member of the object, so null selects server_.
    if (server == nullptr) server = &server_;
    // The prior state's type is used for all three values and for the answer, so a create must
    // pass a typed null, as Value::Null(type_) is.
    const Type& type = prior.type();
    tfplugin6::PlanResourceChange::Request req;
    req.set_type_name(type_name);
    EncodeDynamicValue(prior, type, req.mutable_prior_state());
    EncodeDynamicValue(proposed, type, req.mutable_proposed_new_state());
    EncodeDynamicValue(config, type, req.mutable_config());
    tfplugin6::PlanResourceChange::Response resp;
    // Problems arrive as diagnostics in an OK answer, so the status says nothing about them;
    // callers must look at errors.
    EXPECT_TRUE(server->PlanResourceChange(nullptr, &req, &resp).ok());
    Planned out;
    auto state = DecodeDynamicValue(resp.planned_state(), type);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. If
    // decoding fails, the state stays a default Value.
    EXPECT_TRUE(state.has_value());
    if (state) out.state = *state;
    for (const auto& p : resp.requires_replace()) {
      out.requires_replace.push_back(PathFromProto(p).String());
    }
    // Severity is not looked at: a warning counts as an error here too.
    for (const auto& d : resp.diagnostics()) out.errors.push_back(d.summary() + ": " + d.detail());
    return out;
  }

  // The order of these members matters. The server is given pointers to the two above it, so they
  // must be destroyed after it, and type_ is computed from schema_, so it must be initialized
  // later.
  Behaviour behaviour_;
  log::Logger logger_;
  ProviderServer server_;
  schema::Schema schema_;
  Type type_;
};

TEST_F(ServerTest, SchemasAreBuiltWhenFirstAskedForAndTheAnswerIsKept) {
  // The server exists by now and the fixture has called ThingSchema() itself, but only
  // Thing::Schema raises this counter.
  EXPECT_EQ(behaviour_.schema_calls, 0) << "a schema was built before any call asked for it";
  std::string first;
  for (int call = 0; call < 3; ++call) {
    tfplugin6::GetProviderSchema::Request req;
    tfplugin6::GetProviderSchema::Response resp;
    ASSERT_TRUE(server_.GetProviderSchema(nullptr, &req, &resp).ok());
    ASSERT_TRUE(resp.resource_schemas().contains("fx_thing"));
    // This capability tells the CLI that it may make other calls without asking for the schema
    // first.
    EXPECT_TRUE(resp.server_capabilities().get_provider_schema_optional());
    EXPECT_TRUE(resp.diagnostics().empty());
    // Comparing the serialized answers also catches a difference in a field not checked above.
    std::string bytes;
    ASSERT_TRUE(resp.SerializeToString(&bytes));
    if (call == 0) {
      first = bytes;
    } else {
      EXPECT_EQ(bytes, first) << "call " << call;
    }
  }
  // Three requests, one build: the later answers did not go back to the resource.
  EXPECT_EQ(behaviour_.schema_calls, 1);
}

TEST_F(ServerTest, CreateMarksComputedUnknownAppliesDefaultsAndNullsWriteOnly) {
  Value config = Obj({{"name", S("a")}, {"password", S("hunter2")}});
  Value proposed = config;  // nothing prior to merge
  Planned p = Plan(Value::Null(type_), proposed, config);
  // The message is evaluated only when the assertion fails, so errors[0] is not read from an empty
  // list.
  ASSERT_TRUE(p.errors.empty()) << p.errors[0];
  // UseStateForUnknown has no prior value to copy on a create, so the id stays unknown until
  // apply.
  EXPECT_TRUE(p.state.Attribute("id").IsUnknown());
  EXPECT_TRUE(p.state.Attribute("status").IsUnknown());
  EXPECT_EQ(p.state.Attribute("tier"), S("basic"));
  // A write-only value is read from the configuration and must never be stored in a plan or state,
  // even though it was configured here.
  EXPECT_TRUE(p.state.Attribute("password").IsNull());
  // zone is optional but not computed, so leaving it out plans null and not unknown.
  EXPECT_TRUE(p.state.Attribute("zone").IsNull());
  EXPECT_TRUE(p.requires_replace.empty());
}

TEST_F(ServerTest, UnchangedResourcePlansExactlyItsPriorState) {
  // tier has to be "basic" here: the configuration leaves it out, so the default applies, and any
  // other stored value would be a change.
  Value prior = Obj({{"id", S("t-1")}, {"name", S("a")}, {"status", S("ready")}, {"tier", S("basic")}});
  Value config = Obj({{"name", S("a")}});
  Planned p = Plan(prior, prior, config);
  ASSERT_TRUE(p.errors.empty());
  // Nothing differs, so status keeps "ready". Opening computed values without a change would make
  // every plan show an update.
  EXPECT_EQ(p.state, prior);
}

TEST_F(ServerTest, UpdateKeepsStateForUnknownAndMarksTheRestUnknown) {
  Value prior = Obj({{"id", S("t-1")}, {"name", S("a")}, {"status", S("ready")}, {"tier", S("basic")}});
  Value config = Obj({{"name", S("b")}});
  // What the CLI proposes: the new name from the configuration, and prior values for the computed
  // attributes left out of it.
  Value proposed = Obj({{"id", S("t-1")}, {"name", S("b")}, {"status", S("ready")}, {"tier", S("basic")}});
  Planned p = Plan(prior, proposed, config);
  ASSERT_TRUE(p.errors.empty());
  // The name going from "a" to "b" opens the unconfigured computed attributes; the modifier then
  // restores the id, while status, which has none, stays unknown.
  EXPECT_EQ(p.state.Attribute("id"), S("t-1"));
  EXPECT_TRUE(p.state.Attribute("status").IsUnknown());
  EXPECT_EQ(p.state.Attribute("tier"), S("basic"));
  EXPECT_TRUE(p.requires_replace.empty());
}

TEST_F(ServerTest, ReplacementPathIsReportedOnlyWhenTheValueChanges) {
  Value prior = Obj({{"id", S("t-1")}, {"name", S("a")}, {"status", S("ready")},
                     {"tier", S("basic")}, {"zone", S("z1")}});
  Value config = Obj({{"name", S("a")}, {"zone", S("z2")}});
  Value proposed = Obj({{"id", S("t-1")}, {"name", S("a")}, {"status", S("ready")},
                        {"tier", S("basic")}, {"zone", S("z2")}});
  Planned p = Plan(prior, proposed, config);
  EXPECT_EQ(p.requires_replace, std::vector<std::string>{"zone"});

  // The same zone with no prior object: a create has nothing to replace, so the path must not be
  // reported.
  Value config_create = Obj({{"name", S("a")}, {"zone", S("z2")}});
  EXPECT_TRUE(Plan(Value::Null(type_), config_create, config_create).requires_replace.empty());
}

TEST_F(ServerTest, NestedComputedMembersBecomeUnknownPerElement) {
  Type disk = type_.AttributeType("disks")->ElementType();
  // serial is left out of the element, as it would be in a configuration.
  Value disks = Value::List(disk, {Value::Object(disk, {{"size", Value::Number(Number::FromInt64(10))}})});
  Value config = Obj({{"name", S("a")}, {"disks", disks}});
  Planned p = Plan(Value::Null(type_), config, config);
  ASSERT_TRUE(p.errors.empty());
  const auto& elems = p.state.Attribute("disks").Elements();
  ASSERT_EQ(elems.size(), 1u);
  // Computed members are opened inside each element, not by making the whole list unknown; the
  // configured size of 10 is kept.
  EXPECT_TRUE(elems[0].Attribute("serial").IsUnknown());
  EXPECT_EQ(elems[0].Attribute("size"), Value::Number(Number::FromInt64(10)));
}

// A set's canonical order sorts a configured member before a computed one
// left null, so the planned elements (computed members filled from the
// prior state) and the configured ones come in different orders.
TEST_F(ServerTest, SetElementsAreMatchedToTheirConfigurationByContent) {
  Type mount = type_.AttributeType("mounts")->ElementType();
  auto m = [&](const char* path, Value mode) {
    return Value::Object(mount, {{"path", S(path)}, {"mode", std::move(mode)}});
  };
  // Both modes are known in the prior state, but only the one of "/a" will be configured below.
  Value prior = Obj({{"id", S("t-1")},
                     {"name", S("a")},
                     {"status", S("ready")},
                     {"tier", S("basic")},
                     {"mounts", Value::Set(mount, {m("/a", S("ro")), m("/b", S("rw"))})}});
  // The changed name makes this an update, without which no computed value would be opened.
  Value config =
      Obj({{"name", S("b")}, {"mounts", Value::Set(mount, {m("/a", S("ro")), m("/b", Value::Null(Type::String()))})}});
  // The CLI has filled in "rw" for "/b" from the prior state, so the proposal alone does not show
  // that this mode was not configured.
  Value proposed = Obj({{"id", S("t-1")},
                        {"name", S("b")},
                        {"status", S("ready")},
                        {"tier", S("basic")},
                        {"mounts", Value::Set(mount, {m("/a", S("ro")), m("/b", S("rw"))})}});
  Planned p = Plan(prior, proposed, config);
  ASSERT_TRUE(p.errors.empty()) << p.errors[0];
  // "/a" is paired with its configured "ro" and keeps it; "/b" is paired with a null mode, so the
  // proposed "rw" is opened to unknown. Pairing "/a" with the null mode instead would have opened
  // a configured value.
  EXPECT_EQ(p.state.Attribute("mounts"),
            Value::Set(mount, {m("/a", S("ro")), m("/b", Value::Unknown(Type::String()))}));
}

// The CLI sends stored numbers that are not integers as their decimal text,
// while a default is the double: for a float64 attribute they are one value,
// so an untouched resource plans no change and no replacement. An int64 or a
// number attribute still tells apart values that share a float64.
TEST_F(ServerTest, Float64AttributesCompareAsFloat64AndOtherNumbersExactly) {
  ProviderServer meters([] { return std::make_unique<MeterFixture>(); }, &logger_);
  const schema::Schema meter = MeterSchema();
  const Type type = meter.GetType();
  const Type probe = type.AttributeType("probes")->ElementType();
  // text keeps the exact decimal and dbl the nearest double. The double for 0.3 is slightly below
  // 0.3, so the two differ as exact numbers and agree only as float64.
  auto text = [](const char* t) { return Value::Number(*Number::Parse(t)); };
  auto dbl = [](double d) { return Value::Number(Number::FromDouble(d)); };
  auto probes = [&](Value interval) {
    return Value::Set(probe, {Value::Object(probe, {{"name", S("p")}, {"interval", std::move(interval)}})});
  };
  // A null interval stands for one left out, to which the default of 0.1 applies.
  const Value none = Value::Null(Type::Number());
  // What the CLI holds after an apply that stored the defaults.
  const std::map<std::string, Value> stored = {
      {"id", S("m-1")},
      {"status", S("ready")},
      {"ratio", text("0.3")},
      {"count", Value::Number(Number::FromInt64(9007199254740993))},
      {"weight", text("0.12345678901234567891")},
      {"probes", probes(text("0.1"))},
  };
  // An empty `replaced` expects no change at all, not just no replacement.
  struct Case {
    const char* what;
    std::map<std::string, Value> config;
    std::vector<std::string> replaced;
  };
  const std::vector<Case> cases = {
      {"the float defaults left out", {{"probes", probes(none)}}, {}},
      {"the stored float configured as a double", {{"ratio", dbl(0.3)}, {"probes", probes(dbl(0.1))}}, {}},
      {"another float", {{"ratio", text("0.4")}, {"probes", probes(none)}}, {"ratio"}},
      {"another nested float", {{"probes", probes(text("0.2"))}}, {"probes"}},
      {"an int64 one apart, the same float64",
       {{"count", Value::Number(Number::FromInt64(9007199254740992))}, {"probes", probes(none)}},
       {"count"}},
      {"a number of more digits than a float64 keeps, against its double",
       {{"weight", dbl(0.12345678901234567891)}, {"probes", probes(none)}},
       {"weight"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, Value> config = c.config;
    // count and weight are optional only, so leaving them out would plan null and force a
    // replacement no case is about. try_emplace adds the stored value only where the case sets
    // none.
    for (const char* input : {"count", "weight"}) config.try_emplace(input, stored.at(input));
    // The CLI's proposal: the configuration, with the prior state where an
    // optional computed attribute is left out (a set's elements as configured).
    std::map<std::string, Value> proposed = stored;
    // For "another float", ratio becomes 0.4 in the proposal; for "the float defaults left out" it
    // is not in the configuration and keeps the stored 0.3.
    for (const auto& [name, v] : config) {
      if (!v.IsNull() || name == "count" || name == "weight") proposed[name] = v;
    }
    Planned p = Plan(Value::Object(type, stored), Value::Object(type, proposed), Value::Object(type, config),
                     "fx_meter", &meters);
    ASSERT_TRUE(p.errors.empty()) << p.errors[0];
    std::vector<std::string> replaced;  // the top-level attribute of each path
    // A path into the set is cut at its first bracket, leaving "probes". With no bracket or dot
    // the search gives npos and the whole path is kept.
    for (const auto& path : p.requires_replace) replaced.push_back(path.substr(0, path.find_first_of("[.")));
    EXPECT_EQ(replaced, c.replaced);
    // status has no modifier, so it turns unknown as soon as the server sees a change. Here it
    // shows that text and double forms of one float64 count as no change.
    EXPECT_EQ(p.state.Attribute("status").IsUnknown(), !c.replaced.empty())
        << "computed values are opened only for a change";
  }
}

TEST_F(ServerTest, DestroyPlansNull) {
  Value prior = Obj({{"id", S("t-1")}, {"name", S("a")}});
  // A null proposed state is how the CLI asks for a destroy, and the plan has to be null in turn.
  Planned p = Plan(prior, Value::Null(type_), Value::Null(type_));
  EXPECT_TRUE(p.state.IsNull());
}

// has_error is true for any diagnostic, whatever its severity.
struct ApplyResult {
  Value state;
  bool has_error;
};

TEST_F(ServerTest, ApplyDispatchKeepsObjectsTrackedOnErrors) {
  // The two states choose the method: a null prior runs Create, a null planned state runs Delete.
  auto apply = [&](const Value& prior, const Value& planned) {
    tfplugin6::ApplyResourceChange::Request req;
    req.set_type_name("fx_thing");
    EncodeDynamicValue(prior, type_, req.mutable_prior_state());
    EncodeDynamicValue(planned, type_, req.mutable_planned_state());
    // Thing's Create and Delete read no configuration, so the planned value is sent for it.
    EncodeDynamicValue(planned, type_, req.mutable_config());
    tfplugin6::ApplyResourceChange::Response resp;
    EXPECT_TRUE(server_.ApplyResourceChange(nullptr, &req, &resp).ok());
    auto state = DecodeDynamicValue(resp.new_state(), type_);
    return ApplyResult{state.value_or(Value()), resp.diagnostics_size() > 0};
  };
  // id and status are unknown, as a create's plan leaves them; Create fills them in.
  Value planned = Obj({{"id", Value::Unknown(Type::String())}, {"name", S("a")},
                       {"status", Value::Unknown(Type::String())}, {"tier", S("basic")}});
  // A create whose later step fails still returns the object, so it is tainted, not lost.
  behaviour_.fail_after_create = true;
  ApplyResult created = apply(Value::Null(type_), planned);
  EXPECT_TRUE(created.has_error);
  // The id set before the error must come back with it.
  EXPECT_EQ(created.state.Attribute("id"), S("t-1"));

  // A failed delete keeps the prior state.
  Value prior = Obj({{"id", S("t-1")}, {"name", S("a")}});
  // fail_after_create is still on but affects Create alone; the error here is Delete's own.
  ApplyResult deleted = apply(prior, Value::Null(type_));
  EXPECT_TRUE(deleted.has_error);
  // Answering null would make the CLI forget an object that still exists.
  EXPECT_EQ(deleted.state, prior);
}

TEST_F(ServerTest, ReadThatRemovesAnswersNull) {
  tfplugin6::ReadResource::Request req;
  req.set_type_name("fx_thing");
  EncodeDynamicValue(Obj({{"id", S("t-1")}, {"name", S("a")}}), type_, req.mutable_current_state());
  tfplugin6::ReadResource::Response resp;
  ASSERT_TRUE(server_.ReadResource(nullptr, &req, &resp).ok());
  auto state = DecodeDynamicValue(resp.new_state(), type_);
  // Checked apart from the null below, so an answer that cannot be decoded does not pass for a
  // removed object.
  ASSERT_TRUE(state.has_value());
  // A null state tells the CLI that the object is gone, which is not an error.
  EXPECT_TRUE(state->IsNull());
}

// A value configured for a computed-only attribute, at the top or inside a
// nested object, is refused at its path; optional computed ones are not.
TEST_F(ServerTest, ValidationRefusesAConfiguredReadOnlyAttribute) {
  const Type disk = type_.AttributeTypes().at("disks").ElementType();
  struct Case {
    const char* name;
    Value config;
    std::vector<std::string> want_paths;
  } cases[] = {
      {"nothing read-only set", Obj({{"name", S("a")}, {"status", S("up")}}), {}},
      {"the id", Obj({{"name", S("a")}, {"id", S("t-1")}}), {"id"}},
      {"an unknown id", Obj({{"name", S("a")}, {"id", Value::Unknown(Type::String())}}), {"id"}},
      {"a nested serial",
       Obj({{"name", S("a")},
            {"disks", Value::List(disk,
                                  {Value::Object(disk, {{"size", Value::Number(Number::FromInt64(1))},
                                                        {"serial", S("x")}})})}}),
       {"disks[0].serial"}},
  };
  for (const auto& c : cases) {
    std::map<std::string, Value> attrs = c.config.Attributes();
    // The CLI sends every attribute, with a null for each one not set. try_emplace fills those in
    // and leaves the case's own values alone, among them the unknown id, which counts as
    // configured.
    for (const auto& [name, t] : type_.AttributeTypes()) attrs.try_emplace(name, Value::Null(t));
    tfplugin6::ValidateResourceConfig::Request req;
    req.set_type_name("fx_thing");
    EncodeDynamicValue(Obj(attrs), type_, req.mutable_config());
    tfplugin6::ValidateResourceConfig::Response resp;
    ASSERT_TRUE(server_.ValidateResourceConfig(nullptr, &req, &resp).ok()) << c.name;
    std::vector<std::string> paths;
    for (const auto& d : resp.diagnostics()) {
      // No other diagnostic is expected in these cases, so a different summary fails the test.
      EXPECT_EQ(d.summary(), "Invalid Configuration for Read-Only Attribute") << c.name;
      paths.push_back(PathFromProto(d.attribute()).String());
    }
    // Compares the whole list, so a missing refusal fails as well as one too many, and the nested
    // case must name the element, "disks[0].serial".
    EXPECT_EQ(paths, c.want_paths) << c.name;
  }
}

TEST_F(ServerTest, ImportPassthroughSetsOnlyTheIdentifier) {
  tfplugin6::ImportResourceState::Request req;
  req.set_type_name("fx_thing");
  req.set_id("t-9");
  tfplugin6::ImportResourceState::Response resp;
  ASSERT_TRUE(server_.ImportResourceState(nullptr, &req, &resp).ok());
  // ASSERT, because element 0 is read below.
  ASSERT_EQ(resp.imported_resources_size(), 1);
  EXPECT_EQ(resp.imported_resources(0).type_name(), "fx_thing");
  auto state = DecodeDynamicValue(resp.imported_resources(0).state(), type_);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->Attribute("id"), S("t-9"));
  // Import fills in the identifier only; the CLI reads the resource afterwards to get the rest.
  EXPECT_TRUE(state->Attribute("name").IsNull());
}

TEST_F(ServerTest, UpgradeAtTheSameVersionDropsRemovedAndNullsAddedAttributes) {
  tfplugin6::UpgradeResourceState::Request req;
  req.set_type_name("fx_thing");
  req.set_version(0);
  // The stored JSON has an attribute the schema lacks and lacks several that the schema has. Thing
  // implements no upgrade of its own, so the server has to fit the state to the schema.
  req.mutable_raw_state()->set_json(R"({"id":"t-1","name":"a","removed_long_ago":true})");
  tfplugin6::UpgradeResourceState::Response resp;
  ASSERT_TRUE(server_.UpgradeResourceState(nullptr, &req, &resp).ok());
  ASSERT_EQ(resp.diagnostics_size(), 0) << resp.diagnostics(0).detail();
  auto state = DecodeDynamicValue(resp.upgraded_state(), type_);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->Attribute("id"), S("t-1"));
  // An attribute missing from the stored JSON comes back null, not unknown: a stored state holds
  // known values only.
  EXPECT_TRUE(state->Attribute("status").IsNull());
}

TEST_F(ServerTest, StopProviderCancelsRunningCallsButNotLaterOnes) {
  // Set before the thread starts, so the call is certain to see it.
  behaviour_.wait_in_create = true;
  Value planned = Obj({{"id", Value::Unknown(Type::String())}, {"name", S("a")}});
  tfplugin6::ApplyResourceChange::Request req;
  req.set_type_name("fx_thing");
  EncodeDynamicValue(Value::Null(type_), type_, req.mutable_prior_state());
  EncodeDynamicValue(planned, type_, req.mutable_planned_state());
  EncodeDynamicValue(planned, type_, req.mutable_config());
  tfplugin6::ApplyResourceChange::Response resp;
  auto start = std::chrono::steady_clock::now();
  // Create blocks, so the call needs its own thread while this one waits for it and sends the
  // stop.
  std::thread call([&] { server_.ApplyResourceChange(nullptr, &req, &resp); });
  while (!behaviour_.waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  tfplugin6::StopProvider::Request sreq;
  tfplugin6::StopProvider::Response sresp;
  ASSERT_TRUE(server_.StopProvider(nullptr, &sreq, &sresp).ok());
  // The other thread writes resp, so it may be read only after the join.
  call.join();
  EXPECT_TRUE(sresp.error().empty());
  // Far below the 30 second sleep, so a call that slept to its end cannot pass.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(resp.diagnostics_size(), 1);
  // This is the text of the error that ended SleepFor, passed on by Create, and the single
  // diagnostic shows that the server added none.
  EXPECT_EQ(resp.diagnostics(0).detail(), "context canceled");

  // A later call gets a fresh context.
  behaviour_.wait_in_create = false;
  Value config = Obj({{"name", S("a")}});
  // The plan must run without errors on the same server after the stop.
  EXPECT_TRUE(Plan(Value::Null(type_), config, config).errors.empty());
}

}  // namespace
}  // namespace tf::server
