// velmora_network_vpc_peering_connection under the real CLI against the fake
// platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Two VPCs and a connection between them; `extra` goes into the
// connection's block.
std::string ConfigNetworkPeering(std::string_view extra) {
  // Doubled braces come out of fmt as the single braces of HCL, and the one bare pair takes
  // `extra`; an empty `extra` only leaves a blank line. Both VPC ids are references, so the CLI
  // creates the VPCs before the connection and destroys them after it.
  return fmt::format(R"(resource "velmora_vpc" "left" {{
  name       = "left"
  cidr_block = "10.50.0.0/16"
}}

resource "velmora_vpc" "right" {{
  name       = "right"
  cidr_block = "10.51.0.0/16"
}}

resource "velmora_network_vpc_peering_connection" "link" {{
  requester_vpc_id = velmora_vpc.left.id
  accepter_vpc_id  = velmora_vpc.right.id
{}
}}
)",
                     extra);
}

class PeeringE2E : public VelmoraTest {
 protected:
  std::string Path(const std::string& id) const {
    return fmt::format("/v1/projects/{}/network/vpc-peering-connections/{}", kProject, id);
  }
};

TEST_F(PeeringE2E, AcceptedImportedReplacedAndDestroyed) {
  Configure(ConfigNetworkPeering(""));
  // The configuration leaves `auto_accept` out, so the values checked below also fix its default:
  // true, with the connection accepted within the same apply.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto link = State("velmora_network_vpc_peering_connection.link");
  const std::string id = link["id"];
  EXPECT_EQ(link["state"], "active");
  EXPECT_EQ(link["auto_accept"], true);

  // This drops the CLI's record and leaves the connection on the platform. The address has to be
  // free before the import, which then gets nothing but the id and must still read back enough to
  // match the configuration.
  ASSERT_TRUE(StateRemove("velmora_network_vpc_peering_connection.link")) << LastOutput();
  ASSERT_TRUE(Import("velmora_network_vpc_peering_connection.link", id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Left for an out-of-band accept: a new connection, still pending.
  Configure(ConfigNetworkPeering("  auto_accept = false"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto pending = State("velmora_network_vpc_peering_connection.link");
  // A different id tells a replacement from an update in place.
  EXPECT_NE(pending["id"], id);
  EXPECT_EQ(pending["state"], "pending-acceptance");
  EXPECT_EQ(pending["auto_accept"], false);
  // The result has two layers: the outer one says whether the fake answered, the inner one is
  // empty when it holds no such object. The outer one is asserted first, so a failed request can't
  // pass for a deleted connection.
  auto old = fake().Object(Path(id));
  ASSERT_TRUE(old) << old.error().Text();
  EXPECT_FALSE(old->has_value());

  // Gone out of band: planned anew.
  ASSERT_TRUE(fake().RemoveObject(Path(pending["id"])));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_network_vpc_peering_connection.link will be created"), std::string::npos)
      << LastOutput();
  // The plan above did not save its refresh, so the state still lists the removed connection and
  // the destroy has to cope with its absence.
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The create succeeds and the accept that follows it fails. The connection must then stay in the
// state, since without its id the next apply could not delete it and would leave it behind on the
// platform.
TEST_F(PeeringE2E, ARefusedAcceptLeavesATaintedConnection) {
  // Only the accept's path lies under the collection's path with a slash.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "POST"},
                               {"pathPrefix", fmt::format("/v1/projects/{}/network/vpc-peering-connections/", kProject)},
                               {"times", 1},
                               {"status", 409},
                               {"body", R"({"code":"INVALID_STATE","detail":"accepter busy"})"},
                               {"contentType", "application/problem+json"}}));
  Configure(ConfigNetworkPeering(""));
  ASSERT_TRUE(Init()) << LastOutput();
  // The apply is run directly because exit code 1 is the expected result here.
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  // The message names the accept, which shows that the fault did not hit the create.
  EXPECT_NE(LastOutput().find("Accept VPC peering connection"), std::string::npos) << LastOutput();
  auto tainted = State("velmora_network_vpc_peering_connection.link");
  const std::string id = tainted["id"];
  EXPECT_EQ(tainted["state"], "pending-acceptance");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();

  // The fault was set for one request and is used up, so the replacement's accept goes through.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_network_vpc_peering_connection.link")["id"], id);
  EXPECT_EQ(State("velmora_network_vpc_peering_connection.link")["state"], "active");
  auto old = fake().Object(Path(id));
  ASSERT_TRUE(old) << old.error().Text();
  EXPECT_FALSE(old->has_value());
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
