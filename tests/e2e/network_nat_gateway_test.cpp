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

}  // namespace
}  // namespace e2e
