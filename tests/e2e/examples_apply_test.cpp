// Every per-type example under examples/ as a user would run it: the
// configuration unchanged, called as a module of a root module whose
// provider takes the connection from the environment, applied under the
// real CLI against the fake platform and planned again with nothing to do.
// Then each resource that can be imported is forgotten and imported again,
// by an import block holding the identifier of the form its import.sh
// documents: the plan must import each with nothing to change (but the
// values the platform never answers, kImportedChanges) and change nothing
// else. Last, everything is destroyed.
//
// The examples are spread over shards, each its own fake platform and
// workspace and each a test of its own, so that ctest runs them side by
// side; the examples of one shard share a fake, so the names of the
// objects they make are distinct across all examples.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "tests/e2e/examples_catalog.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kExampleShards = 8;

// The value given to each variable an example leaves to its caller: the
// secrets a user passes in (a password, a token, a key), so one that every
// such input accepts.
constexpr std::string_view kExampleInput = "Example-Input-7f3a9c2e";

// The attributes an import leaves to the next apply, by resource type: the
// values the platform never answers or answers in its own form, and so an
// import cannot find as configured. Any other change after an import fails
// the test.
struct ImportedChange {
  std::string_view type;
  std::string_view attribute;
  std::string_view why;
};

constexpr ImportedChange kImportedChanges[] = {
    {"velmora_acm_dns_credential", "token", "never answered; the next apply sends the configured one"},
    {"velmora_iam_user_password", "password", "the platform keeps no password to read back"},
    {"velmora_db_instance", "skip_final_snapshot", "a setting of the destroy alone; an import reads it as false"},
    {"velmora_notification_channel", "config_json", "the platform answers header values as REDACTED"},
    {"velmora_compute_image_build", "triggers", "kept in the configuration alone; the next apply builds again"},
};

bool ImportMayChange(std::string_view type, std::string_view attribute) {
  for (const auto& c : kImportedChanges) {
    if (c.type == type && c.attribute == attribute) return true;
  }
  return false;
}

// What an installation holds that no configuration makes, seeded on every
// shard's fake: the floating IP carve-out the operators gave the project
// the fip_pool example reads.
struct PlatformSeed {
  std::string_view path;
  std::string_view object;
};

constexpr PlatformSeed kPlatformSeeds[] = {
    {"/v1/projects/p-web/network/fip-pools/pfip-web",
     R"({"id": "pfip-web", "projectId": "p-web", "metaPoolId": "mfp-public", "cidr": "203.0.113.0/28",
         "region": "region-1", "state": "active", "createdAt": "2026-03-01T10:00:00Z"})"},
};

// The module's own required_providers: without it a module's "velmora"
// would be looked up under the CLI's default namespace.
std::string ModuleVersions() {
  return fmt::format(R"(terraform {{
  required_providers {{
    velmora = {{
      source  = "{}"
      version = "{}"
    }}
  }}
}}
)",
                     kVelmoraAddress, kVelmoraVersion);
}

class ExampleShard : public VelmoraTest, public ::testing::WithParamInterface<int> {
 protected:
  // Copies each example's .tf files under modules/<module>/ with the
  // module's versions.tf, and writes main.tf calling them all.
  void WriteRootModule(const std::vector<Example>& examples) {
    std::string calls;
    for (const Example& example : examples) {
      std::string inputs;
      const fs::path dir = ws().dir() / "modules" / example.Module();
      fs::create_directories(dir);
      for (const auto& entry : fs::directory_iterator(example.dir)) {
        if (entry.path().extension() != ".tf") continue;
        auto text = ReadText(entry.path());
        ASSERT_TRUE(text) << text.error().Text();
        ASSERT_TRUE(WriteTextFile(dir / entry.path().filename(), *text));
        for (const std::string& name : VariablesWithoutDefault(*text)) {
          inputs += fmt::format("  {} = {}\n", name, HCLQuote(kExampleInput));
        }
      }
      ASSERT_TRUE(WriteTextFile(dir / "versions.tf", ModuleVersions()));
      calls += fmt::format("module \"{0}\" {{\n  source = \"./modules/{0}\"\n{1}}}\n\n",
                           example.Module(), inputs);
    }
    for (const PlatformSeed& seed : kPlatformSeeds) {
      ASSERT_TRUE(fake().PutObject(seed.path, nlohmann::json::parse(seed.object)));
    }
    auto st = ws().WriteFile("main.tf", VelmoraRootModule("", calls));
    ASSERT_TRUE(st) << st.error().Text();
    ws().SetEnv("VELMORA_ENDPOINT", fake().endpoint());
    ws().SetEnv("VELMORA_TOKEN", std::string(kVelmoraToken));
    ws().SetEnv("VELMORA_PROJECT", std::string(kProject));
  }

  // Forgets the resources of `examples` that can be imported and plans
  // their import by the identifiers their import.sh scripts document, made
  // from the values the state held: each must be imported with nothing to
  // change, and nothing else may change either. Then applies that plan, so
  // that the state tracks them all again.
  void ReimportAll(const std::vector<Example>& examples) {
    std::vector<std::string> forget = {"state", "rm", "-no-color"};
    std::string blocks;
    for (const Example& example : examples) {
      if (!example.Importable()) continue;
      SCOPED_TRACE(example.type);
      auto text = ReadText(example.dir / "import.sh");
      ASSERT_TRUE(text) << text.error().Text();
      auto script = ParseImportScript(*text);
      ASSERT_TRUE(script) << script.error().Text();
      const std::string address = example.Address(script->address);
      const nlohmann::json values = State(address);
      auto id = ImportID(script->form, values);
      ASSERT_TRUE(id) << id.error().Text() << "\n" << values.dump();
      auto real = SampleLooksReal(*script, *id);
      EXPECT_TRUE(real) << real.error().Text();
      forget.push_back(address);
      blocks += fmt::format("import {{\n  to = {}\n  id = {}\n}}\n\n", address, HCLQuote(*id));
    }
    if (forget.size() == 3) return;
    ASSERT_TRUE(ws().Expect(forget)) << LastOutput();
    ASSERT_TRUE(ws().WriteFile("imports.tf", blocks));
    ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color", "-out=imports.plan"})) << LastOutput();
    ASSERT_TRUE(ws().Expect({"show", "-json", "-no-color", "imports.plan"})) << LastOutput();
    const auto plan = nlohmann::json::parse(ws().last().stdout_text, nullptr, false);
    ASSERT_FALSE(plan.is_discarded()) << ws().last().stdout_text;
    size_t imported = 0;
    for (const auto& change : plan.value("resource_changes", nlohmann::json::array())) {
      const nlohmann::json c = change.value("change", nlohmann::json::object());
      const nlohmann::json actions = c.value("actions", nlohmann::json::array());
      imported += c.contains("importing") ? 1 : 0;
      if (actions == nlohmann::json::array({"no-op"}) || actions == nlohmann::json::array({"read"})) continue;
      const nlohmann::json before = c.value("before", nlohmann::json::object());
      const nlohmann::json after_all = c.value("after", nlohmann::json::object());
      const std::string type = change.value("type", "");
      std::vector<std::string> differing;
      bool expected = c.contains("importing");
      for (const auto& [name, after] : after_all.items()) {
        if (before.is_object() && before.value(name, nlohmann::json()) == after) continue;
        differing.push_back(name);
        expected = expected && ImportMayChange(type, name);
      }
      if (expected) continue;
      ADD_FAILURE() << change.value("address", "") << (c.contains("importing") ? " imported" : "") << ": "
                    << actions.dump() << ", differing in " << fmt::format("{}", fmt::join(differing, ", "));
    }
    EXPECT_EQ(imported, forget.size() - 3);
    ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "imports.plan"})) << LastOutput();
  }
};

TEST_P(ExampleShard, AppliesSettlesImportsAndDestroys) {
  const auto all = ListExamples(fs::path(VELMORA_SOURCE_DIR) / "examples");
  ASSERT_TRUE(all) << all.error().Text();
  ASSERT_FALSE(all->empty());
  std::vector<Example> shard;
  for (size_t i = GetParam(); i < all->size(); i += kExampleShards) shard.push_back((*all)[i]);
  if (shard.empty()) GTEST_SKIP() << "no example falls in this shard";
  WriteRootModule(shard);

  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ReimportAll(shard);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

INSTANTIATE_TEST_SUITE_P(Shards, ExampleShard, ::testing::Range(0, kExampleShards));

}  // namespace
}  // namespace e2e
