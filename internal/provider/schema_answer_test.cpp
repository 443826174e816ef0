// The GetProviderSchema answer made at build time is the one the provider
// builds at run time, and a server given it answers with it.
#include "internal/provider/schema_answer.h"

#include <gtest/gtest.h>

#include "framework/log/logger.h"
#include "framework/server/provider_server.h"
#include "internal/provider/provider.h"
#include "internal/provider/registry.h"

namespace provider {
namespace {

TEST(SchemaAnswer, IsTheAnswerBuiltAtRunTime) {
  if (SchemaAnswer().empty()) GTEST_SKIP() << "this build makes no answer ahead of time";
  const std::string built = BuildSchemaAnswer();
  // Compared as bytes; on a difference, say where rather than print both.
  ASSERT_EQ(SchemaAnswer().size(), built.size());
  EXPECT_TRUE(SchemaAnswer() == built);
}

TEST(SchemaAnswer, TheServerGivesItAsItsAnswer) {
  if (SchemaAnswer().empty()) GTEST_SKIP() << "this build makes no answer ahead of time";
  tf::log::Logger logger(tf::log::Level::kOff, [](std::string_view) {});
  tf::server::ProviderServer server(New(kVersion), &logger, SchemaAnswer());
  for (int call = 0; call < 2; ++call) {
    tfplugin6::GetProviderSchema::Request req;
    tfplugin6::GetProviderSchema::Response resp;
    ASSERT_TRUE(server.GetProviderSchema(nullptr, &req, &resp).ok());
    EXPECT_TRUE(SerializeSchemaAnswer(resp) == SchemaAnswer()) << "call " << call;

    tfplugin6::GetProviderSchema::Response parsed;
    ASSERT_TRUE(parsed.ParseFromString(resp.SerializeAsString()));
    EXPECT_TRUE(parsed.server_capabilities().get_provider_schema_optional());
    EXPECT_TRUE(parsed.provider().block().attributes_size() > 0);
    EXPECT_EQ(parsed.resource_schemas_size(), static_cast<int>(kResourceTypeNames.size()));
    for (std::string_view name : kResourceTypeNames) {
      EXPECT_TRUE(parsed.resource_schemas().contains(std::string(name))) << name;
    }
    EXPECT_EQ(parsed.data_source_schemas_size(), static_cast<int>(kDataSourceTypeNames.size()));
    for (std::string_view name : kDataSourceTypeNames) {
      EXPECT_TRUE(parsed.data_source_schemas().contains(std::string(name))) << name;
    }
    EXPECT_EQ(parsed.diagnostics_size(), 0);
  }
}

}  // namespace
}  // namespace provider
