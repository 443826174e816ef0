// The waited deletes of the flow log, the resolver inbound endpoint, the
// client VPN target network and the client VPN endpoint against the fake
// platform: answers that are no accepted delete, 404 as done, probes that
// never see the object go, and the wait until it does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "codegen/generated/resource_client_vpn_target_network_resource.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint_resource.h"
#include "codegen/generated/resource_flow_log.h"
#include "codegen/generated/resource_flow_log_resource.h"
#include "internal/resources/network/client_vpn_test_fixture.h"
#include "internal/resources/network/flow_log_test_model.h"
#include "internal/resources/network/resolver_inbound_endpoint_test_model.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using flowLogModel = resource_flow_log::FlowLogModel;

using tf::types::StringValue;

using DeleteWaitsOverHTTP = testing::NetworkWithSubnet;

// Makes one object of each kind, then takes each through the same four deletes: a refused one, one
// answered 404, one whose probes fail until the time-out, and one that completes. The first three
// must leave the object in the fake, because the last one still has to read it before it goes.
TEST_F(DeleteWaitsOverHTTP, EachKindJudgesItsAnswerAndWaitsUntilGone) {
  Subject logs = Make(resource_flow_log::NewResourceForTest(client_, clock_));
  flowLogModel log = logs.NewPlan<flowLogModel>();
  log.ResourceType = StringValue::Known("subnet");
  log.ResourceId = StringValue::Known(subnet_id_);
  log.LogGroupId = StringValue::Known("lg-audit");
  log.TrafficType = StringValue::Known("reject");
  // The plan is replaced by the state the create stored, since the paths below and the later
  // Delete need the id that the platform gave.
  log = Stored<flowLogModel>(logs.Create(log));

  Subject resolvers = Make(resource_dns_resolver_inbound_endpoint::NewResourceForTest(client_, clock_));
  resolverInboundEndpointModel rie = resolvers.NewPlan<resolverInboundEndpointModel>();
  rie.VpcId = StringValue::Known(vpc_id_);
  rie.FloatingIpId = StringValue::Known(fip_id_);
  rie = Stored<resolverInboundEndpointModel>(resolvers.Create(rie));

  Subject endpoints = Make(resource_client_vpn_endpoint::NewResourceForTest(client_, clock_));
  ClientVpnEndpointModel cvpn = endpoints.NewPlan<ClientVpnEndpointModel>();
  cvpn.VpcId = StringValue::Known(vpc_id_);
  cvpn.ClientCidrBlock = StringValue::Known("172.20.0.0/22");
  cvpn = Stored<ClientVpnEndpointModel>(endpoints.Create(cvpn));

  Subject networks = Make(resource_client_vpn_target_network::NewResourceForTest(client_, clock_));
  clientVpnTargetNetworkModel tn = networks.NewPlan<clientVpnTargetNetworkModel>();
  // Taken from the stored endpoint, so the endpoint has to be created before its target network is
  // planned.
  tn.ClientVpnEndpointId = cvpn.Id;
  tn.SubnetId = StringValue::Known(subnet_id_);
  tn = Stored<clientVpnTargetNetworkModel>(networks.Create(tn));
  // The create does not wait for the association to settle, so the state is still the one of its
  // first answer.
  EXPECT_EQ(tn.State, StringValue::Known("associating"));

  // What differs between the kinds: the path to put faults on, the error's summary, the noun and
  // id its time-out message is built from, and the delete to run.
  struct Kind {
    std::string name;
    std::string path;
    std::string id;
    std::string summary;
    std::string kind;
    int refused;  // a status this kind does not take for an accepted delete
    // The lambdas capture the subjects and models by reference; these live to the end of the test,
    // past the loop that calls them.
    std::function<tf::resource::DeleteResponse()> remove;
  };
  const std::string project = "/v1/projects/p-one/";
  const std::string endpoint_path = project + "network/client-vpn-endpoints/" + cvpn.Id.ValueString();
  // The target network goes before its endpoint, which refuses a delete
  // while subnets are associated.
  const std::vector<Kind> kinds = {
      {"flow log", project + "network/flow-logs/" + log.Id.ValueString(), log.Id.ValueString(), "Delete flow log",
       "flow log", 200, [&] { return logs.Delete(log); }},
      {"resolver", project + "dns/resolver-inbound-endpoints/" + rie.Id.ValueString(), rie.Id.ValueString(),
       "Delete resolver inbound endpoint", "resolver inbound endpoint", 409, [&] { return resolvers.Delete(rie); }},
      {"target network", endpoint_path + "/target-networks/" + tn.Id.ValueString(), tn.Id.ValueString(),
       "Disassociate client VPN target network", "client VPN target network association", 201,
       [&] { return networks.Delete(tn); }},
      {"endpoint", endpoint_path, cvpn.Id.ValueString(), "Delete client VPN endpoint", "client VPN endpoint", 409,
       [&] { return endpoints.Delete(cvpn); }},
  };
  // The order of the list matters here, as each round ends with its object really deleted.
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Each kind starts without faults and with an empty request record, so that the checks for no
    // GET do not count reads made during the creates or by the kind before.
    fake_.ClearFaults();
    fake_.ClearRequests();
    // The status need not be an error to be refused: a 200 for the flow log or a 201 for the
    // target network fails the delete as a 409 does for the others.
    fake_.AddFault({.method = "DELETE", .path_prefix = k.path, .status = k.refused, .body = R"({"code":"NO"})"});
    auto refused = k.remove();
    ASSERT_TRUE(refused.diagnostics.HasError());
    EXPECT_EQ(refused.diagnostics[0].summary, k.summary);
    EXPECT_EQ(refused.diagnostics[0].detail, "http " + std::to_string(k.refused) + R"(: {"code":"NO"})");
    // A refused delete must return at once, without starting the wait.
    EXPECT_TRUE(Sent("GET", k.path).empty());

    // The fault before this one has been used up by the refused delete, so this delete meets the
    // 404. It counts as already gone, with no error and no probe.
    fake_.AddFault({.method = "DELETE", .path_prefix = k.path, .status = 404});
    EXPECT_FALSE(k.remove().diagnostics.HasError());
    EXPECT_TRUE(Sent("GET", k.path).empty());

    // Probes that never see a 404: the wait's time-out, two minutes on.
    fake_.AddFault({.method = "GET", .path_prefix = k.path, .times = -1, .status = 500});
    // Time is taken from the clock the resources were made with, since that is the one their waits
    // run on.
    const auto started = clock_.Now();
    auto stuck = k.remove();
    ASSERT_TRUE(stuck.diagnostics.HasError());
    EXPECT_EQ(stuck.diagnostics[0].summary, k.summary);
    // For a flow log with id "x" this reads "flow log x did not reach deletion within 2m0s": the
    // 500s of the probes do not show in the message.
    EXPECT_EQ(stuck.diagnostics[0].detail, k.kind + " " + k.id + " did not reach deletion within 2m0s");
    // A lower bound only, so a wait that ends somewhat past its limit passes too.
    EXPECT_GE(clock_.Now() - started, std::chrono::seconds(120));

    // The GET fault has no end of its own (times is -1) and would hide the 404 from the last
    // delete; the record is emptied so that the count below covers this delete alone.
    fake_.ClearFaults();
    fake_.ClearRequests();
    auto done = k.remove();
    // The streamed detail is evaluated only when the assertion fails, so indexing the diagnostics
    // is fine while there are none.
    ASSERT_FALSE(done.diagnostics.HasError()) << done.diagnostics[0].detail;
    EXPECT_FALSE(fake_.Get(k.path).has_value());
    // Two reads at least: one that still finds the object and a later one that gets the 404.
    EXPECT_GE(Sent("GET", k.path).size(), 2u) << "the wait reads until the object answers 404";
  }
}

}  // namespace
}  // namespace network
