// What the provider server learns of its types, and when: a call about one
// type builds that type's schema alone; the schema and metadata answers
// build them all and report every problem a schema or a type name has.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/logger.h"
#include "framework/server/provider_server.h"

namespace tf::server {
namespace {

// One registered type: the name it gives and its schema, which may be
// invalid; counts how often its schema is built.
struct TypeSpec {
  // Joined to the provider's type name with an underscore: suffix "a" under provider "fx"
  // registers as "fx_a".
  std::string suffix;
  // Switches on `computed` beside `required` for "name" in SchemaOf, the pair that validation
  // refuses.
  bool invalid_schema = false;
  // Counted here rather than in the resource or data source object, because the server makes those
  // objects itself through constructors and a test has no hold on them.
  int schema_calls = 0;
};

// Builds a fresh schema per call, so the builds can be counted one by one. With invalid_schema
// set, "name" is both required and computed; otherwise it is just required, and that difference
// also tells two registrations of one name apart.
schema::Schema SchemaOf(const TypeSpec& spec) {
  schema::Schema s;
  s.attributes.emplace("id", schema::StringAttribute({.computed = true}));
  // Required together with computed: refused by Schema::Validate.
  s.attributes.emplace("name", schema::StringAttribute({.required = true, .computed = spec.invalid_schema}));
  return s;
}

// A resource reduced to its name and schema, both read from the spec it points to. The lifecycle
// methods are empty because these tests stop at validation, schema and metadata calls.
class CatalogueThing final : public resource::Resource {
 public:
  explicit CatalogueThing(TypeSpec* spec) : spec_(spec) {}
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_" + spec_->suffix;
  }
  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    // Goes through the pointer, so builds by separate instances of the same type add up in one
    // counter.
    ++spec_->schema_calls;
    resp.schema = SchemaOf(*spec_);
  }
  void Create(const base::Context&, const resource::CreateRequest&, resource::CreateResponse&) override {}
  void Read(const base::Context&, const resource::ReadRequest&, resource::ReadResponse&) override {}
  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse&) override {}
  void Delete(const base::Context&, const resource::DeleteRequest&, resource::DeleteResponse&) override {}

 private:
  // Not owned. It points at an element of the fixture's vector, so that vector must not be
  // reassigned or grown once constructors have been handed out.
  TypeSpec* spec_;
};

// The data source counterpart of CatalogueThing, with the same naming and counting, so that one
// SchemaCalls() can compare both kinds.
class Lookup final : public datasource::DataSource {
 public:
  explicit Lookup(TypeSpec* spec) : spec_(spec) {}
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_" + spec_->suffix;
  }
  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    ++spec_->schema_calls;
    resp.schema = SchemaOf(*spec_);
  }
  void Read(const base::Context&, const datasource::ReadRequest&, datasource::ReadResponse&) override {}

 private:
  TypeSpec* spec_;
};

// A provider whose lists of types come from the two vectors it is given, in vector order. That
// order is the registration order which decides who serves a repeated name.
class Registry final : public provider::Provider {
 public:
  Registry(std::vector<TypeSpec>* resources, std::vector<TypeSpec>* data_sources)
      : resources_(resources), data_sources_(data_sources) {}
  void Metadata(const base::Context&, const provider::MetadataRequest&, provider::MetadataResponse& resp) override {
    resp.type_name = "fx";
  }
  void Schema(const base::Context&, const provider::SchemaRequest&, provider::SchemaResponse&) override {}
  void Configure(const base::Context&, const provider::ConfigureRequest&, provider::ConfigureResponse&) override {}
  std::vector<resource::Constructor> Resources(const base::Context&) override {
    std::vector<resource::Constructor> out;
    // The capture takes the address of the vector element itself, not of a copy, so schema_calls
    // is raised where the fixture reads it.
    for (auto& spec : *resources_) out.push_back([s = &spec] { return std::make_unique<CatalogueThing>(s); });
    return out;
  }
  std::vector<datasource::Constructor> DataSources(const base::Context&) override {
    std::vector<datasource::Constructor> out;
    for (auto& spec : *data_sources_) out.push_back([s = &spec] { return std::make_unique<Lookup>(s); });
    return out;
  }

 private:
  std::vector<TypeSpec>* resources_;
  std::vector<TypeSpec>* data_sources_;
};

class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() : logger_(log::Level::kOff, [](std::string_view) {}) {}

  // Creates the server at the first call and reuses it after that. A test can therefore replace
  // the type lists first, and later calls in the same test see what the server has kept from
  // earlier ones.
  ProviderServer& Server() {
    if (!server_) {
      server_ = std::make_unique<ProviderServer>(
          [this] { return std::make_unique<Registry>(&resources_, &data_sources_); }, &logger_);
    }
    return *server_;
  }
  // The counts run over resources first, then data sources, each in registration order: by default
  // fx_a, fx_b, then fx_a, fx_c.
  std::vector<int> SchemaCalls() const {
    std::vector<int> calls;
    for (const auto* list : {&resources_, &data_sources_}) {
      for (const auto& spec : *list) calls.push_back(spec.schema_calls);
    }
    return calls;
  }
  // Flattens each diagnostic to "summary: detail" so that a whole answer compares with a plain
  // list of strings, order included.
  template <class Response>
  static std::vector<std::string> Summaries(const Response& resp) {
    std::vector<std::string> out;
    for (const auto& d : resp.diagnostics()) out.push_back(d.summary() + ": " + d.detail());
    return out;
  }
  // Sends a type name and no configuration. The status must be OK even for an unknown type, since
  // such problems travel as diagnostics in the response.
  std::vector<std::string> ValidateResource(const std::string& type_name) {
    tfplugin6::ValidateResourceConfig::Request req;
    req.set_type_name(type_name);
    tfplugin6::ValidateResourceConfig::Response resp;
    EXPECT_TRUE(Server().ValidateResourceConfig(nullptr, &req, &resp).ok());
    return Summaries(resp);
  }
  std::vector<std::string> ValidateDataSource(const std::string& type_name) {
    tfplugin6::ValidateDataResourceConfig::Request req;
    req.set_type_name(type_name);
    tfplugin6::ValidateDataResourceConfig::Response resp;
    EXPECT_TRUE(Server().ValidateDataResourceConfig(nullptr, &req, &resp).ok());
    return Summaries(resp);
  }
  tfplugin6::GetProviderSchema::Response Schema() {
    tfplugin6::GetProviderSchema::Request req;
    tfplugin6::GetProviderSchema::Response resp;
    EXPECT_TRUE(Server().GetProviderSchema(nullptr, &req, &resp).ok());
    return resp;
  }
  tfplugin6::GetMetadataRpc::Response Metadata() {
    tfplugin6::GetMetadataRpc::Request req;
    tfplugin6::GetMetadataRpc::Response resp;
    EXPECT_TRUE(Server().GetMetadata(nullptr, &req, &resp).ok());
    return resp;
  }

  log::Logger logger_;
  std::vector<TypeSpec> resources_{{.suffix = "a"}, {.suffix = "b"}};
  std::vector<TypeSpec> data_sources_{{.suffix = "a"}, {.suffix = "c"}};
  // Declared last, so it is destroyed first, while the logger and the specs it reaches by pointer
  // still exist.
  std::unique_ptr<ProviderServer> server_;
};

TEST_F(CatalogueTest, ACallAboutOneTypeBuildsThatSchemaAloneAndKeepsIt) {
  EXPECT_TRUE(ValidateResource("fx_b").empty());
  EXPECT_TRUE(ValidateResource("fx_b").empty());
  // Two calls about fx_b leave one build, at the second position; the data source counts are
  // untouched.
  EXPECT_EQ(SchemaCalls(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_TRUE(ValidateDataSource("fx_a").empty());
  EXPECT_EQ(SchemaCalls(), (std::vector<int>{0, 1, 1, 0}));
  // The answers that need every schema build each one once more at most.
  EXPECT_EQ(Schema().resource_schemas_size(), 2);
  // Asked after Schema() on the same server, so the counts below also show that a second whole
  // answer builds nothing again.
  EXPECT_EQ(Metadata().resources_size(), 2);
  EXPECT_EQ(SchemaCalls(), (std::vector<int>{1, 1, 1, 1}));
}

// The names are chosen to cross over: fx_c exists as a data source only and fx_b as a resource
// only, so a lookup in the wrong list would find them.
TEST_F(CatalogueTest, AnUnknownTypeIsReportedAndBuildsNoSchema) {
  EXPECT_EQ(ValidateResource("fx_c"),
            std::vector<std::string>{"Resource Type Not Found: No resource type named \"fx_c\" was found in the "
                                     "provider."});
  EXPECT_EQ(ValidateDataSource("fx_b"),
            std::vector<std::string>{"Data Source Type Not Found: No data source type named \"fx_b\" was found in "
                                     "the provider."});
  EXPECT_EQ(SchemaCalls(), (std::vector<int>{0, 0, 0, 0}));
}

// A repeated name serves the first registration; an invalid schema still
// serves its type. Both are reported, in registration order, by the answers
// that cover every type, and not by a call about one type.
TEST_F(CatalogueTest, RepeatedNamesAndInvalidSchemasAreReportedByTheWholeAnswers) {
  // Must come before the first Server() call, because the constructors keep addresses of these
  // elements.
  resources_ = {{.suffix = "a"}, {.suffix = "b", .invalid_schema = true}, {.suffix = "a", .invalid_schema = true}};
  data_sources_ = {{.suffix = "c"}, {.suffix = "c"}};
  // Follows the registrations: the first fx_a is fine, fx_b has a bad schema, and the third entry
  // is reported twice, for its schema and then for its name. Losing the name does not spare it the
  // schema check.
  const std::vector<std::string> want = {
      "Invalid Resource Schema: fx_b: schema attribute name: a required attribute cannot be optional or computed",
      "Invalid Resource Schema: fx_a: schema attribute name: a required attribute cannot be optional or computed",
      "Duplicate Resource Type Defined: The fx_a resource type name was returned for multiple resources.",
      "Duplicate Data Source Type Defined: The fx_c data source type name was returned for multiple data sources.",
  };
  EXPECT_TRUE(ValidateResource("fx_a").empty()) << "the first fx_a serves";
  EXPECT_TRUE(ValidateResource("fx_b").empty()) << "a call about one type reports nothing of its schema";

  auto meta = Metadata();
  EXPECT_EQ(Summaries(meta), want);
  std::vector<std::string> names;
  for (const auto& r : meta.resources()) names.push_back(r.type_name());
  for (const auto& d : meta.data_sources()) names.push_back(d.type_name());
  EXPECT_EQ(names, (std::vector<std::string>{"fx_a", "fx_b", "fx_c"}));

  auto schema = Schema();
  EXPECT_EQ(Summaries(schema), want);
  // Asserted rather than expected, since the lookup of "fx_a" below needs the entry to be there.
  ASSERT_EQ(schema.resource_schemas_size(), 2);
  ASSERT_EQ(schema.data_source_schemas_size(), 1);
  // fx_a is the first registration's: "name" is required and not computed.
  for (const auto& a : schema.resource_schemas().at("fx_a").block().attributes()) {
    if (a.name() == "name") {
      EXPECT_FALSE(a.computed());
    }
  }
}

}  // namespace
}  // namespace tf::server
