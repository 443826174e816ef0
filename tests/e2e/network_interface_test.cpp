// velmora_network_interface under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Follows one network interface through an update in place, a replacement, an import and a
// destroy. ConfigNetworkInterface keeps the VPC, the subnet and the interface's name fixed and
// inserts the lines under test. Comparing ids tells the two kinds of change apart: groups, tags
// and source_dest_check must keep the id, throughput_mbps must change it. The import therefore
// uses the id of the replacement, not the first one.
std::string ConfigNetworkInterface(std::string_view nic) {
  return fmt::format(R"(resource "velmora_vpc" "core" {{
  name = "core"
}}

resource "velmora_subnet" "web" {{
  name   = "web"
  vpc_id = velmora_vpc.core.id
}}

resource "velmora_network_interface" "eth1" {{
  name      = "eth1"
  subnet_id = velmora_subnet.web.id
{}
}}
)",
                     nic);
}

class NICE2E : public VelmoraTest {};

TEST_F(NICE2E, GroupsInPlaceThroughputReplacesImportDestroy) {
  Configure(ConfigNetworkInterface(R"(  security_group_ids = ["sg-b", "sg-a"]
  throughput_mbps    = 100)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_network_interface.eth1");
  const std::string id = created["id"];
  EXPECT_EQ(created["security_group_ids"], nlohmann::json::array({"sg-b", "sg-a"}));
  // Not configured in this step, so true is the default; the next step turns it off explicitly.
  EXPECT_EQ(created["source_dest_check"], true);

  Configure(ConfigNetworkInterface(R"(  security_group_ids = ["sg-c", "sg-b", "sg-a"]
  source_dest_check  = false
  tags               = { role = "router" }
  throughput_mbps    = 100)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_network_interface.eth1");
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["security_group_ids"], nlohmann::json::array({"sg-c", "sg-b", "sg-a"}));
  EXPECT_EQ(updated["source_dest_check"], false);

  Configure(ConfigNetworkInterface(R"(  security_group_ids = ["sg-c", "sg-b", "sg-a"]
  source_dest_check  = false
  tags               = { role = "router" }
  throughput_mbps    = 200)"));
  // Only throughput_mbps differs from the step before, 100 to 200, so the new id is due to it
  // alone.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_network_interface.eth1");
  EXPECT_NE(replaced["id"], id);
  EXPECT_EQ(replaced["throughput_mbps"], 200);

  // An import reads no throughput: without one configured, nothing changes.
  // It reads the groups in the platform's order; the configured one names
  // the same groups, so nothing is sent either.
  Configure(ConfigNetworkInterface(R"(  security_group_ids = ["sg-c", "sg-b", "sg-a"]
  source_dest_check  = false
  tags               = { role = "router" })"));
  ASSERT_TRUE(StateRemove("velmora_network_interface.eth1")) << LastOutput();
  ASSERT_TRUE(Import("velmora_network_interface.eth1", replaced["id"].get<std::string>())) << LastOutput();
  // The exact reverse of the configured sg-c, sg-b, sg-a, so the empty plan below shows that order
  // alone does not count as a change.
  EXPECT_EQ(State("velmora_network_interface.eth1")["security_group_ids"],
            nlohmann::json::array({"sg-a", "sg-b", "sg-c"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // An update would go out as a PATCH; with the log cleared before the apply, one sent merely to
  // reorder the groups would be seen here.
  EXPECT_TRUE(Calls("PATCH", "/v1/").empty());
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
