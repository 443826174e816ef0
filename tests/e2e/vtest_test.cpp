// The framework's test provider (terraform-provider-vtest) under the real
// CLI: the whole resource lifecycle over each transport, an interrupt
// during a long create, the warnings of deprecated attributes, and the
// handshake refusal.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/debug_provider.h"
#include "tests/e2e/workspace.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr std::string_view kAddress = "registry.velmora.test/velmora-works/vtest";
constexpr std::string_view kVersion = "0.0.1";
constexpr std::string_view kThing = "vtest_thing.x";

// The test provider as the target system runs it.
Program ProviderBinary() { return TargetProgram(VTEST_PROVIDER_BINARY); }

// What the configuration says about the one thing.
struct ThingConfig {
  std::string name;
  std::map<std::string, std::string> labels;
  std::string zone;
  std::optional<int> create_delay_ms;
  std::optional<std::string> import_id;  // an import block for it
};

// The required provider and its block, with `provider_extra` in it;
// `store` as the provider names it.
std::string ProviderBlocks(std::string_view store, std::string_view provider_extra = "") {
  return fmt::format(R"(terraform {{
  required_providers {{
    vtest = {{
      source  = "{}"
      version = "{}"
    }}
  }}
}}

provider "vtest" {{
  store_dir = {}
{}}}
)",
                     kAddress, kVersion, HCLQuote(store), provider_extra);
}

std::string RootModule(std::string_view store, const ThingConfig& t) {
  std::string labels;
  for (const auto& [k, v] : t.labels) labels += fmt::format("    {} = {}\n", k, HCLQuote(v));
  std::string hcl = ProviderBlocks(store) + fmt::format(R"(
resource "vtest_thing" "x" {{
  name = {}
  zone = {}
  labels = {{
{}  }}
)",
                                                        HCLQuote(t.name), HCLQuote(t.zone), labels);
  if (t.create_delay_ms) hcl += fmt::format("  create_delay_ms = {}\n", *t.create_delay_ms);
  hcl += R"(}

data "vtest_lookup" "x" {
  id = vtest_thing.x.id
}

output "thing_id" {
  value = vtest_thing.x.id
}

output "looked_up" {
  value = { name = data.vtest_lookup.x.name, size = data.vtest_lookup.x.size }
}
)";
  if (t.import_id) hcl += fmt::format("\nimport {{\n  to = vtest_thing.x\n  id = {}\n}}\n", HCLQuote(*t.import_id));
  return hcl;
}

// The provider's object files in its store (not its marker files).
std::vector<std::string> ThingFiles(const fs::path& store) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(store, ec)) {
    if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
  }
  return names;
}

class VtestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto tofu = Tofu();
    if (!tofu) GTEST_SKIP() << tofu.error().Text();
    auto ws = Workspace::Create(*tofu, {{std::string(kAddress), std::string(kVersion), ProviderBinary().program}});
    ASSERT_TRUE(ws) << ws.error().Text();
    ws_.emplace(std::move(*ws));
    store_ = ws_->root() / "store";
  }

  void Configure(const ThingConfig& t) {
    auto st = ws_->WriteFile("main.tf", RootModule(ws_->PathArg(store_), t));
    ASSERT_TRUE(st) << st.error().Text();
  }

  nlohmann::json Thing() {
    auto values = ws_->StateResource(kThing);
    EXPECT_TRUE(values) << values.error().Text();
    return values ? *values : nlohmann::json();
  }

  // After each CLI command: its time, and no plugin socket left behind.
  void AfterStep(std::string_view step) {
    timings_.emplace_back(std::string(step), ws_->last().elapsed);
    if (check_sockets_) {
      EXPECT_THAT(ws_->LeftoverPluginSockets(), IsEmpty()) << "after " << step;
    }
  }

  void PrintTimings(std::string_view title) const {
    std::chrono::milliseconds total{0};
    std::string table;
    for (const auto& [step, ms] : timings_) {
      table += fmt::format("  {:<28} {:>6} ms\n", step, ms.count());
      total += ms;
    }
    std::cout << title << ": " << total.count() << " ms in " << timings_.size() << " commands\n" << table;
    ::testing::Test::RecordProperty("cli_ms", std::to_string(total.count()));
  }

  std::optional<Workspace> ws_;
  fs::path store_;
  bool check_sockets_ = true;
  std::vector<std::pair<std::string, std::chrono::milliseconds>> timings_;
};

// One CLI command that must succeed; a failure stops the test.
#define STEP(name, command)  \
  do {                       \
    ASSERT_TRUE(command);    \
    AfterStep(name);         \
  } while (0)

enum class Transport { kAutoMTLS, kPlaintext, kDebug };

std::string_view Name(Transport t) {
  switch (t) {
    case Transport::kAutoMTLS:
      return "AutoMTLS";
    case Transport::kPlaintext:
      return "Plaintext";
    case Transport::kDebug:
      return "DebugReattach";
  }
  return "Unknown";
}

void PrintTo(Transport t, std::ostream* os) { *os << Name(t); }

class VtestLifecycle : public VtestTest, public ::testing::WithParamInterface<Transport> {};

TEST_P(VtestLifecycle, CreatesUpdatesReplacesImportsAndDestroys) {
  std::optional<DebugProvider> debug;
  switch (GetParam()) {
    case Transport::kAutoMTLS:
      break;
    case Transport::kPlaintext:
      ws_->SetEnv("TF_DISABLE_PLUGIN_TLS", "1");
      break;
    case Transport::kDebug: {
      auto started = DebugProvider::Start(ProviderBinary(), ws_->Environment());
      ASSERT_TRUE(started) << started.error().Text();
      debug.emplace(std::move(*started));
      const auto& entry = debug->Reattach()[std::string(kAddress)];
      ASSERT_TRUE(entry.is_object()) << debug->ReattachText();
      EXPECT_EQ(entry.value("ProtocolVersion", 0), 6) << debug->ReattachText();
      EXPECT_EQ(entry.value("Test", false), true) << debug->ReattachText();
      // Under Wine the process has a Windows process id of its own.
      if (!ws_->tofu().windows) {
        EXPECT_EQ(entry.value("Pid", 0), debug->process().pid()) << debug->ReattachText();
      }
      EXPECT_GT(entry.value("Pid", 0), 0) << debug->ReattachText();
      ws_->SetEnv("TF_REATTACH_PROVIDERS", debug->ReattachText());
      // The debug server's own socket lives in the workspace's TMPDIR until
      // it stops; checked once it has.
      check_sockets_ = false;
      break;
    }
  }

  // Create.
  ThingConfig config{.name = "alpha", .labels = {{"team", "core"}}, .zone = "z1"};
  Configure(config);
  STEP("init", ws_->Init());
  STEP("validate", ws_->Validate());
  STEP("plan (create)", ws_->PlanExitCode(kPlanHasChanges));
  STEP("apply (create)", ws_->Apply());
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("Resources: 1 added, 0 changed, 0 destroyed"));
  const nlohmann::json created = Thing();
  ASSERT_FALSE(HasFailure());
  const std::string id = created.value("id", "");
  EXPECT_FALSE(id.empty()) << created;
  EXPECT_EQ(created["name"], "alpha");
  EXPECT_EQ(created["size"], 5) << "size defaults to the length of name";
  EXPECT_FALSE(created.value("created", "").empty()) << created;
  EXPECT_EQ(created["labels"], (nlohmann::json{{"team", "core"}}));
  EXPECT_EQ(created["zone"], "z1");
  EXPECT_TRUE(created["create_delay_ms"].is_null()) << created;
  EXPECT_THAT(ThingFiles(store_), UnorderedElementsAre(id + ".json"));
  auto shown = ws_->ShowJSON();
  ASSERT_TRUE(shown) << shown.error().Text();
  EXPECT_EQ((*shown)["values"]["outputs"]["thing_id"]["value"], id);
  EXPECT_EQ((*shown)["values"]["outputs"]["looked_up"]["value"], (nlohmann::json{{"name", "alpha"}, {"size", 5}}));
  STEP("plan (no changes)", ws_->PlanExitCode(kPlanNoChanges));

  // Update in place: the identity and the kept computed value stay.
  config.name = "alphabet";
  config.labels = {{"team", "edge"}, {"tier", "gold"}};
  Configure(config);
  STEP("plan (update)", ws_->PlanExitCode(kPlanHasChanges));
  STEP("apply (update)", ws_->Apply());
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("Resources: 0 added, 1 changed, 0 destroyed"));
  const nlohmann::json updated = Thing();
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["created"], created["created"]);
  EXPECT_EQ(updated["name"], "alphabet");
  EXPECT_EQ(updated["size"], 8);
  EXPECT_EQ(updated["labels"], (nlohmann::json{{"team", "edge"}, {"tier", "gold"}}));
  STEP("plan (no changes)", ws_->PlanExitCode(kPlanNoChanges));

  // Replacement: a new object in place of the old one.
  config.zone = "z2";
  Configure(config);
  STEP("apply (replace)", ws_->Apply());
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("Resources: 1 added, 0 changed, 1 destroyed"));
  const nlohmann::json replaced = Thing();
  ASSERT_FALSE(HasFailure());
  const std::string new_id = replaced.value("id", "");
  EXPECT_NE(new_id, id);
  EXPECT_FALSE(new_id.empty());
  EXPECT_EQ(replaced["zone"], "z2");
  EXPECT_EQ(replaced["name"], "alphabet");
  EXPECT_THAT(ThingFiles(store_), UnorderedElementsAre(new_id + ".json"));
  STEP("plan (no changes)", ws_->PlanExitCode(kPlanNoChanges));

  // Import with the command: the state read back is the state forgotten.
  STEP("state rm", ws_->Expect({"state", "rm", "-no-color", std::string(kThing)}));
  auto forgotten = ws_->StateResource(kThing);
  ASSERT_FALSE(forgotten);
  EXPECT_EQ(forgotten.error().Kind(), base::ErrorKind::kNotFound) << forgotten.error().Text();
  STEP("import", ws_->Expect({"import", "-input=false", "-no-color", std::string(kThing), new_id}));
  EXPECT_EQ(Thing(), replaced);
  STEP("plan (no changes)", ws_->PlanExitCode(kPlanNoChanges));

  // Import with an import block, applied.
  STEP("state rm", ws_->Expect({"state", "rm", "-no-color", std::string(kThing)}));
  config.import_id = new_id;
  Configure(config);
  STEP("apply (import block)", ws_->Apply());
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("Resources: 1 imported, 0 added, 0 changed, 0 destroyed"));
  EXPECT_EQ(Thing(), replaced);
  config.import_id.reset();
  Configure(config);
  STEP("plan (no changes)", ws_->PlanExitCode(kPlanNoChanges));

  // Destroy.
  STEP("destroy", ws_->Destroy());
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("Resources: 1 destroyed"));
  EXPECT_THAT(ThingFiles(store_), IsEmpty());
  EXPECT_FALSE(ws_->StateResource(kThing));

  if (debug) {
    auto stopped = debug->Stop(5s);
    ASSERT_TRUE(stopped) << stopped.error().Text() << "\nstderr:\n" << debug->process().Stderr();
    EXPECT_EQ(stopped->signal, 0) << stopped->Describe();
    EXPECT_THAT(ws_->LeftoverPluginSockets(), IsEmpty()) << "after the debug server stopped";
  }
  PrintTimings(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

INSTANTIATE_TEST_SUITE_P(Transports, VtestLifecycle,
                         ::testing::Values(Transport::kAutoMTLS, Transport::kPlaintext, Transport::kDebug),
                         [](const ::testing::TestParamInfo<Transport>& param) {
                           return std::string(Name(param.param));
                         });

TEST_F(VtestTest, InterruptCancelsALongCreateAndTheNextApplyWorks) {
  ThingConfig config{.name = "slow", .zone = "z1", .create_delay_ms = 60000};
  Configure(config);
  STEP("init", ws_->Init());

  auto apply = ws_->Start({"apply", "-input=false", "-no-color", "-auto-approve"});
  ASSERT_TRUE(apply) << apply.error().Text();
  const fs::path marker = store_ / "create-started";
  const auto wait_until = std::chrono::steady_clock::now() + 90s;
  while (!fs::exists(marker)) {
    ASSERT_FALSE(apply->Wait(0ms)) << "apply ended before the create started\nstdout:\n"
                                   << apply->Stdout() << "\nstderr:\n"
                                   << apply->Stderr();
    ASSERT_LT(std::chrono::steady_clock::now(), wait_until) << "the create never started\n" << apply->Stdout();
    std::this_thread::sleep_for(50ms);
  }

  const auto interrupted = std::chrono::steady_clock::now();
  ASSERT_TRUE(apply->Signal(SIGINT));
  auto status = apply->Wait(15s);
  const auto took = std::chrono::steady_clock::now() - interrupted;
  ASSERT_TRUE(status) << "apply still running 15 s after the interrupt\nstdout:\n" << apply->Stdout();
  const std::string output = apply->Stdout() + apply->Stderr();
  EXPECT_LT(took, 10s) << output;
  EXPECT_EQ(status->signal, 0) << status->Describe();
  EXPECT_NE(status->code, 0) << output;
  // The create's own error: its wait ended with the cancellation.
  EXPECT_THAT(output, HasSubstr("Error: Create thing"));
  EXPECT_THAT(output, HasSubstr("context canceled"));
  EXPECT_THAT(ws_->LeftoverPluginSockets(), IsEmpty()) << "after the interrupted apply";
  std::cout << "interrupted apply ended " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
            << " ms after SIGINT\n";
  // The cancelled create saved nothing.
  EXPECT_FALSE(ws_->StateResource(kThing));
  EXPECT_THAT(ThingFiles(store_), IsEmpty());

  // A fresh CLI process, and a fresh provider process, work as usual.
  config.create_delay_ms.reset();
  Configure(config);
  STEP("apply", ws_->Apply());
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("Resources: 1 added, 0 changed, 0 destroyed"));
  EXPECT_EQ(Thing()["name"], "slow");
  EXPECT_EQ(ThingFiles(store_).size(), 1u);
}

// Each configured deprecated attribute draws one warning, with its message,
// at its place in the configuration: the provider's, a resource's at the
// top and in one element of a nested list (not in the other), and a data
// source's set to a value not known before the apply. The CLI shows them
// on every plan.
TEST_F(VtestTest, DeprecatedAttributesWarnAtThemselves) {
  auto st = ws_->WriteFile("main.tf", ProviderBlocks(ws_->PathArg(store_), "  compact   = true\n") + R"(
resource "vtest_thing" "x" {
  name = "old"
  note = "kept for now"
  parts = [
    { name = "a" },
    {
      name   = "b"
      weight = 2
    },
  ]
}

data "vtest_lookup" "x" {
  id      = vtest_thing.x.id
  by_name = vtest_thing.x.name
}
)");
  ASSERT_TRUE(st) << st.error().Text();
  STEP("init", ws_->Init());
  auto warnings = ws_->ValidationWarnings();
  ASSERT_TRUE(warnings) << warnings.error().Text();
  EXPECT_THAT(*warnings,
              UnorderedElementsAre(
                  "Attribute Deprecated: The store is always compact; compact is ignored. | compact = true",
                  "Attribute Deprecated: Use labels: note is ignored and will be removed. | note = \"kept for now\"",
                  // The CLIs step into blocks only, not into an attribute's value: a
                  // member of a nested attribute is shown at its resource.
                  "Attribute Deprecated: Parts have no weight any more. | resource \"vtest_thing\" \"x\" {",
                  "Attribute Deprecated: Lookups go by id; by_name is ignored. | by_name = vtest_thing.x.name"));
  STEP("plan", ws_->PlanExitCode(kPlanHasChanges));
  EXPECT_THAT(Flat(ws_->last().stdout_text + ws_->last().stderr_text), HasSubstr("Warning: Attribute Deprecated"));
  STEP("apply", ws_->Apply());
  STEP("plan (no changes)", ws_->PlanExitCode(kPlanNoChanges));
  EXPECT_THAT(Flat(ws_->last().stdout_text + ws_->last().stderr_text), HasSubstr("Warning: Attribute Deprecated"));
  EXPECT_EQ(Thing()["note"], "kept for now");
  STEP("destroy", ws_->Destroy());
}

// Run by hand, without the CLI's cookie, the binary explains itself and
// stops, without listening anywhere.
TEST(VtestHandshake, RefusesToRunWithoutTheCLIsCookie) {
  const std::vector<std::pair<std::string, Env>> kCases = {
      {"no cookie", {}},
      {"wrong cookie", {{"TF_PLUGIN_MAGIC_COOKIE", "not-the-cookie"}}},
  };
  // Only the environment and TMPDIR of a workspace are used here; no CLI.
  auto ws = Workspace::Create(Program{}, {});
  ASSERT_TRUE(ws) << ws.error().Text();
  for (const auto& [what, env] : kCases) {
    SCOPED_TRACE(what);
    auto p = Process::Start({.argv = ProviderBinary().Argv(), .env = ws->Environment(env), .dir = ws->dir()});
    ASSERT_TRUE(p) << p.error().Text();
    auto status = p->Wait(10s);
    ASSERT_TRUE(status) << status.error().Text();
    EXPECT_EQ(status->code, 1) << status->Describe();
    EXPECT_EQ(p->Stdout(), "");
    // A Windows console program's standard error is text: its lines end in "\r\n".
    const std::string eol = ProviderBinary().windows ? "\r\n" : "\n";
    EXPECT_EQ(p->Stderr(), "This binary is a plugin. These are not meant to be executed directly." + eol +
                               "Please execute the program that consumes these plugins, which will" + eol +
                               "load any plugins automatically" + eol);
    EXPECT_THAT(ws->LeftoverPluginSockets(), IsEmpty());
  }
}

}  // namespace
}  // namespace e2e
