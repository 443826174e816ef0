// velmora_network_vpc_cidr_block_association, _dhcp_option_set and
// _dhcp_options_association under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Braces are single here because this text never passes through fmt; the helpers below put it in
// front of their formatted part. Moved inside a format string, its braces would have to be
// doubled.
constexpr const char* kVPC = R"(resource "velmora_vpc" "core" {
  name       = "core"
  cidr_block = "10.60.0.0/16"
}
)";

class VPCOptionsE2E : public VelmoraTest {
 protected:
  std::string VPCPath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/network/vpcs/{}", kProject, id);
  }
  // Returns a copy of the VPC as the fake holds it. If it is missing, the test is marked failed
  // and an empty object comes back, so the callers' lookups yield null and their comparisons fail
  // instead of reading an empty optional.
  nlohmann::json VPC(const std::string& id) {
    auto vpc = fake().Object(VPCPath(id));
    EXPECT_TRUE(vpc && vpc->has_value());
    return vpc && vpc->has_value() ? **vpc : nlohmann::json::object();
  }
};

std::string Blocks(std::string_view block) {
  return std::string(kVPC) + fmt::format(R"(
resource "velmora_network_vpc_cidr_block_association" "more" {{
  vpc_id     = velmora_vpc.core.id
  cidr_block = "{}"
}}

resource "velmora_subnet" "more" {{
  name       = "more"
  vpc_id     = velmora_vpc.core.id
  cidr_block = cidrsubnet(velmora_network_vpc_cidr_block_association.more.cidr_block, 8, 1)
}}
)",
                                         block);
}

TEST_F(VPCOptionsE2E, ASecondaryBlockCarriesASubnetAndGoesAfterIt) {
  Configure(Blocks("10.61.0.0/16"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string vpc = State("velmora_vpc.core")["id"];
  EXPECT_EQ(State("velmora_network_vpc_cidr_block_association.more")["id"], vpc + "/10.61.0.0/16");
  EXPECT_EQ(State("velmora_subnet.more")["cidr_block"], "10.61.1.0/24");
  EXPECT_EQ(VPC(vpc)["secondaryCidrBlocks"], nlohmann::json::array({"10.61.0.0/16"}));

  // Another block replaces the association (and the subnet carved from it).
  Configure(Blocks("10.62.0.0/16"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(VPC(vpc)["secondaryCidrBlocks"], nlohmann::json::array({"10.62.0.0/16"}));

  // Taken away out of band: planned anew.
  nlohmann::json bare = VPC(vpc);
  // PutObject gets the full VPC minus this one key, which leaves its other fields as they were.
  bare.erase("secondaryCidrBlocks");
  ASSERT_TRUE(fake().PutObject(VPCPath(vpc), bare));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // "Created" and not "replaced": once the VPC no longer lists the block, the association counts
  // as gone and drops out of the refreshed state.
  EXPECT_NE(LastOutput().find("velmora_network_vpc_cidr_block_association.more will be created"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // The id has the same form as the one in the state, so the refusal comes from the missing import
  // support and not from a malformed id.
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_network_vpc_cidr_block_association.more",
                           vpc + "/10.62.0.0/16"},
                          1))
      << LastOutput();
  EXPECT_NE(LastOutput().find("Resource Import Not Implemented"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(VPCOptionsE2E, ABlockListedInAnotherFormIsPlannedAgain) {
  Configure(std::string(kVPC) + R"(
resource "velmora_network_vpc_cidr_block_association" "more" {
  vpc_id     = velmora_vpc.core.id
  cidr_block = "10.061.0.0/16"
}
)");
  ASSERT_TRUE(Apply()) << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_network_vpc_cidr_block_association.more will be created"), std::string::npos)
      << LastOutput();
}

// Two option sets and an association of the VPC with `set`; `lifecycle`
// goes into the association's block.
std::string Dhcp(std::string_view set, std::string_view lifecycle = "") {
  // Both sets are in the configuration whichever one is chosen, so switching `set` touches only
  // the association. `set` becomes part of a reference and must be one of the two labels, "corp"
  // or "lab". The second set has no name and holds an empty string and an empty list on purpose,
  // to see how unset and empty values come back.
  return std::string(kVPC) + fmt::format(R"(
resource "velmora_network_dhcp_option_set" "corp" {{
  name                = "corp"
  domain_name         = "corp.example"
  domain_name_servers = ["10.60.0.10", "10.60.0.11"]
  ntp_servers         = ["10.60.0.12"]
}}

resource "velmora_network_dhcp_option_set" "lab" {{
  domain_name = ""
  ntp_servers = []
}}

resource "velmora_network_dhcp_options_association" "core" {{
  vpc_id          = velmora_vpc.core.id
  dhcp_options_id = velmora_network_dhcp_option_set.{}.id
{}
}}
)",
                                         set, lifecycle);
}

TEST_F(VPCOptionsE2E, DhcpSetsImportAndAssociationsKeepANewerSet) {
  Configure(Dhcp("corp"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string vpc = State("velmora_vpc.core")["id"];
  auto corp = State("velmora_network_dhcp_option_set.corp");
  const std::string corp_id = corp["id"];
  EXPECT_EQ(corp["domain_name_servers"], nlohmann::json::array({"10.60.0.10", "10.60.0.11"}));
  auto lab = State("velmora_network_dhcp_option_set.lab");
  EXPECT_EQ(lab["name"], lab["id"]);  // the platform's name
  // Configured empty values must stay empty and not turn into null, or the CLI would report an
  // inconsistent apply.
  EXPECT_EQ(lab["domain_name"], "");
  EXPECT_EQ(lab["ntp_servers"], nlohmann::json::array());
  EXPECT_EQ(VPC(vpc)["dhcpOptionsId"], corp_id);
  EXPECT_EQ(State("velmora_network_dhcp_options_association.core")["id"], vpc + "/" + corp_id);

  // A set with options imports without a change to plan.
  ASSERT_TRUE(StateRemove("velmora_network_dhcp_option_set.corp")) << LastOutput();
  // The association still refers to this set through its id, so the clean plan below also shows
  // that the import brought back the same id.
  ASSERT_TRUE(Import("velmora_network_dhcp_option_set.corp", corp_id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // The replacing association is created first; the old one's destroy then
  // leaves the VPC on the newer set.
  Configure(Dhcp("lab", "  lifecycle {\n    create_before_destroy = true\n  }"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string lab_id = State("velmora_network_dhcp_option_set.lab")["id"];
  // The old association is destroyed after the new one has written its set. A destroy that cleared
  // the VPC's set without first comparing it with its own would fail this check.
  EXPECT_EQ(VPC(vpc)["dhcpOptionsId"], lab_id);

  // The VPC moved to another set out of band: the association is planned anew.
  ASSERT_TRUE(fake().PutObject(VPCPath(vpc), [&] {
    // Starts from the VPC as it is now, so that only the set's id differs in what is written back.
    nlohmann::json moved = VPC(vpc);
    moved["dhcpOptionsId"] = corp_id;
    return moved;
  }()));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_network_dhcp_options_association.core will be created"), std::string::npos)
      << LastOutput();
  // Puts the VPC back on the second set, so that the first one is no longer in use when it is
  // removed further down.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_network_dhcp_options_association.core",
                           vpc + "/" + lab_id},
                          1))
      << LastOutput();
  EXPECT_NE(LastOutput().find("Resource Import Not Implemented"), std::string::npos) << LastOutput();

  // A set gone out of band is planned anew.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/network/dhcp-option-sets/{}", kProject, corp_id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_network_dhcp_option_set.corp will be created"), std::string::npos)
      << LastOutput();
  // The state still lists the removed set, so the destroy also has to get past an object that is
  // already gone.
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(VPCOptionsE2E, DhcpServersAnsweredInAnotherOrderImportAndPlanNothing) {
  // The terse platform answers the server lists reversed.
  ASSERT_TRUE(fake().SetTerse(true));
  Configure(R"(resource "velmora_network_dhcp_option_set" "corp" {
  name                = "corp"
  domain_name_servers = ["10.60.0.10", "10.60.0.11", "10.60.0.9"]
  ntp_servers         = ["10.60.0.12", "10.60.0.13"]
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_network_dhcp_option_set.corp")["id"];
  ASSERT_TRUE(StateRemove("velmora_network_dhcp_option_set.corp")) << LastOutput();
  ASSERT_TRUE(Import("velmora_network_dhcp_option_set.corp", id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  // Another server still replaces the set.
  Configure(R"(resource "velmora_network_dhcp_option_set" "corp" {
  name                = "corp"
  domain_name_servers = ["10.60.0.10", "10.60.0.11", "10.60.0.8"]
  ntp_servers         = ["10.60.0.12", "10.60.0.13"]
}
)");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
