// velmora_network_vpc_peering_connection, _vpc_cidr_block_association,
// _dhcp_option_set and _dhcp_options_association against the fake platform
// over loopback HTTP, with the waited deletes of the area's newer kinds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/generated/resource_network_dhcp_option_set.h"
#include "codegen/generated/resource_network_dhcp_option_set_resource.h"
#include "codegen/generated/resource_network_dhcp_options_association.h"
#include "codegen/generated/resource_network_dhcp_options_association_resource.h"
#include "codegen/generated/resource_network_route_table.h"
#include "codegen/generated/resource_network_route_table_resource.h"
#include "codegen/generated/resource_network_vpc_cidr_block_association.h"
#include "codegen/generated/resource_network_vpc_cidr_block_association_resource.h"
#include "codegen/generated/resource_network_vpc_peering_connection.h"
#include "codegen/generated/resource_network_vpc_peering_connection_resource.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using dhcpOptionSetModel = resource_network_dhcp_option_set::NetworkDhcpOptionSetModel;
using dhcpOptionsAssociationModel = resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationModel;
using routeTableModel = resource_network_route_table::NetworkRouteTableModel;
using vpcCidrBlockAssociationModel = resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationModel;
using vpcPeeringConnectionModel = resource_network_vpc_peering_connection::NetworkVpcPeeringConnectionModel;

using common::testing::Strings;
namespace types = tf::types;
using testing::Json;
using types::BoolValue;
using types::StringValue;

class VPCOptionsOverHTTP : public testing::NetworkOverHTTP {
 protected:
  void SetUp() override {
    NetworkOverHTTP::SetUp();
    left_ = MadeVPC("left", "10.8.0.0/16");
    right_ = MadeVPC("right", "10.9.0.0/16");
    // Drops the requests that made the two VPCs, so that a test's counts cover its own calls
    // alone.
    fake_.ClearRequests();
  }
  // The key of a VPC's record in the fake, for looking at what the platform holds without going
  // through a resource's Read.
  std::string VPCPath(const std::string& id) const { return "/v1/projects/p-one/network/vpcs/" + id; }
  std::string left_, right_;
};

// The three forms of auto_accept take two paths: unknown and null both send the accept, and a
// known false leaves it out. Each create below uses the same resource and the same pair of VPCs.
TEST_F(VPCOptionsOverHTTP, PeeringAcceptsUnlessToldAndAFailedAcceptIsStored) {
  Subject s = Make(resource_network_vpc_peering_connection::NewResourceForTest(client_, clock_));
  // Only the flag varies between plans, so a difference in outcome comes from it.
  auto plan = [&](BoolValue accept) {
    vpcPeeringConnectionModel m = s.NewPlan<vpcPeeringConnectionModel>();
    m.RequesterVpcId = StringValue::Known(left_);
    m.AccepterVpcId = StringValue::Known(right_);
    m.AutoAccept = accept;
    return m;
  };
  // An unknown flag counts as true: one accept is sent, the stored flag is the known true, and the
  // state is the one from after the accept.
  auto accepted = Stored<vpcPeeringConnectionModel>(s.Create(plan(BoolValue::Unknown())));
  EXPECT_EQ(accepted.State, StringValue::Known("active"));
  EXPECT_EQ(accepted.AutoAccept, BoolValue::Known(true));
  EXPECT_EQ(Sent("POST", "/actions/accept").size(), 1u);

  // Without this the accept of the first connection would still be listed, and the check for no
  // accept would fail.
  fake_.ClearRequests();
  auto pending = Stored<vpcPeeringConnectionModel>(s.Create(plan(BoolValue::Known(false))));
  EXPECT_EQ(pending.State, StringValue::Known("pending-acceptance"));
  EXPECT_EQ(pending.AutoAccept, BoolValue::Known(false));
  EXPECT_TRUE(Sent("POST", "/actions/accept").empty());
  // Accepted out of band: Read shows it and keeps the flag.
  fake_.Put("/v1/projects/p-one/network/vpc-peering-connections/" + pending.Id.ValueString(),
            [&] {
              // Copies the stored record and changes its state alone, so Read meets an otherwise
              // unchanged connection.
              Json c = *fake_.Get("/v1/projects/p-one/network/vpc-peering-connections/" + pending.Id.ValueString());
              c["state"] = "active";
              return c;
            }());
  vpcPeeringConnectionModel read;
  // Get fills `read` as a side effect of the assertion; the checks after it depend on that.
  ASSERT_FALSE(s.Read(pending).state.Get(read).HasError());
  EXPECT_EQ(read.State, StringValue::Known("active"));
  // The flag records the choice made at create and isn't worked out from the state, so an active
  // connection can still hold false. Turning it to true here would show up as a difference from
  // the configuration.
  EXPECT_EQ(read.AutoAccept, BoolValue::Known(false));

  // The accept refused: the connection is stored with the error (tainted).
  fake_.FailNext(1, 409, "", "/v1/projects/p-one/network/vpc-peering-connections/", "POST");
  // The fault's path prefix ends in a slash and so covers paths below the collection, not the
  // collection itself. The create's own POST therefore succeeds, and the single failure is left
  // for the accept.
  auto refused = s.Create(plan(BoolValue::Null()));
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Accept VPC peering connection");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 409")) << refused.diagnostics[0].detail;
  ASSERT_FALSE(refused.state.IsNull());
  // Terraform takes no unknown values in a state after an apply, even one that failed. The null
  // flag of this plan has to be settled although the accept brought no record back.
  EXPECT_TRUE(refused.state.Raw().IsWhollyKnown());
  vpcPeeringConnectionModel kept;
  ASSERT_FALSE(refused.state.Get(kept).HasError());
  EXPECT_TRUE(kept.Id.ValueString().starts_with("pcx-"));
  // No answer of the accept was there to copy, so the state is still the one the create returned.
  EXPECT_EQ(kept.State, StringValue::Known("pending-acceptance"));

  // A VPC peering with itself is the platform's refusal of the create.
  vpcPeeringConnectionModel loop = plan(BoolValue::Null());
  loop.AccepterVpcId = StringValue::Known(left_);
  auto self = s.Create(loop);
  ASSERT_TRUE(self.diagnostics.HasError());
  EXPECT_EQ(self.diagnostics[0].summary, "Create VPC peering connection");
  // Here nothing was created, so there is nothing to track. This is the contrast with the refused
  // accept, where an existing connection has to stay in the state.
  EXPECT_TRUE(self.state.IsNull());
}

// An association has no identifier of its own: its Id is the VPC's, a slash and the block. Read
// finds it by comparing the block's text with the VPC's list.
TEST_F(VPCOptionsOverHTTP, ABlockAssociationMatchesTheListedTextExactly) {
  Subject s = Make(resource_network_vpc_cidr_block_association::NewResourceForTest(client_, clock_));
  auto plan = [&](const std::string& block) {
    vpcCidrBlockAssociationModel m = s.NewPlan<vpcCidrBlockAssociationModel>();
    m.VpcId = StringValue::Known(left_);
    m.CidrBlock = StringValue::Known(block);
    return m;
  };
  auto exact = Stored<vpcCidrBlockAssociationModel>(s.Create(plan("10.20.0.0/16")));
  EXPECT_EQ(exact.Id, StringValue::Known(left_ + "/10.20.0.0/16"));
  EXPECT_FALSE(s.Read(exact).state.IsNull());
  // Listed as 10.21.0.0/16: the configured text is not in the list.
  auto other_form = Stored<vpcCidrBlockAssociationModel>(s.Create(plan("10.021.0.0/16")));
  EXPECT_TRUE(s.Read(other_form).state.IsNull());
  // Overlap and a subnet still carved from the block are refusals.
  auto overlap = s.Create(plan("10.9.0.0/16"));
  ASSERT_TRUE(overlap.diagnostics.HasError());
  EXPECT_EQ(overlap.diagnostics[0].summary, "Associate VPC CIDR block");
  EXPECT_TRUE(overlap.diagnostics[0].detail.starts_with("http 409: ")) << overlap.diagnostics[0].detail;
  fake_.Put("/v1/projects/p-one/network/subnets/subnet-carved",
            {{"id", "subnet-carved"}, {"vpcId", left_}, {"cidrBlock", "10.20.1.0/24"}});
  auto busy = s.Delete(exact);
  ASSERT_TRUE(busy.diagnostics.HasError());
  EXPECT_EQ(busy.diagnostics[0].summary, "Disassociate VPC CIDR block");
  EXPECT_TRUE(busy.diagnostics[0].detail.starts_with("http 409: ")) << busy.diagnostics[0].detail;
  fake_.Delete("/v1/projects/p-one/network/subnets/subnet-carved");
  // The refused delete changed nothing, so the same model can be deleted again once the subnet is
  // gone.
  ASSERT_FALSE(s.Delete(exact).diagnostics.HasError());
  // The refused attempt sent this request too; back() picks the latest.
  EXPECT_EQ(*Sent("POST", "/actions/disassociate-cidr-block").back().JsonBody(), Json({{"cidrBlock", "10.20.0.0/16"}}));
  // Disassociated already, or the VPC gone: done.
  EXPECT_FALSE(s.Delete(exact).diagnostics.HasError());
  EXPECT_TRUE(s.Read(exact).state.IsNull());
  // Points the model at a VPC that doesn't exist. Read and Delete both have to take the missing
  // parent as the association being gone, not as an error.
  exact.VpcId = StringValue::Known("vpc-missing");
  EXPECT_TRUE(s.Read(exact).state.IsNull());
  EXPECT_FALSE(s.Delete(exact).diagnostics.HasError());
}

TEST_F(VPCOptionsOverHTTP, DhcpSetsSendOnlyWhatIsSetAndReadTheirOptions) {
  Subject s = Make(resource_network_dhcp_option_set::NewResourceForTest(client_, clock_));
  dhcpOptionSetModel bare = s.NewPlan<dhcpOptionSetModel>();
  // A known empty list, while the other options stay as NewPlan left them. Neither form may reach
  // the request.
  bare.DomainNameServers = Strings({});
  auto plain = Stored<dhcpOptionSetModel>(s.Create(bare));
  // The expected body is an empty object, `{}`, which is not the same JSON value as null.
  EXPECT_EQ(*Sent("POST", "/dhcp-option-sets").back().JsonBody(), Json::object());
  // With no name in the request, the stored name is the set's identifier.
  EXPECT_EQ(plain.Name, plain.Id);
  EXPECT_EQ(plain.DomainNameServers, Strings({}));
  // Read keeps the empty and null forms of what the platform has none of.
  dhcpOptionSetModel read;
  ASSERT_FALSE(s.Read(plain).state.Get(read).HasError());
  // The platform reports no servers of either kind, so the answer can't tell an empty list from a
  // null one. The prior state decides: DomainNameServers was empty and stays empty, NtpServers was
  // null and stays null. Otherwise the next plan would show a change nobody made.
  EXPECT_EQ(read.DomainNameServers, Strings({}));
  EXPECT_TRUE(read.NtpServers.IsNull());
  EXPECT_TRUE(read.DomainName.IsNull());

  // An imported set reads its options.
  dhcpOptionSetModel full = s.NewPlan<dhcpOptionSetModel>();
  full.Name = StringValue::Known("corp");
  full.DomainName = StringValue::Known("corp.example");
  full.DomainNameServers = Strings({"10.0.0.2", "10.0.0.3"});
  full.NtpServers = Strings({"10.0.0.4"});
  auto made = Stored<dhcpOptionSetModel>(s.Create(full));
  // The lists keep the planned order in the body, and each member appears under its API name.
  EXPECT_EQ(*Sent("POST", "/dhcp-option-sets").back().JsonBody(),
            Json({{"name", "corp"},
                  {"domainName", "corp.example"},
                  {"domainNameServers", {"10.0.0.2", "10.0.0.3"}},
                  {"ntpServers", {"10.0.0.4"}}}));
  // Holds just the identifier and the project, so every option checked below must come from the
  // platform's answer and not from prior state.
  dhcpOptionSetModel imported;
  imported.Id = made.Id;
  imported.ProjectId = made.ProjectId;
  dhcpOptionSetModel after;
  ASSERT_FALSE(s.Read(imported).state.Get(after).HasError());
  EXPECT_EQ(after.Name, StringValue::Known("corp"));
  EXPECT_EQ(after.DomainName, full.DomainName);
  EXPECT_EQ(after.DomainNameServers, full.DomainNameServers);
  EXPECT_EQ(after.NtpServers, full.NtpServers);

  // Calls Update directly, with equal models. It fails even when nothing differs, because a
  // changed set is meant to be replaced.
  auto refused = s.Update(made, made);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Internal");
  EXPECT_EQ(refused.diagnostics[0].detail,
            "velmora_network_dhcp_option_set is immutable; all changes force replacement");
}

// The association is a member of the VPC's record, dhcpOptionsId, and not an object of its own.
// Read and Delete must therefore compare that member with the set in their state before they act
// on it.
TEST_F(VPCOptionsOverHTTP, ADhcpAssociationResetsOnlyItsOwnSet) {
  Subject sets = Make(resource_network_dhcp_option_set::NewResourceForTest(client_, clock_));
  auto make_set = [&](const std::string& name) {
    dhcpOptionSetModel m = sets.NewPlan<dhcpOptionSetModel>();
    m.Name = StringValue::Known(name);
    return Stored<dhcpOptionSetModel>(sets.Create(m)).Id.ValueString();
  };
  const std::string corp = make_set("corp");
  const std::string lab = make_set("lab");
  Subject s = Make(resource_network_dhcp_options_association::NewResourceForTest(client_, clock_));
  // `set` may be empty, which stands for the platform's defaults.
  auto plan = [&](const std::string& set) {
    dhcpOptionsAssociationModel m = s.NewPlan<dhcpOptionsAssociationModel>();
    m.VpcId = StringValue::Known(left_);
    m.DhcpOptionsId = StringValue::Known(set);
    return m;
  };
  auto old = Stored<dhcpOptionsAssociationModel>(s.Create(plan(corp)));
  EXPECT_EQ(old.Id, StringValue::Known(left_ + "/" + corp));
  EXPECT_EQ(fake_.Get(VPCPath(left_))->value("dhcpOptionsId", ""), corp);
  EXPECT_FALSE(s.Read(old).state.IsNull());

  // A newer association: the old one reads as gone, and its delete leaves
  // the newer set in place.
  auto newer = Stored<dhcpOptionsAssociationModel>(s.Create(plan(lab)));
  // The VPC now holds lab while the old state names corp, so the old association no longer exists.
  EXPECT_TRUE(s.Read(old).state.IsNull());
  // Both creates sent an associate call. Clearing them lets the next checks see what the deletes
  // send.
  fake_.ClearRequests();
  ASSERT_FALSE(s.Delete(old).diagnostics.HasError());
  EXPECT_TRUE(Sent("POST", "/actions/associate-dhcp-options").empty());
  EXPECT_EQ(fake_.Get(VPCPath(left_))->value("dhcpOptionsId", ""), lab);

  // Its own set: reset with an empty identifier, not an empty body.
  ASSERT_FALSE(s.Delete(newer).diagnostics.HasError());
  auto resets = Sent("POST", "/actions/associate-dhcp-options");
  // Exactly one over both deletes: the old association's sent none, its own set being no longer in
  // place.
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_EQ(*resets[0].JsonBody(), Json({{"dhcpOptionsId", ""}}));
  // The reset removes the member from the record; it doesn't leave an empty text behind.
  EXPECT_FALSE(fake_.Get(VPCPath(left_))->contains("dhcpOptionsId"));

  // The defaults are an association of "" while the VPC holds none.
  auto defaults = Stored<dhcpOptionsAssociationModel>(s.Create(plan("")));
  // With an empty set the Id ends in the slash.
  EXPECT_EQ(defaults.Id, StringValue::Known(left_ + "/"));
  // The VPC has no dhcpOptionsId at this point, and Read must treat the absent member as equal to
  // the state's "".
  EXPECT_FALSE(s.Read(defaults).state.IsNull());
  defaults.VpcId = StringValue::Known("vpc-missing");
  EXPECT_TRUE(s.Read(defaults).state.IsNull());
  EXPECT_FALSE(s.Delete(defaults).diagnostics.HasError());
  auto unknown_set = s.Create(plan("dopt-missing"));
  ASSERT_TRUE(unknown_set.diagnostics.HasError());
  EXPECT_EQ(unknown_set.diagnostics[0].summary, "Associate DHCP options");
}

// The waited deletes: 202 then 404 (the wait reads until gone), 404 at once,
// a refusal, and a delete that never ends.
TEST_F(VPCOptionsOverHTTP, DeletesWaitUntilGoneAndTimeOutWithTheirKinds) {
  // Each of these three makers creates a new object and returns its identifier with a function
  // that deletes it. The function holds the stored model by value and makes its own resource on
  // each call, because `s` ends with the maker. That lets one object be deleted more than once.
  auto table = [&] {
    Subject s = Make(resource_network_route_table::NewResourceForTest(client_, clock_));
    routeTableModel m = s.NewPlan<routeTableModel>();
    m.VpcId = StringValue::Known(left_);
    auto stored = Stored<routeTableModel>(s.Create(m));
    return std::pair{stored.Id.ValueString(),
                     std::function<tf::resource::DeleteResponse()>([this, stored] {
                       return Make(resource_network_route_table::NewResourceForTest(client_, clock_)).Delete(stored);
                     })};
  };
  // The plan leaves auto_accept as NewPlan made it; the delete cases don't look at the
  // connection's state.
  auto peering = [&] {
    Subject s = Make(resource_network_vpc_peering_connection::NewResourceForTest(client_, clock_));
    vpcPeeringConnectionModel m = s.NewPlan<vpcPeeringConnectionModel>();
    m.RequesterVpcId = StringValue::Known(left_);
    m.AccepterVpcId = StringValue::Known(right_);
    auto stored = Stored<vpcPeeringConnectionModel>(s.Create(m));
    return std::pair{stored.Id.ValueString(), std::function<tf::resource::DeleteResponse()>([this, stored] {
                       return Make(resource_network_vpc_peering_connection::NewResourceForTest(client_, clock_))
                           .Delete(stored);
                     })};
  };
  auto dhcp = [&] {
    Subject s = Make(resource_network_dhcp_option_set::NewResourceForTest(client_, clock_));
    auto stored = Stored<dhcpOptionSetModel>(s.Create(s.NewPlan<dhcpOptionSetModel>()));
    return std::pair{stored.Id.ValueString(), std::function<tf::resource::DeleteResponse()>([this, stored] {
                       return Make(resource_network_dhcp_option_set::NewResourceForTest(client_, clock_)).Delete(stored);
                     })};
  };
  // `word` is how the time-out text begins, `summary` heads the errors, and `collection` is the
  // path segment used for faults and counts. `make` is called twice per kind, once for the object
  // that goes and once for the one that is refused.
  struct Kind {
    std::string word;
    std::string summary;
    std::string collection;
    std::function<std::pair<std::string, std::function<tf::resource::DeleteResponse()>>()> make;
  };
  const std::vector<Kind> kinds = {
      {"route table", "Delete route table", "route-tables", table},
      {"VPC peering connection", "Delete VPC peering connection", "vpc-peering-connections", peering},
      {"DHCP option set", "Delete DHCP option set", "dhcp-option-sets", dhcp},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.word);
    const std::string prefix = "/v1/projects/p-one/network/" + k.collection + "/";
    // Accepted: the wait reads until the object answers 404.
    auto [id, remove] = k.make();
    fake_.ClearRequests();
    auto done = remove();
    ASSERT_FALSE(done.diagnostics.HasError()) << done.diagnostics[0].detail;
    // Two reads or more show that the delete really waited and didn't stop at the first answer.
    EXPECT_GE(Sent("GET", "/" + k.collection + "/" + id).size(), 2u);
    EXPECT_FALSE(fake_.Get(prefix + id));
    // Gone already: done without a wait.
    fake_.ClearRequests();
    // The same object again: the DELETE now finds nothing, which counts as success and needs no
    // read.
    EXPECT_FALSE(remove().diagnostics.HasError());
    EXPECT_TRUE(Sent("GET", "/" + k.collection + "/" + id).empty());
    // Refused: the unexpected answer, no wait.
    auto [busy, remove_busy] = k.make();
    // The fault is tied to this one object and to DELETE, and is used up by the next such call.
    // Clearing the requests afterwards leaves it in place.
    fake_.FailNext(1, 409, "", prefix + busy, "DELETE");
    fake_.ClearRequests();
    auto refused = remove_busy();
    ASSERT_TRUE(refused.diagnostics.HasError());
    EXPECT_EQ(refused.diagnostics[0].summary, k.summary);
    EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 409")) << refused.diagnostics[0].detail;
    EXPECT_TRUE(Sent("GET", "/" + k.collection + "/" + busy).empty());
    // Accepted but never gone: the time-out names the kind.
    fake_.AddFault({.method = "DELETE", .path_prefix = prefix + busy, .times = 1, .status = 202});
    // The refused object still exists, so its delete can be tried again. The fault answers 202 in
    // place of the fake's own handling, so the object is never removed and the reads keep finding
    // it until the wait runs out.
    auto stuck = remove_busy();
    ASSERT_TRUE(stuck.diagnostics.HasError());
    EXPECT_EQ(stuck.diagnostics[0].summary, k.summary);
    // For a DHCP option set the text is "DHCP option set", the identifier, then "did not reach
    // deletion within 2m0s".
    EXPECT_EQ(stuck.diagnostics[0].detail, k.word + " " + busy + " did not reach deletion within 2m0s");
  }
}

}  // namespace
}  // namespace network
