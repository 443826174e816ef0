// velmora_compute_images' page walk against the fake platform over
// loopback HTTP.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codegen/generated/data_source_compute_images_datasource.h"
#include "internal/velmoraclient/client.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

namespace datasource = tf::datasource;
using ::testing::HasSubstr;

// The read must fail, not loop, when the server hands out the same page token again. It runs the
// generated data source through Schema, Configure and Read, as a provider would.
TEST(ImagesOverHTTP, ARepeatedPageTokenEndsTheRead) {
  fakeapi::FakePlatform fake;
  ASSERT_TRUE(fake.Start());
  // Each answer is an empty page whose next token is "again", so a walk that merely followed
  // tokens would never finish.
  fake.Handle("GET", "/v1/projects/{projectId}/compute/images", [](const fakeapi::Request&) {
    return std::optional<fakeapi::Reply>(fakeapi::Reply::JSON(200, {{"items", fakeapi::Json::array()},
                                                                    {"nextPageToken", "again"}}));
  });
  auto client = velmoraclient::NewWithOptions(fake.BaseURL(), "tok", "0.0.1", velmoraclient::DefaultClientOptions());
  ASSERT_TRUE(client) << client.error().Text();
  auto shared = std::make_shared<velmoraclient::Client>(std::move(*client));
  // With `project_id` null the read needs this default; without it the read fails before sending
  // any request.
  shared->DefaultProject = "p-1";

  const base::Context ctx = base::Context::Background();
  auto ds = data_source_compute_images::NewDataSource();
  datasource::SchemaResponse schema;
  ds->Schema(ctx, {}, schema);
  ASSERT_TRUE(schema.schema.Validate());
  datasource::ConfigureResponse configured;
  // Has to precede Read, since it hands over the client that Read sends its requests with.
  ds->Configure(ctx, {.provider_data = shared}, configured);
  ASSERT_FALSE(configured.diagnostics.HasError());

  // Every attribute null: what a configuration with no arguments reads as.
  std::map<std::string, tf::tftypes::Value> attrs;
  for (const auto& [name, a] : schema.schema.attributes) attrs.emplace(name, tf::tftypes::Value::Null(a.GetType()));
  const auto config = tf::tftypes::Value::Object(schema.schema.GetType(), attrs);
  // State and Config are given the schema's address, so `schema` must stay alive through the read.
  datasource::ReadResponse resp{.state = tf::tfsdk::State(&schema.schema, config)};
  ds->Read(ctx, {.config = tf::tfsdk::Config(&schema.schema, config)}, resp);
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "List images");
  // The missing-project error has the same summary, so this text is what tells the two apart.
  EXPECT_EQ(resp.diagnostics[0].detail, "the server returned page token \"again\" twice; stopping rather than looping");
  // The first request receives "again"; the second sends it, receives it once more, and the walk
  // stops there.
  EXPECT_EQ(fake.Requests().size(), 2u);
  EXPECT_THAT(fake.Requests()[1].query, HasSubstr("page_token=again"));
}

}  // namespace
}  // namespace compute
