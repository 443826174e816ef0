// The framework's plan semantics under the real CLI, through the
// test provider's vtest_gadget: unknowns and defaults on create, kept and
// replaced values, nested members, exact numbers, sensitive and write-only
// values, import, nested validation, a create that fails half-way, and an
// object that vanishes. Every apply is followed by a plan that must find
// nothing to do; the CLI's own consistency checks fail any apply or plan
// the provider gets wrong.
#include <filesystem>
#include <ostream>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/crypto.h"
#include "tests/e2e/workspace.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

// SetUp gives this address and version to the workspace and Configure requires the same pair in
// main.tf; both uses have to agree for init to resolve the provider.
constexpr std::string_view kAddress = "registry.velmora.test/velmora-works/vtest";
constexpr std::string_view kVersion = "0.0.1";
// Tests that use this address must name their resource "x" in the HCL they pass to Configure.
constexpr std::string_view kGadget = "vtest_gadget.x";

fs::path ProviderBinary() { return VTEST_PROVIDER_BINARY; }

// The gadget objects in the provider's store.
std::vector<std::string> GadgetFiles(const fs::path& store) {
  std::vector<std::string> names;
  // The error_code overload turns a store that does not exist yet into an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(store, ec)) {
    // The stem of "<id>.json" is the id, so callers compare the result with the state's id
    // directly. A marker such as fail-next-create has no extension and is passed over.
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  }
  return names;
}

// Gives the raw text, for checks on digits or secrets that parsed JSON could not answer. A file
// that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives each test its own workspace and store. A test writes main.tf with Configure, runs init,
// then goes through PlannedChange and ApplyAndSettle, and checks the outcome in the state, in the
// CLI's output and in the store's files.
class GadgetTest : public ::testing::Test {
 protected:
  // Both the skip and a failed assertion return early and keep the test body from running, so a
  // body can use ws_ without checking it.
  void SetUp() override {
    auto tofu = Tofu();
    if (!tofu) GTEST_SKIP() << tofu.error().Text();
    auto ws = Workspace::Create(*tofu, {{std::string(kAddress), std::string(kVersion), ProviderBinary()}});
    ASSERT_TRUE(ws) << ws.error().Text();
    ws_.emplace(std::move(*ws));
    // Sets the path without making the directory; a test that needs the store before the first
    // apply has to create it.
    store_ = ws_->root() / "store";
  }

  // The root module: the provider and `resources` (HCL).
  void Configure(std::string_view resources) {
    // Replaces the whole main.tf, so a resource left out of a later call is planned for
    // destruction. The assertion at the end returns from this helper only, not from the calling
    // test.
    auto st = ws_->WriteFile("main.tf", fmt::format(R"(terraform {{
  required_providers {{
    vtest = {{
      source  = "{}"
      version = "{}"
    }}
  }}
}}

provider "vtest" {{
  store_dir = {}
}}

{})",
                                                   kAddress, kVersion, HCLQuote(store_.string()), resources));
    ASSERT_TRUE(st) << st.error().Text();
  }

  // Applies, then plans again: the second plan must find nothing to do.
  testing::AssertionResult ApplyAndSettle() {
    if (auto r = ws_->Apply(); !r) return r;
    // Saved before the plan below, after which last() no longer describes the apply; tests read
    // the "Resources: ..." summary from here. When the apply fails, the earlier value stays.
    applied_ = ws_->last();
    return ws_->PlanExitCode(kPlanNoChanges);
  }

  // The planned change of `address` (`change` of `tofu show -json` of a
  // saved plan: actions, after, after_unknown, replace_paths, ...).
  nlohmann::json PlannedChange(std::string_view address) {
    // Each call makes a plan of its own. It goes to a file because `show -json` reads the
    // structured changes from a saved plan.
    EXPECT_TRUE(ws_->Expect({"plan", "-input=false", "-no-color", "-out=tfplan"}));
    // Keeps the human-readable rendering, which the sensitive-value test searches for leaked
    // values.
    plan_output_ = ws_->last().stdout_text + ws_->last().stderr_text;
    RunResult shown = ws_->Run({"show", "-json", "-no-color", "tfplan"});
    EXPECT_TRUE(ExitedWith(shown, 0));
    std::error_code ec;
    fs::remove(ws_->dir() / "tfplan", ec);
    auto doc = nlohmann::json::parse(shown.stdout_text, nullptr, false);
    for (const auto& rc : doc.value("resource_changes", nlohmann::json::array())) {
      if (rc.value("address", "") == address) return rc["change"];
    }
    // Records a failure without stopping the test and returns null, which is why callers check
    // HasFailure() before they look into the change.
    ADD_FAILURE() << "no planned change for " << address << " in " << shown.stdout_text;
    return {};
  }

  // A failed lookup is recorded as a non-fatal failure and gives null.
  nlohmann::json State(std::string_view address) {
    auto values = ws_->StateResource(address);
    EXPECT_TRUE(values) << values.error().Text();
    return values ? *values : nlohmann::json();
  }

  // Empty until SetUp has made the workspace.
  std::optional<Workspace> ws_;
  fs::path store_;
  // The apply of the latest ApplyAndSettle that got past its apply step.
  RunResult applied_;
  std::string plan_output_;
};

// Leaves out tier, network.mtu and the mode of two mounts so that their defaults show in the plan.
// The name is a plain marker rather than a fmt field, which spares the HCL doubled braces.
constexpr std::string_view kNestedGadget = R"(resource "vtest_gadget" "x" {
  name    = "%NAME%"
  disks   = [{ size = 10 }, { size = 20 }]
  mounts  = [{ path = "/a", mode = "ro" }, { path = "/b" }, { path = "/c" }]
  network = { vpc = "v1" }
}
)";

std::string NestedGadget(std::string_view name) {
  std::string hcl(kNestedGadget);
  // 6 is the length of "%NAME%". The name lands inside HCL quotes unescaped, so it must hold no
  // quote, backslash or template sequence.
  hcl.replace(hcl.find("%NAME%"), 6, name);
  return hcl;
}

TEST_F(GadgetTest, CreatePlansUnknownsAndDefaultsThenUpdateKeepsStateForUnknown) {
  Configure(NestedGadget("g1"));
  ASSERT_TRUE(ws_->Init());

  nlohmann::json change = PlannedChange(kGadget);
  ASSERT_FALSE(HasFailure());
  // The braces build the one-element array ["create"], the form in which the plan gives its
  // actions.
  EXPECT_EQ(change["actions"], (nlohmann::json{"create"}));
  const nlohmann::json& unknown = change["after_unknown"];
  const nlohmann::json& after = change["after"];
  for (const char* computed : {"id", "serial", "status", "label", "password_hash"}) {
    // A known attribute may be absent from after_unknown, so a missing member counts as false here
    // and fails the check.
    EXPECT_EQ(unknown.value(computed, false), true) << computed << " in " << change;
  }
  EXPECT_EQ(after["tier"], "standard") << "a default is planned, not unknown";
  EXPECT_FALSE(unknown.contains("tier")) << change;
  EXPECT_EQ(after["network"]["mtu"], 1500) << change;
  EXPECT_EQ(unknown["network"]["address"], true) << change;
  EXPECT_EQ(unknown["disks"][0]["serial"], true) << change;
  EXPECT_EQ(unknown["disks"][1]["serial"], true) << change;

  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_THAT(applied_.stdout_text, HasSubstr("Resources: 1 added, 0 changed, 0 destroyed"));
  const nlohmann::json created = State(kGadget);
  const std::string id = created.value("id", "");
  ASSERT_FALSE(id.empty()) << created;
  // The serial is derived from the id: an id starting "0123456789ab" gives "sn-01234567", and the
  // disks below then carry "sn-01234567-d0" and "sn-01234567-d1".
  EXPECT_EQ(created["serial"], "sn-" + id.substr(0, 8));
  EXPECT_EQ(created["status"], "active");
  EXPECT_EQ(created["label"], "g1");
  EXPECT_EQ(created["tier"], "standard");
  EXPECT_EQ(created["disks"], (nlohmann::json{{{"size", 10}, {"serial", created["serial"].get<std::string>() + "-d0"}},
                                              {{"size", 20}, {"serial", created["serial"].get<std::string>() + "-d1"}}}));
  // The platform lists mounts in its own order; the set is the configured
  // one with the decided modes.
  EXPECT_THAT(created["mounts"], UnorderedElementsAre(nlohmann::json{{"path", "/a"}, {"mode", "ro"}},
                                                      nlohmann::json{{"path", "/b"}, {"mode", "rw"}},
                                                      nlohmann::json{{"path", "/c"}, {"mode", "rw"}}));
  EXPECT_EQ(created["network"]["vpc"], "v1");
  EXPECT_EQ(created["network"]["mtu"], 1500);
  EXPECT_THAT(created["network"].value("address", ""), HasSubstr("10.0.0."));

  // An update in place: kept values planned from the state, the rest unknown.
  Configure(NestedGadget("g2"));
  change = PlannedChange(kGadget);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(change["actions"], (nlohmann::json{"update"}));
  EXPECT_EQ(change["after"]["id"], id) << change;
  // The label was never configured and took the name at creation. It is kept from the state, so it
  // stays "g1" although the name is now "g2".
  EXPECT_EQ(change["after"]["label"], "g1") << change;
  EXPECT_EQ(change["after"]["tier"], "standard") << change;
  EXPECT_EQ(change["after_unknown"].value("serial", false), true) << change;
  EXPECT_EQ(change["after_unknown"].value("status", false), true) << change;
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_THAT(applied_.stdout_text, HasSubstr("Resources: 0 added, 1 changed, 0 destroyed"));
  nlohmann::json updated = State(kGadget);
  EXPECT_EQ(updated["name"], "g2");
  // Putting the old name back lets one comparison cover every other attribute, including serial
  // and status, which were planned as unknown and came back the same.
  updated["name"] = "g1";
  EXPECT_EQ(updated, created) << "only the name changed";

  ASSERT_TRUE(ws_->Destroy());
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("Resources: 1 destroyed"));
  EXPECT_THAT(GadgetFiles(store_), ::testing::IsEmpty());
}

// Changing the zone replaces gadget a, and b takes its label from a's serial. The new serial is
// not known at plan time, so b must plan an unknown label even though its state holds a value that
// it would otherwise keep.
TEST_F(GadgetTest, ReplacementLeavesADependentKeptValueUnknown) {
  auto module = [](std::string_view zone) {
    return fmt::format(R"(resource "vtest_gadget" "a" {{
  name = "a"
  zone = "{}"
}}

resource "vtest_gadget" "b" {{
  name  = "b"
  label = vtest_gadget.a.serial
}}
)",
                       zone);
  };
  Configure(module("z1"));
  ASSERT_TRUE(ws_->Init());
  ASSERT_TRUE(ApplyAndSettle());
  const nlohmann::json a1 = State("vtest_gadget.a");
  const nlohmann::json b1 = State("vtest_gadget.b");
  EXPECT_EQ(b1["label"], a1["serial"]);

  Configure(module("z2"));
  nlohmann::json a = PlannedChange("vtest_gadget.a");
  nlohmann::json b = PlannedChange("vtest_gadget.b");
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(a["actions"], (nlohmann::json{"delete", "create"})) << a;
  // A list of paths, each itself a list of steps: [["zone"]].
  EXPECT_EQ(a["replace_paths"], (nlohmann::json{{"zone"}})) << a;
  EXPECT_EQ(b["actions"], (nlohmann::json{"update"})) << b;
  EXPECT_EQ(b["after_unknown"].value("label", false), true) << "config unknown: not the state's value\n" << b;
  EXPECT_EQ(b["after"]["id"], b1["id"]) << b;

  ASSERT_TRUE(ApplyAndSettle());
  // The replacement of a counts as one added and one destroyed; b is the one changed.
  EXPECT_THAT(applied_.stdout_text, HasSubstr("Resources: 1 added, 1 changed, 1 destroyed"));
  const nlohmann::json a2 = State("vtest_gadget.a");
  const nlohmann::json b2 = State("vtest_gadget.b");
  EXPECT_NE(a2["id"], a1["id"]);
  EXPECT_EQ(a2["zone"], "z2");
  // The same id shows that b was updated in place, not replaced along with a.
  EXPECT_EQ(b2["id"], b1["id"]);
  EXPECT_EQ(b2["label"], a2["serial"]);
}

// Numbers as written in the configuration: a decimal, a float64 and an
// int64 attribute.
struct NumberCase {
  // Also the suffix of the generated test name, so it must be unique and made of letters, digits
  // and underscores.
  std::string_view name;
  // The numbers are held as text, so the same digits go into the HCL and are looked for in the
  // state, with no conversion that could round them.
  std::string_view ratio;   // number
  std::string_view weight;  // float64; the platform keeps a double
  // The cases use 2^53 + 1 and its negative. A double cannot hold 9007199254740993 and would round
  // it to 9007199254740992, so a detour through floating point shows.
  std::string_view big;     // int64
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class GadgetNumbers : public GadgetTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(GadgetNumbers, ComeBackAsConfigured) {
  const NumberCase& c = GetParam();
  Configure(fmt::format(R"(resource "vtest_gadget" "x" {{
  name   = "n"
  ratio  = {}
  weight = {}
  big    = {}
}}
)",
                        c.ratio, c.weight, c.big));
  ASSERT_TRUE(ws_->Init());
  ASSERT_TRUE(ApplyAndSettle());
  // Searches the file's text, since parsing it would turn the long decimals into doubles and hide
  // lost digits.
  const std::string state = ReadText(ws_->dir() / "terraform.tfstate");
  // The key in front and the comma behind pin the whole number: `"weight": 0.1,` does not match
  // 0.10000000000000001.
  EXPECT_THAT(state, HasSubstr(fmt::format("\"ratio\": {},", c.ratio)));
  EXPECT_THAT(state, HasSubstr(fmt::format("\"weight\": {},", c.weight)));
  EXPECT_THAT(state, HasSubstr(fmt::format("\"big\": {},", c.big)));
  // A refresh reads the platform's double back and keeps the configured number.
  ASSERT_TRUE(ws_->Expect({"apply", "-refresh-only", "-input=false", "-no-color", "-auto-approve"}));
  EXPECT_THAT(ReadText(ws_->dir() / "terraform.tfstate"), HasSubstr(fmt::format("\"weight\": {},", c.weight)));
  ASSERT_TRUE(ws_->PlanExitCode(kPlanNoChanges));
}

// Each case puts the 20-digit decimal in a different attribute. In weight the platform's double
// cannot hold all its digits, so the provider must recognise the value read back as the configured
// one and keep the longer text.
INSTANTIATE_TEST_SUITE_P(Cases, GadgetNumbers,
                         ::testing::Values(NumberCase{"DecimalBeyondFloat64", "0.12345678901234567891", "0.1",
                                                      "9007199254740993"},
                                           NumberCase{"FloatBeyondFloat64", "0.1", "0.12345678901234567891",
                                                      "-9007199254740993"}),
                         [](const ::testing::TestParamInfo<NumberCase>& p) { return std::string(p.param.name); });

TEST_F(GadgetTest, SensitiveAndWriteOnlyValuesStayOutOfPlanAndState) {
  Configure(R"(resource "vtest_gadget" "x" {
  name     = "s"
  secret   = "s3cret-value"
  password = "hunter2-value"
}
)");
  ASSERT_TRUE(ws_->Init());
  nlohmann::json change = PlannedChange(kGadget);
  ASSERT_FALSE(HasFailure());
  // A write-only value is null even in the plan's JSON, whereas a sensitive one is merely hidden
  // in the readable output.
  EXPECT_TRUE(change["after"]["password"].is_null()) << change;
  EXPECT_THAT(plan_output_, Not(HasSubstr("s3cret-value")));
  EXPECT_THAT(plan_output_, Not(HasSubstr("hunter2-value")));
  ASSERT_TRUE(ApplyAndSettle());
  const nlohmann::json state = State(kGadget);
  EXPECT_TRUE(state["password"].is_null()) << state;
  // The hash is the one trace of the password, and proves that the value reached the provider
  // although plan and state hold null.
  EXPECT_EQ(state["password_hash"], base::Sha256Hex("hunter2-value")) << "Create saw the configured value";
  // Sensitive values are masked on display but stored in the state as they are.
  EXPECT_EQ(state["secret"], "s3cret-value");
  EXPECT_THAT(ReadText(ws_->dir() / "terraform.tfstate"), Not(HasSubstr("hunter2-value")));
}

// How the import identifier is made from the created gadget.
struct ImportCase {
  std::string_view name;
  bool with_zone;
};

void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class GadgetImport : public GadgetTest, public ::testing::WithParamInterface<ImportCase> {};

// Sets a long decimal, a secret, a defaulted mount mode and a non-default mtu, so that an import
// that loses or normalises one of them differs from the state before.
TEST_P(GadgetImport, ReadsBackTheStateItForgot) {
  Configure(R"(resource "vtest_gadget" "x" {
  name    = "imp"
  zone    = "z1"
  ratio   = 0.12345678901234567891
  secret  = "kept"
  disks   = [{ size = 3 }]
  mounts  = [{ path = "/data" }, { path = "/logs", mode = "ro" }]
  network = { vpc = "v9", mtu = 9000 }
}
)");
  ASSERT_TRUE(ws_->Init());
  ASSERT_TRUE(ApplyAndSettle());
  const nlohmann::json before = State(kGadget);
  const std::string state_before = ReadText(ws_->dir() / "terraform.tfstate");
  const std::string id = before.value("id", "");
  ASSERT_FALSE(id.empty());
  // Removes the gadget from the state only; the object stays in the store for the import to read.
  ASSERT_TRUE(ws_->Expect({"state", "rm", "-no-color", std::string(kGadget)}));
  // For an id "abc" the two cases import "abc" and "z1/abc"; the prefix must be the zone
  // configured above.
  const std::string import_id = GetParam().with_zone ? "z1/" + id : id;
  ASSERT_TRUE(ws_->Expect({"import", "-input=false", "-no-color", std::string(kGadget), import_id}));
  EXPECT_EQ(State(kGadget), before);
  // The comparison above works on parsed numbers, where the ratio is already rounded to a double,
  // so its digits are checked in the file's text.
  EXPECT_THAT(ReadText(ws_->dir() / "terraform.tfstate"), HasSubstr("\"ratio\": 0.12345678901234567891,"));
  ASSERT_TRUE(ws_->PlanExitCode(kPlanNoChanges));
}

INSTANTIATE_TEST_SUITE_P(Ids, GadgetImport,
                         ::testing::Values(ImportCase{"Passthrough", false}, ImportCase{"ZoneAndId", true}),
                         [](const ::testing::TestParamInfo<ImportCase>& p) { return std::string(p.param.name); });

TEST_F(GadgetTest, ValidationErrorPointsAtTheNestedAttribute) {
  Configure(R"(resource "vtest_gadget" "x" {
  name = "v"
  disks = [
    { size = 1 },
    { size = 0 },
  ]
}
)");
  ASSERT_TRUE(ws_->Init());
  // validate has to exit with status 1 here; the disk of size 0 at index 1 breaks the minimum of
  // 1.
  ASSERT_TRUE(ws_->Expect({"validate", "-no-color"}, 1));
  const std::string out = ws_->last().stdout_text + ws_->last().stderr_text;
  EXPECT_THAT(out, HasSubstr("Attribute disks[1].size value must be at least 1, got: 0")) << out;
  // The CLI resolves diagnostic paths through nested blocks only: for a
  // member of a nested attribute it shows the resource block, with the
  // resource's address.
  EXPECT_THAT(out, HasSubstr("with vtest_gadget.x,\n  on main.tf line 14, in resource \"vtest_gadget\" \"x\":"))
      << out;
  // The first and the last "Error:" being at the same place means that there is just one.
  EXPECT_EQ(out.find("Error:"), out.rfind("Error:")) << "only the second disk is wrong\n" << out;
}

// A create that reports an error after its object exists must still save the id; otherwise the
// object would be left in the store with nothing in the state to remove it by.
TEST_F(GadgetTest, CreateFailingAfterTheObjectExistsLeavesItTaintedAndReplaced) {
  Configure(R"(resource "vtest_gadget" "x" {
  name = "t"
}
)");
  ASSERT_TRUE(ws_->Init());
  // No apply has run yet, so the store has to be made here before the marker can be put in it.
  fs::create_directories(store_);
  // Makes the next create fail. The temporary stream closes at the end of the statement, so the
  // file is complete before the CLI starts. The later apply succeeds without any cleanup here, so
  // the marker counts for one create.
  std::ofstream(store_ / "fail-next-create").put('1');
  ASSERT_TRUE(ws_->Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  const std::string out = ws_->last().stdout_text + ws_->last().stderr_text;
  EXPECT_THAT(out, HasSubstr("Error: Create gadget")) << out;
  auto shown = ws_->ShowJSON();
  ASSERT_TRUE(shown) << shown.error().Text();
  const auto& resources = (*shown)["values"]["root_module"]["resources"];
  ASSERT_THAT(resources, SizeIs(1)) << *shown;
  EXPECT_EQ(resources[0].value("tainted", false), true) << *shown;
  const std::string first = resources[0]["values"].value("id", "");
  // The one object in the store is the one the tainted state entry names, so the replacement can
  // delete it.
  EXPECT_THAT(GadgetFiles(store_), UnorderedElementsAre(first));

  ASSERT_TRUE(ws_->PlanExitCode(kPlanHasChanges));
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr(fmt::format("vtest_gadget.x {}", TaintedReplaced())));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_THAT(applied_.stdout_text, HasSubstr("Resources: 1 added, 0 changed, 1 destroyed"));
  const std::string second = State(kGadget).value("id", "");
  EXPECT_NE(second, first);
  // The half-created object is gone and only its replacement is left.
  EXPECT_THAT(GadgetFiles(store_), UnorderedElementsAre(second));
}

// Reading an object that has vanished must drop it from the state, not fail, so that the CLI plans
// a plain create.
TEST_F(GadgetTest, ObjectDeletedBehindTheCLIsBackIsPlannedAgain) {
  Configure(R"(resource "vtest_gadget" "x" {
  name = "r"
}
)");
  ASSERT_TRUE(ws_->Init());
  ASSERT_TRUE(ApplyAndSettle());
  const std::string first = State(kGadget).value("id", "");
  ASSERT_THAT(GadgetFiles(store_), UnorderedElementsAre(first));
  // The store names an object's file by its id, so removing that file deletes the gadget without
  // the CLI knowing.
  fs::remove(store_ / (first + ".json"));

  ASSERT_TRUE(ws_->PlanExitCode(kPlanHasChanges));
  EXPECT_THAT(ws_->last().stdout_text, HasSubstr("vtest_gadget.x will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  // Nothing is destroyed, unlike the tainted case, because the refresh has already found the old
  // object gone.
  EXPECT_THAT(applied_.stdout_text, HasSubstr("Resources: 1 added, 0 changed, 0 destroyed"));
  const std::string second = State(kGadget).value("id", "");
  EXPECT_NE(second, first);
  EXPECT_THAT(GadgetFiles(store_), UnorderedElementsAre(second));
}

}  // namespace
}  // namespace e2e
