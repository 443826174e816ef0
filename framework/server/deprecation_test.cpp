// The warning a configured deprecated attribute draws from the validation
// of resource, data source and provider configurations, at any depth.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/logger.h"
#include "framework/server/convert.h"
#include "framework/server/provider_server.h"

namespace tf::server {
namespace {

using tftypes::Type;
using tftypes::Value;

// A resource whose old attributes sit at every kind of nesting; a nested
// attribute that is itself deprecated ("network") and holds one more.
schema::Schema RetiredSchema() {
  // Each collection pairs one current attribute with one deprecated one, and every deprecation
  // message is different, so an expected warning identifies the attribute it came from.
  schema::Schema s;
  s.attributes = {
      {"id", schema::StringAttribute({.computed = true})},
      {"name", schema::StringAttribute({.optional = true})},
      {"old_name", schema::StringAttribute({.optional = true, .deprecation_message = "Use name."})},
      {"disks", schema::ListNestedAttribute(
                    {{"size", schema::Int64Attribute({.optional = true})},
                     {"kind", schema::StringAttribute({.optional = true, .deprecation_message = "Use size."})}},
                    {.optional = true})},
      {"mounts", schema::SetNestedAttribute(
                     {{"path", schema::StringAttribute({.required = true})},
                      {"mode", schema::StringAttribute({.optional = true, .deprecation_message = "Use path."})}},
                     {.optional = true})},
      {"labels", schema::MapNestedAttribute(
                     {{"value", schema::StringAttribute({.optional = true})},
                      {"text", schema::StringAttribute({.optional = true, .deprecation_message = "Use value."})}},
                     {.optional = true})},
      {"network", schema::SingleNestedAttribute(
                      {{"vpc", schema::StringAttribute({.optional = true})},
                       {"subnet", schema::StringAttribute({.optional = true, .deprecation_message = "Use vpc."})}},
                      {.optional = true, .deprecation_message = "Networks are resources of their own."})},
  };
  return s;
}

// One required and one deprecated attribute at the top level are enough here; the nested cases are
// covered through the resource.
schema::Schema RetiredLookupSchema() {
  schema::Schema s;
  s.attributes = {
      {"id", schema::StringAttribute({.required = true})},
      {"by_name", schema::StringAttribute({.optional = true, .deprecation_message = "Look up by id."})},
  };
  return s;
}

// Uses a third message of its own, so a warning from the provider's configuration cannot be
// mistaken for one from the data source.
schema::Schema RetiredProviderSchema() {
  schema::Schema s;
  s.attributes = {
      {"endpoint", schema::StringAttribute({.optional = true})},
      {"url", schema::StringAttribute({.optional = true, .deprecation_message = "Use endpoint."})},
  };
  return s;
}

// Supplies RetiredSchema under the name "fx_retired". It has no validators and does nothing in its
// lifecycle methods, so the diagnostics come from the server's own checks.
class RetiredResource final : public resource::Resource {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_retired";
  }
  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = RetiredSchema();
  }
  void Create(const base::Context&, const resource::CreateRequest&, resource::CreateResponse&) override {}
  void Read(const base::Context&, const resource::ReadRequest&, resource::ReadResponse&) override {}
  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse&) override {}
  void Delete(const base::Context&, const resource::DeleteRequest&, resource::DeleteResponse&) override {}
};

// Registers the same name as the resource, "fx_retired", which is no clash because resources and
// data sources are separate lists.
class RetiredLookup final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_retired";
  }
  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema = RetiredLookupSchema();
  }
  void Read(const base::Context&, const datasource::ReadRequest&, datasource::ReadResponse&) override {}
};

// Ties the three schemas together: its own for the provider configuration, and one resource and
// one data source constructor for the other two.
class RetiredProvider final : public provider::Provider {
 public:
  void Metadata(const base::Context&, const provider::MetadataRequest&, provider::MetadataResponse& resp) override {
    resp.type_name = "fx";
  }
  void Schema(const base::Context&, const provider::SchemaRequest&, provider::SchemaResponse& resp) override {
    resp.schema = RetiredProviderSchema();
  }
  void Configure(const base::Context&, const provider::ConfigureRequest&, provider::ConfigureResponse&) override {}
  std::vector<resource::Constructor> Resources(const base::Context&) override {
    return {[] { return std::make_unique<RetiredResource>(); }};
  }
  std::vector<datasource::Constructor> DataSources(const base::Context&) override {
    return {[] { return std::make_unique<RetiredLookup>(); }};
  }
};

// `attrs` as an object of `s`, every attribute left out null.
Value ConfigOf(const schema::Schema& s, std::map<std::string, Value> attrs) {
  // try_emplace leaves the attributes given by the caller alone and fills in the rest. For
  // RetiredLookupSchema with just "id" given, "by_name" is added as a null string, so the object
  // has every attribute its type names.
  for (const auto& [name, a] : s.attributes) attrs.try_emplace(name, Value::Null(a.GetType()));
  return Value::Object(s.GetType(), std::move(attrs));
}

// Each diagnostic as "<severity> <path>: <summary>: <detail>".
std::vector<std::string> Described(const google::protobuf::RepeatedPtrField<tfplugin6::Diagnostic>& diags) {
  std::vector<std::string> out;
  for (const auto& d : diags) {
    const char* severity = d.severity() == tfplugin6::Diagnostic::WARNING ? "warning" : "error";
    // The path is read back from the wire message, so the tests see what a client would see,
    // including paths cut short at a set. PathFromProto is the same conversion the server's side
    // uses in reverse.
    out.push_back(std::string(severity) + " " + PathFromProto(d.attribute()).String() + ": " + d.summary() + ": " +
                  d.detail());
  }
  return out;
}

// Holds one server for the whole of a test, so all cases of a table run against the same instance.
// Nothing in a case depends on an earlier one, as each sends a complete configuration.
class DeprecationTest : public ::testing::Test {
 protected:
  DeprecationTest()
      : logger_(log::Level::kOff, [](std::string_view) {}),
        server_([] { return std::make_unique<RetiredProvider>(); }, &logger_) {}

  // Runs one configuration through the real request path, encoding included, and returns the
  // diagnostics as text. The configuration should come from ConfigOf, because it is encoded with
  // its own type and the server reads it with the schema's.
  std::vector<std::string> ValidateResource(const Value& config) {
    tfplugin6::ValidateResourceConfig::Request req;
    req.set_type_name("fx_retired");
    req.mutable_client_capabilities()->set_write_only_attributes_allowed(true);
    EncodeDynamicValue(config, config.type(), req.mutable_config());
    tfplugin6::ValidateResourceConfig::Response resp;
    EXPECT_TRUE(server_.ValidateResourceConfig(nullptr, &req, &resp).ok());
    return Described(resp.diagnostics());
  }

  // Must stay above server_: members are built in declaration order and the server is given this
  // logger's address.
  log::Logger logger_;
  ProviderServer server_;
};

// A table of configurations against the exact list of diagnostics, order included. The rule behind
// it is that any value other than null counts as configured.
TEST_F(DeprecationTest, AResourceWarnsAtEachConfiguredDeprecatedAttribute) {
  const schema::Schema s = RetiredSchema();
  // Element types are taken from the schema instead of being written out, so the values built
  // below keep matching it when RetiredSchema changes.
  const Type disk = s.GetType().AttributeType("disks")->ElementType();
  const Type mount = s.GetType().AttributeType("mounts")->ElementType();
  const Type label = s.GetType().AttributeType("labels")->ElementType();
  const Type network = *s.GetType().AttributeType("network");
  // Null stands for an attribute left out, while unknown stands for one that is set to something
  // not yet computed. The cases below rely on the two being treated differently.
  const Value no_text = Value::Null(Type::String());
  const Value unknown_text = Value::Unknown(Type::String());
  auto str = [](const char* text) { return Value::String(text); };
  // Leaves "size" null, so "kind" is the one member that varies between disks.
  auto disk_of = [&](Value kind) { return Value::Object(disk, {{"size", Value::Null(Type::Number())}, {"kind", kind}}); };
  // `config` lists just the attributes a case sets, with ConfigOf adding the nulls; `want` is the
  // complete expected output, so an extra warning fails the case as well.
  struct Case {
    const char* what;
    std::map<std::string, Value> config;
    std::vector<std::string> want;
  };
  // In the list case "kind" is "ssd", null and unknown at indexes 0, 1 and 2, giving warnings at 0
  // and 2. An unknown list has no elements to visit and yields none. The unknown "network" is
  // warned about itself, but its "subnet" is not, since there is no object to look into. In the
  // last case the error for "id" comes before the warning for "old_name", and one does not
  // suppress the other.
  const std::vector<Case> cases = {
      {"nothing deprecated set", {{"name", str("a")}}, {}},
      {"an empty text is set", {{"old_name", str("")}}, {"warning old_name: Attribute Deprecated: Use name."}},
      {"an unknown value is set", {{"old_name", unknown_text}}, {"warning old_name: Attribute Deprecated: Use name."}},
      {"list elements, each at its index",
       {{"disks", Value::List(disk, {disk_of(str("ssd")), disk_of(no_text), disk_of(unknown_text)})}},
       {"warning disks[0].kind: Attribute Deprecated: Use size.",
        "warning disks[2].kind: Attribute Deprecated: Use size."}},
      {"an unknown list is not looked into", {{"disks", Value::Unknown(s.GetType().AttributeTypes().at("disks"))}}, {}},
      {"map elements, each at its key",
       {{"labels", Value::Map(label, {{"a", Value::Object(label, {{"value", no_text}, {"text", str("x")}})},
                                      {"b", Value::Object(label, {{"value", str("y")}, {"text", no_text}})}})}},
       {"warning labels[\"a\"].text: Attribute Deprecated: Use value."}},
      // Set elements cannot be addressed on the wire: the path stops at the set.
      {"a set element",
       {{"mounts", Value::Set(mount, {Value::Object(mount, {{"path", str("/a")}, {"mode", str("ro")}}),
                                      Value::Object(mount, {{"path", str("/b")}, {"mode", no_text}})})}},
       {"warning mounts: Attribute Deprecated: Use path."}},
      {"a deprecated nested attribute and its deprecated member",
       {{"network", Value::Object(network, {{"vpc", no_text}, {"subnet", str("s-1")}})}},
       {"warning network: Attribute Deprecated: Networks are resources of their own.",
        "warning network.subnet: Attribute Deprecated: Use vpc."}},
      {"an unknown deprecated nested attribute", {{"network", Value::Unknown(network)}},
       {"warning network: Attribute Deprecated: Networks are resources of their own."}},
      {"beside a refused read-only value",
       {{"id", str("x")}, {"old_name", str("a")}},
       {"error id: Invalid Configuration for Read-Only Attribute: Cannot set value for this attribute as the "
        "provider has marked it as read-only. Remove the configuration line setting the value.\n\nRefer to the "
        "provider documentation or contact the provider developers for additional information about configurable "
        "and read-only attributes that are supported.",
        "warning old_name: Attribute Deprecated: Use name."}},
  };
  // Expectations do not stop the loop, so one run shows every failing case, named by its `what`
  // text.
  for (const auto& c : cases) {
    EXPECT_EQ(ValidateResource(ConfigOf(s, c.config)), c.want) << c.what;
  }
}

// Shows that the same warning is drawn for the two other kinds of configuration, and that leaving
// the deprecated attribute null draws nothing.
TEST_F(DeprecationTest, DataSourceAndProviderConfigurationsWarnToo) {
  for (bool set : {true, false}) {
    // Adds the current round to any failure message, as both rounds share the same lines.
    SCOPED_TRACE(set ? "set" : "not set");
    const schema::Schema lookup = RetiredLookupSchema();
    tfplugin6::ValidateDataResourceConfig::Request dreq;
    // Finds the data source, not the resource of the same name, because the request is of the data
    // source kind.
    dreq.set_type_name("fx_retired");
    EncodeDynamicValue(
        ConfigOf(lookup, {{"id", Value::String("a")}, {"by_name", set ? Value::String("n") : Value::Null(Type::String())}}),
        lookup.GetType(), dreq.mutable_config());
    tfplugin6::ValidateDataResourceConfig::Response dresp;
    // Stops at a failed call, since the diagnostics of an unfilled response would look like a
    // clean result in the "not set" round.
    ASSERT_TRUE(server_.ValidateDataResourceConfig(nullptr, &dreq, &dresp).ok());
    EXPECT_EQ(Described(dresp.diagnostics()),
              set ? std::vector<std::string>{"warning by_name: Attribute Deprecated: Look up by id."}
                  : std::vector<std::string>{});

    const schema::Schema provider = RetiredProviderSchema();
    tfplugin6::ValidateProviderConfig::Request preq;
    // The set round uses an unknown URL where the data source used a known string, so both forms
    // of a configured value are covered.
    EncodeDynamicValue(ConfigOf(provider, {{"url", set ? Value::Unknown(Type::String()) : Value::Null(Type::String())}}),
                       provider.GetType(), preq.mutable_config());
    tfplugin6::ValidateProviderConfig::Response presp;
    ASSERT_TRUE(server_.ValidateProviderConfig(nullptr, &preq, &presp).ok());
    EXPECT_EQ(Described(presp.diagnostics()),
              set ? std::vector<std::string>{"warning url: Attribute Deprecated: Use endpoint."}
                  : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tf::server
