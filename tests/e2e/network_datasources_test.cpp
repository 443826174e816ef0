// The network data sources under the real CLI against the fake platform:
// each object the network resources made, looked up by project and id; a
// floating-IP carve-out chosen by region; an ambiguous choice and a missing
// object failing the plan.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Checks data sources by reading back, in the same apply, what the resources beside them just
// created, then comparing the two states. Pool supplies the one kind of object no resource here
// creates: it writes a carve-out straight into the fake platform. The first test needs exactly one
// carve-out for its project-only lookup to succeed. The second stores two, so that the same lookup
// fails until a region narrows it, and ends with an id that matches nothing. Pool has to run
// before the configuration that looks a carve-out up.
class NetworkDataSourcesE2E : public VelmoraTest {
 protected:
  // An ASSERT in a void helper returns from the helper alone, so after a failure here the test
  // body still runs on.
  void Pool(const std::string& id, const std::string& region) {
    ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/network/fip-pools/{}", kProject, id),
                                 {{"cidr", "203.0.113.0/28"}, {"createdAt", "2026-03-01T10:00:00Z"}, {"id", id},
                                  {"metaPoolId", "mfp-1"}, {"projectId", kProject}, {"region", region},
                                  {"state", "active"}}));
  }
};

TEST_F(NetworkDataSourcesE2E, LookUpsFindWhatTheResourcesMade) {
  // The only carve-out in the project, which lets the data block below name no region.
  Pool("pfip-1", "region-1");
  // Each id below refers to a resource, so the CLI puts off that read until the resource exists.
  // Braces are doubled because this is a format string, and {0} puts the one project id into all
  // six data blocks.
  Configure(fmt::format(R"(resource "velmora_vpc" "core" {{
  name = "core"
  tags = {{ env = "test" }}
}}

resource "velmora_subnet" "public" {{
  name   = "public"
  vpc_id = velmora_vpc.core.id
  type   = "public"
}}

resource "velmora_security_group" "web" {{
  name = "web"
}}

resource "velmora_floating_ip" "egress" {{}}

resource "velmora_nat_gateway" "egress" {{
  vpc_id         = velmora_vpc.core.id
  subnet_id      = velmora_subnet.public.id
  floating_ip_id = velmora_floating_ip.egress.id
}}

data "velmora_network_vpc" "core" {{
  id         = velmora_vpc.core.id
  project_id = "{0}"
}}

data "velmora_network_subnet" "public" {{
  id         = velmora_subnet.public.id
  project_id = "{0}"
}}

data "velmora_network_security_group" "web" {{
  id         = velmora_security_group.web.id
  project_id = "{0}"
}}

data "velmora_network_floating_ip" "egress" {{
  id         = velmora_floating_ip.egress.id
  project_id = "{0}"
}}

data "velmora_network_nat_gateway" "egress" {{
  id         = velmora_nat_gateway.egress.id
  project_id = "{0}"
}}

data "velmora_network_fip_pool" "mine" {{
  project_id = "{0}"
}}
)",
                        kProject));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // No CIDR is configured, so the lookup is compared with the resource's own state instead of a
  // literal.
  EXPECT_EQ(State("data.velmora_network_vpc.core")["cidr_block"], State("velmora_vpc.core")["cidr_block"]);
  EXPECT_EQ(State("data.velmora_network_vpc.core")["tags"], nlohmann::json({{"env", "test"}}));
  EXPECT_EQ(State("data.velmora_network_subnet.public")["vpc_id"], State("velmora_vpc.core")["id"]);
  EXPECT_EQ(State("data.velmora_network_subnet.public")["type"], "public");
  EXPECT_EQ(State("data.velmora_network_security_group.web")["name"], "web");
  EXPECT_EQ(State("data.velmora_network_floating_ip.egress")["address"], State("velmora_floating_ip.egress")["address"]);
  EXPECT_EQ(State("data.velmora_network_nat_gateway.egress")["subnet_id"], State("velmora_subnet.public")["id"]);
  EXPECT_EQ(State("data.velmora_network_fip_pool.mine")["id"], "pfip-1");
  EXPECT_EQ(State("data.velmora_network_fip_pool.mine")["region"], "region-1");
}

TEST_F(NetworkDataSourcesE2E, AnAmbiguousCarveOutAndAMissingObjectFailThePlan) {
  Pool("pfip-1", "region-1");
  Pool("pfip-2", "region-2");
  Configure(fmt::format(R"(data "velmora_network_fip_pool" "mine" {{
  project_id = "{}"
}}
)",
                        kProject));
  // 1 is the result expected of a plan that fails, so the output has to carry the error itself.
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("Ambiguous FIP pool"), std::string::npos) << LastOutput();

  Configure(fmt::format(R"(data "velmora_network_fip_pool" "mine" {{
  project_id = "{}"
  region     = "region-2"
}}
)",
                        kProject));
  // Both carve-outs are still stored; "region-2" leaves only pfip-2 to match.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("data.velmora_network_fip_pool.mine")["id"], "pfip-2");

  // The id is a literal, known before any apply, so the lookup already runs during the plan and
  // its 404 fails the plan.
  Configure(fmt::format(R"(data "velmora_network_vpc" "gone" {{
  id         = "vpc-none"
  project_id = "{}"
}}
)",
                        kProject));
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("Read VPC"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("http 404"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
