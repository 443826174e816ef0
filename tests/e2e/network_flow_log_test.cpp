// velmora_flow_log and velmora_dns_resolver_inbound_endpoint under the real
// CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Takes flow logs, inbound resolver endpoints and the admin meta pool through create, import,
// removal behind the CLI's back and destroy. The flow log and endpoint tests build on kNetwork,
// whose two floating IPs let two endpoints exist side by side. kNetwork has single braces because
// it is joined to other text or passed to fmt::format as an argument, never used as the format
// string. Where a test must show that an apply sent nothing, it clears the fake's request log just
// before that apply.
constexpr std::string_view kNetwork = R"(resource "velmora_vpc" "core" {
  name = "core"
}

resource "velmora_subnet" "inner" {
  name   = "inner"
  vpc_id = velmora_vpc.core.id
}

resource "velmora_floating_ip" "dns" {}

resource "velmora_floating_ip" "dns2" {}
)";

class FlowLogE2E : public VelmoraTest {};

TEST_F(FlowLogE2E, TheDefaultTrafficTypeImportAndAVanishedLog) {
  Configure(std::string(kNetwork) + R"(
resource "velmora_flow_log" "audit" {
  resource_type = "subnet"
  resource_id   = velmora_subnet.inner.id
  log_group_id  = "lg-audit"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto log = State("velmora_flow_log.audit");
  // Neither traffic_type nor vpc_id is configured: the first is the default, the second has to
  // come from the subnet's VPC.
  EXPECT_EQ(log["traffic_type"], "reject");
  EXPECT_EQ(log["vpc_id"], State("velmora_vpc.core")["id"]);
  const std::string id = log["id"];

  ASSERT_TRUE(StateRemove("velmora_flow_log.audit")) << LastOutput();
  // The import id is project/id here, while the endpoints and the meta pool below are imported by
  // their bare id.
  ASSERT_TRUE(Import("velmora_flow_log.audit", std::string(kProject) + "/" + id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // The state still lists the log, so the plan has to notice on refresh that it is gone and offer
  // to create it, not fail.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/network/flow-logs/{}", kProject, id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_flow_log.audit will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(FlowLogE2E, ResolverEndpointsKeepTheConfiguredListsAndImport) {
  // The platform sorts the allow list and leaves an empty one out.
  Configure(std::string(kNetwork) + R"(
resource "velmora_dns_resolver_inbound_endpoint" "onprem" {
  vpc_id         = velmora_vpc.core.id
  floating_ip_id = velmora_floating_ip.dns.id
  allowed_cidrs  = ["172.24.0.0/16", "10.8.0.0/16"]
  subnet_ids     = [velmora_subnet.inner.id]
}

resource "velmora_dns_resolver_inbound_endpoint" "closed" {
  vpc_id         = velmora_vpc.core.id
  floating_ip_id = velmora_floating_ip.dns2.id
  allowed_cidrs  = []
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto onprem = State("velmora_dns_resolver_inbound_endpoint.onprem");
  EXPECT_EQ(onprem["allowed_cidrs"], nlohmann::json({"172.24.0.0/16", "10.8.0.0/16"}));
  EXPECT_EQ(onprem["nic_ids"].size(), 1u);
  EXPECT_EQ(onprem["address"], State("velmora_floating_ip.dns")["address"]);
  // A configured [] must be stored as [] and not as null, since the CLI rejects an apply whose
  // result differs from the planned value.
  EXPECT_EQ(State("velmora_dns_resolver_inbound_endpoint.closed")["allowed_cidrs"], nlohmann::json::array());

  // Imported without lists of its own, an endpoint whose allow list is one
  // block plans nothing.
  Configure(std::string(kNetwork) + R"(
resource "velmora_dns_resolver_inbound_endpoint" "onprem" {
  vpc_id         = velmora_vpc.core.id
  floating_ip_id = velmora_floating_ip.dns.id
  allowed_cidrs  = ["172.24.0.0/16", "10.8.0.0/16"]
  subnet_ids     = [velmora_subnet.inner.id]
}

resource "velmora_dns_resolver_inbound_endpoint" "closed" {
  vpc_id         = velmora_vpc.core.id
  floating_ip_id = velmora_floating_ip.dns2.id
  allowed_cidrs  = ["192.0.2.0/24"]
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Read only after this apply, because going from [] to one block changes the members and can
  // give the endpoint a new id.
  const std::string closed = State("velmora_dns_resolver_inbound_endpoint.closed")["id"];
  ASSERT_TRUE(StateRemove("velmora_dns_resolver_inbound_endpoint.closed")) << LastOutput();
  ASSERT_TRUE(Import("velmora_dns_resolver_inbound_endpoint.closed", closed)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/dns/resolver-inbound-endpoints/{}", kProject, closed)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_dns_resolver_inbound_endpoint.closed will be created"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The platform answers each of an endpoint's lists sorted, and an import
// reads them in that order: the same members configured in another order
// are the same endpoint (a replacement would take inbound DNS down), other
// members still replace it.
TEST_F(FlowLogE2E, AnImportedResolverEndpointListedInAnotherOrderIsKept) {
  // Only the allow list of "onprem" and the subnets of "guarded" vary. The group ids of "guarded"
  // are fixed in reverse of their sorted order, so each import below reads at least one list in
  // another order than the configured one.
  const auto endpoints = [](std::string_view cidrs, std::string_view subnets) {
    return fmt::format(R"({}
resource "velmora_subnet" "outer" {{
  name   = "outer"
  vpc_id = velmora_vpc.core.id
}}

resource "velmora_dns_resolver_inbound_endpoint" "onprem" {{
  vpc_id         = velmora_vpc.core.id
  floating_ip_id = velmora_floating_ip.dns.id
  allowed_cidrs  = {}
  subnet_ids     = [velmora_subnet.inner.id]
}}

resource "velmora_dns_resolver_inbound_endpoint" "guarded" {{
  vpc_id             = velmora_vpc.core.id
  floating_ip_id     = velmora_floating_ip.dns2.id
  subnet_ids         = {}
  security_group_ids = ["sg-b", "sg-a"]
}}
)",
                       kNetwork, cidrs, subnets);
  };
  constexpr std::string_view kCidrs = R"(["172.24.0.0/16", "10.8.0.0/16"])";
  // The subnet ids don't exist yet, so the first apply names them by reference; literal ids can
  // follow only once they are in the state.
  Configure(endpoints(kCidrs, "[velmora_subnet.outer.id, velmora_subnet.inner.id]"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string onprem = State("velmora_dns_resolver_inbound_endpoint.onprem")["id"];
  const std::string guarded = State("velmora_dns_resolver_inbound_endpoint.guarded")["id"];
  // The subnets named against their sorted order (their ids are random).
  std::string first = State("velmora_subnet.inner")["id"];
  std::string second = State("velmora_subnet.outer")["id"];
  // After the swap first holds the lower id, and the list is written higher id first. With inner
  // "b" and outer "a", first becomes "a", second "b", and the list reads ["b", "a"].
  if (second < first) std::swap(first, second);
  const std::string subnets = fmt::format(R"(["{}", "{}"])", second, first);
  Configure(endpoints(kCidrs, subnets));
  // Depending on which random id is higher, this is either the order already in the state or its
  // reverse; both must plan nothing.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  for (const char* name : {"onprem", "guarded"}) {
    const std::string address = std::string("velmora_dns_resolver_inbound_endpoint.") + name;
    const std::string id = State(address)["id"];
    ASSERT_TRUE(StateRemove(address)) << LastOutput();
    ASSERT_TRUE(Import(address, id)) << LastOutput();
  }
  EXPECT_EQ(State("velmora_dns_resolver_inbound_endpoint.onprem")["allowed_cidrs"],
            nlohmann::json({"10.8.0.0/16", "172.24.0.0/16"}));
  auto imported = State("velmora_dns_resolver_inbound_endpoint.guarded");
  EXPECT_EQ(imported["subnet_ids"], nlohmann::json({first, second}));
  EXPECT_EQ(imported["security_group_ids"], nlohmann::json({"sg-a", "sg-b"}));
  // Forgets the calls made so far, the creates included, so that the checks below see only what
  // the next apply sends.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  EXPECT_TRUE(Calls("POST", fmt::format("/v1/projects/{}/dns/resolver-inbound-endpoints", kProject)).empty());
  EXPECT_TRUE(Calls("DELETE", fmt::format("/v1/projects/{}/dns/resolver-inbound-endpoints", kProject)).empty());
  // Unchanged ids confirm from the state's side that neither endpoint was made anew.
  EXPECT_EQ(State("velmora_dns_resolver_inbound_endpoint.onprem")["id"], onprem);
  EXPECT_EQ(State("velmora_dns_resolver_inbound_endpoint.guarded")["id"], guarded);

  // Another member is another endpoint.
  Configure(endpoints(R"(["172.24.0.0/16", "10.9.0.0/16"])", subnets));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_dns_resolver_inbound_endpoint.onprem must be replaced"), std::string::npos)
      << LastOutput();
  EXPECT_EQ(LastOutput().find("guarded must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_dns_resolver_inbound_endpoint.onprem")["allowed_cidrs"],
            nlohmann::json({"172.24.0.0/16", "10.9.0.0/16"}));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// An endpoint with an empty allow list answers without one, which an import
// reads as null: the configured [] then plans that list alone, in place, and
// the apply sends nothing.
TEST_F(FlowLogE2E, AnImportedResolverEndpointWithAnEmptyAllowListIsKept) {
  Configure(std::string(kNetwork) + R"(
resource "velmora_dns_resolver_inbound_endpoint" "closed" {
  vpc_id         = velmora_vpc.core.id
  floating_ip_id = velmora_floating_ip.dns.id
  allowed_cidrs  = []
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string address = "velmora_dns_resolver_inbound_endpoint.closed";
  const std::string id = State(address)["id"];
  ASSERT_TRUE(StateRemove(address)) << LastOutput();
  ASSERT_TRUE(Import(address, id)) << LastOutput();
  EXPECT_TRUE(State(address)["allowed_cidrs"].is_null());
  // The state holds null and the configuration [], a difference the CLI reports as a change even
  // though the platform would see none.
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_EQ(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Looks at everything under /v1/, not just the endpoints, so a stray call for another resource
  // would show up too.
  EXPECT_TRUE(Calls("POST", "/v1/").empty());
  EXPECT_TRUE(Calls("DELETE", "/v1/").empty());
  EXPECT_EQ(State(address)["id"], id);
  EXPECT_EQ(State(address)["allowed_cidrs"], nlohmann::json::array());
  // An update that sends nothing still has to carry the computed values, such as the address, over
  // into the new state.
  EXPECT_EQ(State(address)["address"], State("velmora_floating_ip.dns")["address"]);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

class MetaPoolE2E : public VelmoraTest {};

TEST_F(MetaPoolE2E, AStateChangesInPlaceAndDestroyOnlyDrains) {
  auto pool = [](std::string_view state) {
    return fmt::format(R"(resource "velmora_admin_meta_fip_pool" "public" {{
  cidr  = "198.51.100.0/22"
{}
}}
)",
                       state);
  };
  // A pool planned "draining" is made so after its create.
  Configure(pool(R"(  state = "draining")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_admin_meta_fip_pool.public");
  const std::string id = created["id"];
  EXPECT_EQ(created["state"], "draining");
  // Region and carve_prefix are not configured, so these two values are defaults.
  EXPECT_EQ(created["region"], "region-1");
  EXPECT_EQ(created["carve_prefix"], 24);

  Configure(pool(R"(  state = "active")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  EXPECT_EQ(State("velmora_admin_meta_fip_pool.public")["id"], id);
  EXPECT_EQ(State("velmora_admin_meta_fip_pool.public")["state"], "active");

  ASSERT_TRUE(StateRemove("velmora_admin_meta_fip_pool.public")) << LastOutput();
  ASSERT_TRUE(Import("velmora_admin_meta_fip_pool.public", id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // The list no longer holding the pool plans a new one.
  auto pool_json = fake().Object("/v1/admin/network/meta-fip-pools/" + id);
  ASSERT_TRUE(pool_json && pool_json->has_value());
  ASSERT_TRUE(fake().RemoveObject("/v1/admin/network/meta-fip-pools/" + id));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_admin_meta_fip_pool.public will be created"), std::string::npos)
      << LastOutput();
  // Planning did not drop the pool from the state, so with the record restored the destroy has a
  // pool to drain.
  ASSERT_TRUE(fake().PutObject("/v1/admin/network/meta-fip-pools/" + id, **pool_json));

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto kept = fake().Object("/v1/admin/network/meta-fip-pools/" + id);
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept->has_value()) << "destroy drains the pool and keeps it";
  // The pool was last set to "active", so "draining" can only come from the destroy.
  EXPECT_EQ((**kept)["state"], "draining");
}

}  // namespace
}  // namespace e2e
