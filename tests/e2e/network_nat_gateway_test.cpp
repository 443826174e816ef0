// velmora_nat_gateway under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string ConfigNetworkNatGateway(std::string_view nat) {
  return fmt::format(R"(resource "velmora_vpc" "core" {{
  name = "core"
}}

resource "velmora_subnet" "public" {{
  name   = "public"
  vpc_id = velmora_vpc.core.id
  type   = "public"
}}

resource "velmora_floating_ip" "egress" {{}}

resource "velmora_nat_gateway" "egress" {{
  vpc_id    = velmora_vpc.core.id
  subnet_id = velmora_subnet.public.id
{}
}}
)",
                     nat);
}

class NATE2E : public VelmoraTest {};

TEST_F(NATE2E, TheOldNameWarnsAndMovingOffItReplacesNothing) {
  Configure(ConfigNetworkNatGateway("  floating_ipid = velmora_floating_ip.egress.id"));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("Renamed to floating_ip_id"), std::string::npos) << LastOutput();
  // Once, at the old name.
  auto warnings = ws().ValidationWarnings();
  ASSERT_TRUE(warnings) << warnings.error().Text();
  EXPECT_EQ(*warnings, std::vector<std::string>{
                           "Attribute Deprecated: Renamed to floating_ip_id for consistency with every other "
                           "resource that references a floating IP. floating_ipid still works and will be removed "
                           "in a future release. | floating_ipid = velmora_floating_ip.egress.id"});
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_nat_gateway.egress");
  const std::string id = created["id"];
  EXPECT_TRUE(created["floating_ip_id"].is_null()) << created.dump();

  Configure(ConfigNetworkNatGateway("  floating_ip_id = velmora_floating_ip.egress.id"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  auto moved = State("velmora_nat_gateway.egress");
  EXPECT_EQ(moved["id"], id);
  EXPECT_EQ(moved["floating_ip_id"], State("velmora_floating_ip.egress")["id"]);

  // Tags have no update call: a change replaces the gateway.
  Configure(ConfigNetworkNatGateway(R"(  floating_ip_id = velmora_floating_ip.egress.id
  tags           = { role = "egress" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_nat_gateway.egress")["id"], id);

  const std::string second = State("velmora_nat_gateway.egress")["id"];
  ASSERT_TRUE(StateRemove("velmora_nat_gateway.egress")) << LastOutput();
  ASSERT_TRUE(Import("velmora_nat_gateway.egress", second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// Both spellings naming the same floating IP: the framework's warning at
// the old name when the configuration is validated, and the create's own
// that asks to remove it; the gateway is created with that floating IP.
TEST_F(NATE2E, OneFloatingIPUnderBothNamesWarnsTwice) {
  Configure(ConfigNetworkNatGateway(R"(  floating_ip_id = velmora_floating_ip.egress.id
  floating_ipid  = velmora_floating_ip.egress.id)"));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(Apply()) << LastOutput();
  const std::string out = LastOutput();
  EXPECT_NE(out.find("Attribute Deprecated"), std::string::npos) << out;
  EXPECT_NE(out.find("Both floating_ip_id and floating_ipid are set"), std::string::npos) << out;
  EXPECT_NE(out.find("Remove `floating_ipid` — it is deprecated and will be removed in a future release."),
            std::string::npos)
      << out;
  auto created = State("velmora_nat_gateway.egress");
  const std::string fip = State("velmora_floating_ip.egress")["id"];
  EXPECT_EQ(created["floating_ip_id"], fip);
  EXPECT_EQ(created["floating_ipid"], fip);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The platform keeps a gateway's floating IP from its create to its delete.
// Taken out of the configuration, or named under the two spellings with two
// values, it is refused by the plan before anything is sent: a replacement
// would delete the gateway and then fail its create, and a change in place
// would never reach the platform. A floating IP still unknown at plan time
// (allocated in the same apply) replaces the gateway. Against a platform
// that answers in full and one that answers tersely.
TEST_F(NATE2E, AFloatingIPRemovedOrNamedTwiceIsRefusedAndANewOneReplaces) {
  const std::string spare = R"(
resource "velmora_floating_ip" "spare" {}
)";
  const std::string fresh = R"(
resource "velmora_floating_ip" "fresh" {}
)";
  bool initialised = false;
  for (const bool terse : {false, true}) {
    SCOPED_TRACE(terse ? "terse" : "normal");
    ASSERT_TRUE(fake().SetTerse(terse));
    Configure(ConfigNetworkNatGateway("  floating_ip_id = velmora_floating_ip.egress.id") + spare);
    if (!initialised) {
      ASSERT_TRUE(Init()) << LastOutput();
      initialised = true;
    }
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    const std::string id = State("velmora_nat_gateway.egress")["id"];
    const std::string fip = State("velmora_floating_ip.egress")["id"];
    ASSERT_TRUE(fake().ClearRequests());

    Configure(ConfigNetworkNatGateway("") + spare);
    ASSERT_TRUE(Plan(1)) << LastOutput();
    EXPECT_NE(LastOutput().find("Missing required argument"), std::string::npos) << LastOutput();
    EXPECT_NE(LastOutput().find("`floating_ip_id` is required."), std::string::npos) << LastOutput();

    Configure(ConfigNetworkNatGateway(R"(  floating_ip_id = velmora_floating_ip.egress.id
  floating_ipid  = velmora_floating_ip.spare.id)") + spare);
    ASSERT_TRUE(Plan(1)) << LastOutput();
    EXPECT_NE(LastOutput().find("Conflicting floating_ip_id and floating_ipid"), std::string::npos) << LastOutput();

    EXPECT_TRUE(Calls("POST", "/v1/").empty());
    EXPECT_TRUE(Calls("DELETE", "/v1/").empty());
    auto kept = State("velmora_nat_gateway.egress");
    EXPECT_EQ(kept["id"], id);
    EXPECT_EQ(kept["floating_ip_id"], fip);

    Configure(ConfigNetworkNatGateway("  floating_ip_id = velmora_floating_ip.fresh.id") + spare + fresh);
    ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
    EXPECT_NE(LastOutput().find("velmora_nat_gateway.egress must be replaced"), std::string::npos) << LastOutput();
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    auto replaced = State("velmora_nat_gateway.egress");
    EXPECT_NE(replaced["id"], id);
    EXPECT_EQ(replaced["floating_ip_id"], State("velmora_floating_ip.fresh")["id"]);
    auto record = fake().Object(fmt::format("/v1/projects/{}/network/nat-gateways/{}", kProject,
                                            replaced["id"].get<std::string>()));
    ASSERT_TRUE(record && *record) << replaced.dump();
    EXPECT_EQ((**record)["floatingIPId"], replaced["floating_ip_id"]);
    ASSERT_TRUE(Destroy()) << LastOutput();
  }
}

}  // namespace
}  // namespace e2e
