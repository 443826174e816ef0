// The data-source frame: the type name, schema, Configure and Read a shape
// asks for.
#include "internal/datasources/common/datasource_frame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "base/error.h"
#include "framework/types/primitive.h"
#include "internal/velmoraclient/client.h"
#include "internal/velmoraclient/headers.h"

namespace common {
namespace {

namespace datasource = tf::datasource;
using tf::tftypes::Value;
using tf::types::StringValue;

struct thing {
  std::string note;
};

// A typed answer as the generated client makes them.
struct thingAnswer {
  // Defaults to 200 so that a found answer needs JSON200 alone. The frame decides by JSON200
  // whether there is a record and uses the status for the error text.
  int status = 200;
  std::string Body;
  std::optional<thing> JSON200;
  int StatusCode() const { return status; }
};

struct thingModel {
  StringValue Name;
  StringValue Note;

  // Ties each attribute name to its member for reading the configuration and writing the state;
  // the names must match the keys of the shapes' Attributes().
  static constexpr auto kFields =
      std::tuple{tf::types::Field{"name", &thingModel::Name}, tf::types::Field{"note", &thingModel::Note}};
};

// Answers by the configured name: "missing" is a 404 without the record,
// "broken" a failed call; any other name is found.
struct thingShape {
  using Model = thingModel;
  static constexpr const char* kTypeSuffix = "_thing";
  static constexpr const char* kMarkdownDescription = "Looks up a thing.";
  static tf::schema::Attributes Attributes() {
    return {{"name", tf::schema::StringAttribute({.required = true, .markdown_description = "The name."})},
            {"note", tf::schema::StringAttribute({.computed = true, .markdown_description = "What the platform notes."})}};
  }
  // Having this constant makes the frame read through Get and Convert or Sync; its text is the
  // summary of both kinds of read error.
  static constexpr const char* kRead = "Read thing";
  static base::Result<thingAnswer> Get(const clientAPI&, const base::Context&, const Model& config) {
    const std::string name = config.Name.ValueString();
    // Takes the frame's first error branch, where the call itself failed and there is no answer to
    // look into.
    if (name == "broken") return std::unexpected(base::Error("connection reset"));
    // The call succeeds but JSON200 stays empty, so the frame builds its error from the status and
    // body.
    if (name == "missing") return thingAnswer{.status = 404, .Body = "no such thing"};
    return thingAnswer{.JSON200 = thing{.note = "note of " + name}};
  }
  // The record holds no name, so it is carried over from the configuration; otherwise the state
  // would lose the user's input.
  static Model Convert(const thing& t, const Model& config, tf::diag::Diagnostics&) {
    return {.Name = config.Name, .Note = StringValue::Known(t.note)};
  }
};

// The record synced into an empty model, as a generated state copy does.
struct syncedShape {
  using Model = thingModel;
  static constexpr const char* kTypeSuffix = "_synced";
  static constexpr auto Attributes = thingShape::Attributes;
  static constexpr const char* kRead = "Read thing";
  static constexpr auto Get = thingShape::Get;
  // Leaves Name alone on purpose, so the tests can tell from it which model the frame handed in:
  // an empty one or a copy of the configuration.
  static void Sync(Model& m, const thing& t, tf::diag::Diagnostics&) { m.Note = StringValue::Known(t.note); }
};

// Differs from its base by the flag alone, so a different result for the name can come only from
// the model Sync starts with.
struct ontoConfigShape : syncedShape {
  static constexpr bool kSyncsOntoConfig = true;
};

// The frame tests that the flag exists and then asserts at compile time that it is true, so
// setting it to false does not build.
struct forgetfulShape : thingShape {
  static constexpr bool kForgetsClientWithoutData = true;
};

// A read of its own, given the configuration and the client.
struct ownReadShape {
  using Model = thingModel;
  static constexpr const char* kTypeSuffix = "_own";
  static constexpr const char* kDescription = "Reads on its own.";
  // Takes no context, which exercises the frame's second way to get a schema; the descriptions are
  // left for the frame to fill from kDescription.
  static tf::schema::Schema Schema() {
    tf::schema::Schema s;
    s.attributes = thingShape::Attributes();
    return s;
  }
  // With no kRead in the shape, the frame calls this instead. The model is the frame's local copy
  // of the configuration, so it can be completed in place and stored as the state.
  static void Read(const clientAPI& client, const base::Context&, Model& config, datasource::ReadResponse& resp) {
    config.Note = StringValue::Known("read " + config.Name.ValueString() + " in " + client.DefaultProject());
    resp.diagnostics.Append(resp.state.Set(config));
  }
};

// Holds one real client and the schema that the helpers share. A test normally calls Configure and
// then Read; leaving out Configure leaves the frame without a client.
class DataSourceFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Never called: the shapes answer on their own.
    auto built =
        velmoraclient::NewWithOptions("http://127.0.0.1:9", "tok", "0.0.1", velmoraclient::DefaultClientOptions());
    // Must come before the dereference below, since a failed build has no client to move out.
    ASSERT_TRUE(built) << built.error().Text();
    client_ = std::make_shared<velmoraclient::Client>(std::move(*built));
    // A recognisable value, so that the own-read test can show the configured client reached the
    // shape.
    client_->DefaultProject = "p-default";
  }

  // Reads `ds` with `name` configured.
  datasource::ReadResponse Read(datasource::DataSource& ds, const std::string& name) {
    // Filled first because the attribute types below come from it. It is a fixture member because
    // the returned state is built on its address, which a local would leave dangling.
    ds.Schema(ctx_, {}, schema_);
    std::map<std::string, Value> attrs;
    // An object value needs an entry for each attribute of its type, so all start as null and the
    // name is then set over its null.
    for (const auto& [attribute, a] : schema_.schema.attributes) attrs.emplace(attribute, Value::Null(a.GetType()));
    attrs["name"] = Value::String(name);
    const auto config = Value::Object(schema_.schema.GetType(), attrs);
    // The state starts out equal to the configuration, with the name set and the note null, so a
    // changed value shows that the read wrote it.
    datasource::ReadResponse resp{.state = tf::tfsdk::State(&schema_.schema, config)};
    ds.Read(ctx_, {.config = tf::tfsdk::Config(&schema_.schema, config)}, resp);
    return resp;
  }

  // Without a client the request carries no provider data, which must not be an error in itself;
  // the missing client is reported by Read.
  void Configure(datasource::DataSource& ds, bool with_client) {
    datasource::ConfigureResponse configured;
    ds.Configure(ctx_,
                 with_client ? datasource::ConfigureRequest{.provider_data = client_} : datasource::ConfigureRequest{},
                 configured);
    EXPECT_FALSE(configured.diagnostics.HasError());
  }

  const base::Context ctx_ = base::Context::Background();
  std::shared_ptr<velmoraclient::Client> client_;
  datasource::SchemaResponse schema_;
};

TEST_F(DataSourceFrame, NamesAndDescribesTheDataSource) {
  dataSourceFrame<thingShape> lookup;
  datasource::MetadataResponse meta;
  lookup.Metadata(ctx_, {.provider_type_name = "velmora"}, meta);
  EXPECT_EQ(meta.type_name, "velmora_thing");
  lookup.Schema(ctx_, {}, schema_);
  EXPECT_EQ(schema_.schema.markdown_description, "Looks up a thing.");
  EXPECT_TRUE(schema_.schema.attributes.at("name").IsRequired());
  EXPECT_TRUE(schema_.schema.attributes.at("note").IsComputed());

  // One description given by the shape has to end up in both the plain and the markdown field.
  dataSourceFrame<ownReadShape> own;
  own.Schema(ctx_, {}, schema_);
  EXPECT_EQ(schema_.schema.description, "Reads on its own.");
  EXPECT_EQ(schema_.schema.markdown_description, "Reads on its own.");
}

TEST_F(DataSourceFrame, ReadsTheRecordOrAddsTheReadsSummary) {
  struct Case {
    std::string name;
    std::optional<std::string> note;  // nullopt: an error
    std::string detail;
  };
  // One row for each outcome of Get: a record, an answer without one, and a failed call. The
  // second expects the same text that the client's HTTP error helper makes of 404 and the body.
  const Case cases[] = {
      {"one", "note of one", ""},
      {"missing", std::nullopt, velmoraclient::HTTPErrorFromBody(404, "no such thing").Text()},
      {"broken", std::nullopt, "connection reset"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // A new frame for each case, so no client carries over from the one before.
    dataSourceFrame<thingShape> ds;
    Configure(ds, true);
    const auto resp = Read(ds, tc.name);
    if (tc.note) {
      ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
      EXPECT_EQ(resp.state.Raw().Attribute("note"), Value::String(*tc.note));
      EXPECT_EQ(resp.state.Raw().Attribute("name"), Value::String(tc.name));
      continue;
    }
    // Stops the test here if there is no error, since the next lines index the first diagnostic.
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Read thing");
    EXPECT_EQ(resp.diagnostics[0].detail, tc.detail);
  }
}

TEST_F(DataSourceFrame, ReadsTheRecordThroughTheShapesSyncIntoAnEmptyModel) {
  dataSourceFrame<syncedShape> ds;
  Configure(ds, true);
  const auto resp = Read(ds, "one");
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(resp.state.Raw().Attribute("note"), Value::String("note of one"));
  // The state held "one" as the name before the read, so null here proves that the whole model was
  // written, starting from an empty one.
  EXPECT_TRUE(resp.state.Raw().Attribute("name").IsNull()) << "what the record does not hold is not configured";
}

TEST_F(DataSourceFrame, ASyncOntoTheConfigurationKeepsWhatTheRecordDoesNotHold) {
  dataSourceFrame<ontoConfigShape> ds;
  Configure(ds, true);
  const auto resp = Read(ds, "one");
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(resp.state.Raw().Attribute("note"), Value::String("note of one"));
  // Sync never sets the name, so it can only have come through the copy of the configuration.
  EXPECT_EQ(resp.state.Raw().Attribute("name"), Value::String("one"));
}

TEST_F(DataSourceFrame, OwnReadGetsTheConfigurationAndTheClient) {
  dataSourceFrame<ownReadShape> ds;
  Configure(ds, true);
  const auto resp = Read(ds, "one");
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(resp.state.Raw().Attribute("note"), Value::String("read one in p-default"));
}

TEST_F(DataSourceFrame, ReadWithoutAClientIsAnError) {
  dataSourceFrame<thingShape> lookup;
  dataSourceFrame<ownReadShape> own;
  // Neither frame is configured, so both stop at the client check that comes before the choice of
  // read; the shape's own code is not reached.
  for (datasource::DataSource* ds :
       {static_cast<datasource::DataSource*>(&lookup), static_cast<datasource::DataSource*>(&own)}) {
    const auto resp = Read(*ds, "one");
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, "Internal");
  }
}

TEST_F(DataSourceFrame, AConfigureWithoutDataDropsTheClientOnlyWhenTheShapeSaysSo) {
  dataSourceFrame<thingShape> keeps;
  dataSourceFrame<forgetfulShape> forgets;
  for (datasource::DataSource* ds :
       {static_cast<datasource::DataSource*>(&keeps), static_cast<datasource::DataSource*>(&forgets)}) {
    // The client is set first and then a request without data follows, so the outcome depends on
    // whether the second call clears the pointer. The plain shape still reads; the other reports
    // the missing client.
    Configure(*ds, true);
    Configure(*ds, false);
  }
  EXPECT_FALSE(Read(keeps, "one").diagnostics.HasError());
  const auto resp = Read(forgets, "one");
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Internal");
}

}  // namespace
}  // namespace common
