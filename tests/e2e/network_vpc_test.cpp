// velmora_vpc under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Drives the VPC resource through the real CLI in three scenarios: a full lifecycle, a failed
// create followed by replayed answers, and inputs refused at plan time. Each test writes a
// configuration built by Vpc, runs the CLI on it, and checks the result against the CLI's output,
// the Terraform state or the fake platform's own record. Steps within the two longer tests depend
// on order, because identifiers read from the state after one apply are looked up in later steps.
// Doubled braces in the template are fmt's escape for literal ones.
std::string Vpc(std::string_view extra) {
  return fmt::format(R"(resource "velmora_vpc" "core" {{
  name = "core"
{}
}}
)",
                     extra);
}

class VPCE2E : public VelmoraTest {
 protected:
  std::string Path(const std::string& id) const {
    return fmt::format("/v1/projects/{}/network/vpcs/{}", kProject, id);
  }
  // Matches on the end of the path, so a suffix holding an identifier selects requests to that one
  // VPC and not those to the collection. If the record cannot be fetched, the test is marked
  // failed and the count is 0.
  int Count(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests) << requests.error().Text();
    int n = 0;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      n += r.value("method", "") == method && r.value("path", "").ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(VPCE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(Vpc(R"(  description = ""
  tags        = { env = "test" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_vpc.core");
  const std::string id = created["id"];
  // The configuration sets neither the block nor the gateway, so these checks pin the values
  // filled in for inputs left out.
  EXPECT_EQ(created["cidr_block"], "10.0.0.0/16");
  EXPECT_EQ(created["description"], "");
  EXPECT_EQ(created["internet_gateway"], true);
  EXPECT_GT(Count("GET", "/vpcs/" + id), 2);  // the wait read it several times

  // In place: flags, names and tags, with one PATCH.
  Configure(Vpc(R"(  display_name  = "Core"
  description   = "the core network"
  dns_hostnames = false
  tags          = { env = "prod", team = "net" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_vpc.core");
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["display_name"], "Core");
  EXPECT_EQ(updated["dns_hostnames"], false);
  EXPECT_EQ(updated["tags"]["team"], "net");
  EXPECT_EQ(Count("PATCH", "/vpcs/" + id), 1);

  // A new block replaces the VPC; its gateway is switched off before the delete.
  Configure(Vpc(R"(  cidr_block    = "10.20.0.0/16"
  display_name  = "Core"
  description   = "the core network"
  dns_hostnames = false
  tags          = { env = "prod", team = "net" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_vpc.core");
  const std::string second = replaced["id"];
  EXPECT_NE(second, id);
  EXPECT_EQ(replaced["cidr_block"], "10.20.0.0/16");
  // The record was cleared after the tags update, so this PATCH belongs to the replacement: it is
  // the gateway's switch-off on the old VPC.
  EXPECT_EQ(Count("PATCH", "/vpcs/" + id), 1);
  EXPECT_EQ(Count("DELETE", "/vpcs/" + id), 1);

  ASSERT_TRUE(StateRemove("velmora_vpc.core")) << LastOutput();
  ASSERT_TRUE(Import("velmora_vpc.core", std::string(kProject) + "/" + second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  // The lookup has two layers: the outer result says whether the fake answered, the inner optional
  // whether the object exists. Only an answer with an empty optional proves the deletion.
  auto gone = fake().Object(Path(second));
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_FALSE(gone->has_value());
}

TEST_F(VPCE2E, FailedCreateTaintsAndReplayedAnswersAreCaught) {
  auto set = fake().Control("POST", "network/outcomes", {{"kind", "vpc"}, {"outcome", "error"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Vpc(""));
  // The apply below is run directly because it must exit with 1, so the workspace is initialized
  // first.
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("entered `error` state during reconciliation"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();

  // The same inputs carry the failed create's key: the platform replays
  // the answer naming the VPC just destroyed, and the create is sent again
  // under a fresh key.
  Configure(Vpc(""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_vpc.core")["id"];
  auto live = fake().Object(Path(id));
  // Taking the replayed answer at face value would leave the destroyed VPC's identifier in the
  // state, and this lookup would find nothing.
  ASSERT_TRUE(live && live->has_value()) << LastOutput();

  // Deleted behind Terraform's back: planned again, and created again with
  // the same key's replay caught.
  ASSERT_TRUE(fake().RemoveObject(Path(id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_vpc.core will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string again = State("velmora_vpc.core")["id"];
  EXPECT_NE(again, id);

  // A→B→A→B: each change reaches the platform.
  for (const char* name : {"B", "A", "B"}) {
    Configure(Vpc(fmt::format("  display_name = \"{}\"", name)));
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    auto object = fake().Object(Path(again));
    ASSERT_TRUE(object && object->has_value());
    EXPECT_EQ((**object)["displayName"], name);
  }
}

TEST_F(VPCE2E, ValidatorsRefuseBadInputsAtTheirAttributes) {
  Configure(Vpc(R"(  cidr_block = "10.0.0.1/16")"));
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("cidr_block"), std::string::npos) << LastOutput();
  Configure(Vpc(R"(  tags = { "velmora:owner" = "me" })"));
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("tags"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
