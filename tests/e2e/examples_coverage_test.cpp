// The examples as a set: one for each resource type and data source the
// provider serves, each resource's import script beside it, and
// examples/provider run against the fake platform under the real CLI.
// examples_apply_test.cpp applies the per-type ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/examples_catalog.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class ExampleCatalog : public VelmoraTest {};

// One example for each resource type and data source the provider serves,
// and an import script beside each resource's example that can be
// imported, naming the example's resource and spelling a sample identifier
// of the form it documents.
TEST_F(ExampleCatalog, CoversEveryTypeAndEachImportScriptFitsItsResource) {
  const auto listed = ListExamples(fs::path(VELMORA_SOURCE_DIR) / "examples");
  ASSERT_TRUE(listed) << listed.error().Text();
  const std::vector<Example>& all = *listed;
  std::set<std::string> resources;
  std::set<std::string> data_sources;
  for (const Example& example : all) (example.resource ? resources : data_sources).insert(example.type);

  ASSERT_TRUE(WriteTextFile(ws().dir() / "main.tf", VelmoraRootModule("")));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"providers", "schema", "-json"})) << LastOutput();
  const auto schema = nlohmann::json::parse(ws().last().stdout_text, nullptr, false);
  ASSERT_FALSE(schema.is_discarded());
  const auto& provider = schema["provider_schemas"][std::string(kVelmoraAddress)];
  std::set<std::string> served_resources;
  std::set<std::string> served_data_sources;
  for (const auto& [type, _] : provider["resource_schemas"].items()) served_resources.insert(type);
  for (const auto& [type, _] : provider["data_source_schemas"].items()) served_data_sources.insert(type);
  EXPECT_EQ(resources, served_resources) << "examples/resources";
  EXPECT_EQ(data_sources, served_data_sources) << "examples/data-sources";

  for (const Example& example : all) {
    SCOPED_TRACE(example.dir.string());
    const fs::path main = example.dir / (example.resource ? "resource.tf" : "data-source.tf");
    EXPECT_TRUE(fs::exists(main)) << main;
    const fs::path script_path = example.dir / "import.sh";
    if (!example.Importable()) {
      EXPECT_FALSE(fs::exists(script_path)) << "an import script for a type that cannot be imported";
      continue;
    }
    auto text = ReadText(script_path);
    ASSERT_TRUE(text) << text.error().Text();
    auto script = ParseImportScript(*text);
    ASSERT_TRUE(script) << script.error().Text();
    EXPECT_EQ(script->address, example.type + ".example");
    auto config = ReadText(main);
    ASSERT_TRUE(config) << config.error().Text();
    EXPECT_NE(config->find(fmt::format("resource \"{}\" \"example\"", example.type)), std::string::npos)
        << "no resource " << script->address << " in " << main;
  }
}

// examples/provider: the provider block with its settings, the token from a
// variable, run against the fake.
TEST_F(ExampleCatalog, ProviderExampleConnects) {
  const fs::path dir = fs::path(VELMORA_SOURCE_DIR) / "examples" / "provider";
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".tf") continue;
    auto text = ReadText(entry.path());
    ASSERT_TRUE(text) << text.error().Text();
    ASSERT_TRUE(WriteTextFile(ws().dir() / entry.path().filename(), *text));
  }
  ws().SetEnv("TF_VAR_velmora_endpoint", fake().endpoint());
  ws().SetEnv("TF_VAR_velmora_token", std::string(kVelmoraToken));
  ws().SetEnv("TF_VAR_velmora_project", std::string(kProject));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_FALSE(Calls("GET", "/v1/regions").empty()) << "the provider's data source read nothing";
}

}  // namespace
}  // namespace e2e
