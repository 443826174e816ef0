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

class ExampleShard : public VelmoraTest, public ::testing::WithParamInterface<int> {
 protected:
  // Copies the examples into modules/ and writes main.tf calling them all,
  // with the platform's seeds on the fake.
  void WriteRootModule(const std::vector<Example>& examples) {
    auto calls = WriteExampleModules(ws().dir(), examples);
    ASSERT_TRUE(calls) << calls.error().Text();
    for (const PlatformSeed& seed : kPlatformSeeds) {
      ASSERT_TRUE(fake().PutObject(seed.path, nlohmann::json::parse(seed.object)));
    }
    auto st = ws().WriteFile("main.tf", VelmoraRootModule("", *calls));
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
      auto script = ExampleImportScript(example);
      ASSERT_TRUE(script) << script.error().Text();
      const std::string address = example.Address(script->address);
      const nlohmann::json values = State(address);
      auto id = ImportID(script->form, values);
      ASSERT_TRUE(id) << id.error().Text() << "\n" << values.dump();
      auto real = SampleLooksReal(*script, *id);
      EXPECT_TRUE(real) << real.error().Text();
      forget.push_back(address);
      blocks += ImportBlock(address, *id);
    }
    if (forget.size() == 3) return;
    ASSERT_TRUE(ws().Expect(forget)) << LastOutput();
    ASSERT_TRUE(ws().WriteFile("imports.tf", blocks));
    ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color", "-out=imports.plan"})) << LastOutput();
    ASSERT_TRUE(ws().Expect({"show", "-json", "-no-color", "imports.plan"})) << LastOutput();
    const auto plan = nlohmann::json::parse(ws().last().stdout_text, nullptr, false);
    ASSERT_FALSE(plan.is_discarded()) << ws().last().stdout_text;
    size_t imported = 0;
    for (const ImportChange& change : UnexpectedImportChanges(plan, imported)) {
      ADD_FAILURE() << change.address << (change.importing ? " imported" : "") << ": " << change.actions
                    << ", differing in " << fmt::format("{}", fmt::join(change.differing, ", "));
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
