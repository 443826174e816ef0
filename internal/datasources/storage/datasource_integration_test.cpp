// The storage data sources against the fake platform over loopback HTTP:
// what a found record becomes, and what a missing one gives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "codegen/generated/data_source_compute_snapshot_datasource.h"
#include "codegen/generated/data_source_compute_volume_datasource.h"
#include "codegen/generated/data_source_storage_class_datasource.h"
#include "internal/velmoraclient/client.h"
#include "tests/fakeapi/fake_platform.h"

namespace storage {
namespace {

namespace datasource = tf::datasource;
using fakeapi::Json;
using tf::tftypes::Value;

// Gives each test its own fake server and a client pointed at it. The client is declared after the
// server and so is released first. The schema is a member because the State returned by Read is
// built with a pointer to it and must not outlive it.
class StorageDataSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is started before its base URL is read for the client. A fatal failure in SetUp
    // makes GoogleTest skip the test body.
    ASSERT_TRUE(fake_.Start());
    auto built = velmoraclient::NewWithOptions(fake_.BaseURL(), "tok", "0.0.1", velmoraclient::DefaultClientOptions());
    ASSERT_TRUE(built) << built.error().Text();
    client_ = std::make_shared<velmoraclient::Client>(std::move(*built));
    // The tests configure p-1 and store their records under it, so a lookup that fell back to this
    // default would ask for a different path.
    client_->DefaultProject = "p-default";  // never used by these lookups
  }

  // Reads `ds` with the given inputs, every other attribute null.
  datasource::ReadResponse Read(datasource::DataSource& ds, const std::map<std::string, std::string>& inputs) {
    // Runs the calls in the framework's order: schema, configure, read. Checks in this helper are
    // EXPECT because the fatal ASSERT macros need a function that returns void.
    const base::Context ctx = base::Context::Background();
    ds.Schema(ctx, {}, schema_);
    EXPECT_TRUE(schema_.schema.Validate());
    datasource::ConfigureResponse configured;
    ds.Configure(ctx, {.provider_data = client_}, configured);
    EXPECT_FALSE(configured.diagnostics.HasError());
    std::map<std::string, Value> attrs;
    // The loop goes over the schema, so the object has every attribute, with a typed null where no
    // input was given. An input whose name is not in the schema would be dropped silently, so a
    // misspelt key shows up only as a null.
    for (const auto& [name, a] : schema_.schema.attributes) {
      auto it = inputs.find(name);
      attrs.emplace(name, it == inputs.end() ? Value::Null(a.GetType()) : Value::String(it->second));
    }
    const auto config = Value::Object(schema_.schema.GetType(), attrs);
    // The state starts as the configuration, and the data source then writes its result into the
    // same response.
    datasource::ReadResponse resp{.state = tf::tfsdk::State(&schema_.schema, config)};
    ds.Read(ctx, {.config = tf::tfsdk::Config(&schema_.schema, config)}, resp);
    return resp;
  }

  fakeapi::FakePlatform fake_;
  std::shared_ptr<velmoraclient::Client> client_;
  datasource::SchemaResponse schema_;
};

TEST_F(StorageDataSources, RecordsBecomeStateWithTheirOwnTimesAndNulls) {
  // The record leaves out the attachment fields and the description, which must come out as null.
  // The creation time carries both a fraction and an offset.
  fake_.Put("/v1/projects/p-1/compute/volumes/vol-1",
            {{"availabilityZone", "z"}, {"createdAt", "2026-03-01T10:00:00.123456+02:00"}, {"createdBy", "user:a"},
             {"displayName", "Data"}, {"id", "vol-1"}, {"name", "data"}, {"projectId", "p-1"}, {"region", "r"},
             {"sizeBytes", 1LL << 30}, {"state", "available"}, {"storageClass", "standard"},
             {"updatedAt", "2026-03-01T08:00:00Z"}, {"tags", {{"team", "db"}}}});
  auto volume = data_source_compute_volume::NewDataSource();
  auto got = Read(*volume, {{"id", "vol-1"}, {"project_id", "p-1"}});
  ASSERT_FALSE(got.diagnostics.HasError()) << got.diagnostics[0].detail;
  const Value& v = got.state.Raw();
  // The fraction is cut but the offset stays: 10:00:00.123456+02:00 becomes 10:00:00+02:00 and is
  // not converted to 08:00:00Z.
  EXPECT_EQ(v.Attribute("created_at"), Value::String("2026-03-01T10:00:00+02:00"));
  EXPECT_EQ(v.Attribute("updated_at"), Value::String("2026-03-01T08:00:00Z"));
  EXPECT_TRUE(v.Attribute("attached_to").IsNull());
  EXPECT_TRUE(v.Attribute("attachment_mode").IsNull());
  EXPECT_TRUE(v.Attribute("description").IsNull());
  EXPECT_EQ(v.Attribute("tags").MapElements().at("team"), Value::String("db"));
  EXPECT_EQ(v.Attribute("created_by"), Value::String("user:a"));

  // This record has no tags and no actual size, and both must be null in the state; absent tags do
  // not turn into an empty map here.
  fake_.Put("/v1/projects/p-1/compute/snapshots/snap-1",
            {{"availabilityZone", "z"}, {"createdAt", "2026-03-01T10:00:00Z"}, {"createdBy", "user:a"},
             {"displayName", "Nightly"}, {"id", "snap-1"}, {"name", "nightly"}, {"projectId", "p-1"},
             {"quiesced", true}, {"region", "r"}, {"sizeBytes", 1LL << 30}, {"sourceVolumeId", "vol-1"},
             {"state", "available"}, {"storageClass", "standard"}, {"updatedAt", "2026-03-01T10:00:00Z"}});
  auto snapshot = data_source_compute_snapshot::NewDataSource();
  got = Read(*snapshot, {{"id", "snap-1"}, {"project_id", "p-1"}});
  ASSERT_FALSE(got.diagnostics.HasError()) << got.diagnostics[0].detail;
  EXPECT_TRUE(got.state.Raw().Attribute("actual_bytes").IsNull());
  EXPECT_TRUE(got.state.Raw().Attribute("tags").IsNull());
  EXPECT_EQ(got.state.Raw().Attribute("quiesced"), Value::Bool(true));
  EXPECT_EQ(got.state.Raw().Attribute("source_volume_id"), Value::String("vol-1"));

  // Storage classes sit outside any project, and the path ends in the name. The id sc-1 can only
  // come from the answer, since the configuration gives just the name.
  fake_.Put("/v1/storage-classes/fast",
            {{"createdAt", "2026-03-01T10:00:00Z"}, {"displayName", "Fast"}, {"driver", "ceph-rbd"},
             {"id", "sc-1"}, {"isDefault", false}, {"name", "fast"}, {"options", {{"replicas", "3"}}},
             {"pool", "rbd-fast"}, {"state", "active"}, {"updatedAt", "2026-03-01T10:00:00Z"}});
  auto storage_class = data_source_storage_class::NewDataSource();
  got = Read(*storage_class, {{"name", "fast"}});
  ASSERT_FALSE(got.diagnostics.HasError()) << got.diagnostics[0].detail;
  EXPECT_EQ(got.state.Raw().Attribute("id"), Value::String("sc-1"));
  EXPECT_EQ(got.state.Raw().Attribute("options").MapElements().at("replicas"), Value::String("3"));
  EXPECT_EQ(got.state.Raw().Attribute("is_default"), Value::Bool(false));
}

TEST_F(StorageDataSources, AMissingObjectIsAnError) {
  // Answers with a 404 that has neither a body nor a content type, to see what the error says when
  // the platform explains nothing.
  fake_.Handle("GET", "/v1/projects/p-1/compute/snapshots/snap-bare", [](const fakeapi::Request&) {
    fakeapi::Reply bare;
    bare.status = 404;
    bare.content_type.clear();
    return std::optional<fakeapi::Reply>(bare);
  });
  struct Case {
    const char* name;
    std::unique_ptr<datasource::DataSource> ds;
    std::map<std::string, std::string> inputs;
    const char* summary;
    const char* detail_prefix;
  };
  // Nothing is stored for vol-none or for the class none, so the fake's own 404 answers them; for
  // the volume, text must follow the status. The snapshot row uses the bare handler above.
  Case cases[] = {
      {"volume", data_source_compute_volume::NewDataSource(), {{"id", "vol-none"}, {"project_id", "p-1"}},
       "Read volume", "http 404: "},
      {"snapshot without a body", data_source_compute_snapshot::NewDataSource(),
       {{"id", "snap-bare"}, {"project_id", "p-1"}}, "Read snapshot", "http 404"},
      {"storage class", data_source_storage_class::NewDataSource(), {{"name", "none"}}, "Read storage class",
       "http 404"},
  };
  // Taken by reference because each case owns its data source through a unique_ptr and cannot be
  // copied.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = Read(*c.ds, c.inputs);
    // Fatal, since the lines below index the first diagnostic.
    ASSERT_TRUE(got.diagnostics.HasError());
    EXPECT_EQ(got.diagnostics[0].summary, c.summary);
    EXPECT_TRUE(got.diagnostics[0].detail.starts_with(c.detail_prefix)) << got.diagnostics[0].detail;
  }
  // The prefix check would also accept "http 404: " with more text, so the bare answer is read
  // again and compared whole. The index relies on the snapshot being the second case.
  EXPECT_EQ(Read(*cases[1].ds, cases[1].inputs).diagnostics[0].detail, "http 404");
}

}  // namespace
}  // namespace storage
