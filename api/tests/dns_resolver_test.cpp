// The DNS resolver against the fake platform over loopback HTTP: rules
// addressed by VPC in the query, and inbound endpoints and firewall rule
// groups that keep absent apart from empty.
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/dns.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/dns_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Against the fake platform ------------------------------------------

using areatest::DnsOverHTTP;
using areatest::kInboundEndpoint;
using areatest::kResolverRule;

// Follows one rule through create, read and delete. Create carries the VPC in the body, while read
// and delete carry it in the query, so each step checks the request the fake recorded as well as
// the decoded answer.
TEST_F(DnsOverHTTP, ResolverRulesAreAddressedByVpcInTheQuery) {
  // Echoes the body the client sent, so the domain, the forward address and the VPC id in the
  // decoded rule have made the trip both ways. A body that is not JSON gets a 400, which leaves
  // JSON201 unset and stops the test at the assertion below.
  fake_.Handle("POST", "/v1/projects/{projectId}/dns/resolver-rules", [](const fakeapi::Request& request) -> std::optional<fakeapi::Reply> {
    auto body = request.JsonBody();
    if (!body) return fakeapi::ProblemReply(400, "INVALID_ARGUMENT", "not JSON");
    fakeapi::Json rule = *body;
    rule["id"] = 42;
    // A value the client sent is kept, and false stands in only when the key is absent, as it is
    // for both flags in this request.
    rule["recurse"] = rule.value("recurse", false);
    rule["forwardTls"] = rule.value("forwardTls", false);
    return fakeapi::Reply::JSON(201, rule);
  });
  auto created = client_.CreateResolverRuleWithResponse(
      ctx_, "p1", CreateResolverRuleRequest{.Domain = "corp.example", .ForwardTo = {"10.0.0.2"}, .VpcId = "vpc 1"});
  ASSERT_TRUE(created && created->JSON201) << (created ? created->Body : created.error().Text());
  EXPECT_EQ(created->JSON201->Id, 42);
  // The echoed rule has no key for blocked targets, yet the field reads as an empty list.
  EXPECT_TRUE(created->JSON201->BlockedTargets.empty());
  // Comparing the whole text shows that optional fields left unset, such as the two flags, are
  // omitted and not sent as null or false.
  EXPECT_EQ(fake_.Requests().back().body, R"({"domain":"corp.example","forwardTo":["10.0.0.2"],"vpcId":"vpc 1"})");

  // The handler above covers only POST on the collection, so the read by id needs its own document
  // at the path of rule 42.
  fake_.Put("/v1/projects/p1/dns/resolver-rules/42", fakeapi::Json::parse(kResolverRule));
  // The id comes from the created rule and is "vpc 1"; its space is what makes the query check
  // below exercise escaping.
  GetResolverRuleParams where{.VpcId = created->JSON201->VpcId};
  auto read = client_.GetResolverRuleWithResponse(ctx_, "p1", created->JSON201->Id, &where);
  ASSERT_TRUE(read && read->JSON200) << (read ? read->Body : read.error().Text());
  EXPECT_EQ(read->JSON200->ForwardTo, (List<std::string>{"10.0.0.2"}));
  auto sent = fake_.Requests().back();
  EXPECT_EQ(sent.path, "/v1/projects/p1/dns/resolver-rules/42");
  // The space travels as "+", and the fake's Param turns it back into "vpc 1".
  EXPECT_EQ(sent.query, "vpcId=vpc+1");
  EXPECT_EQ(sent.Param("vpcId"), "vpc 1");

  DeleteResolverRuleParams del{.VpcId = "vpc-1"};
  auto deleted = client_.DeleteResolverRuleWithResponse(ctx_, "p1", 42, &del);
  ASSERT_TRUE(deleted) << deleted.error().Text();
  EXPECT_EQ(deleted->StatusCode(), 204);
  // A 204 fills no problem field, and the status code is the only sign of success.
  EXPECT_FALSE(deleted->ApplicationproblemJSON400 || deleted->ApplicationproblemJSON404);
  EXPECT_EQ(fake_.Requests().back().method, "DELETE");
  EXPECT_EQ(fake_.Requests().back().query, "vpcId=vpc-1");

  // The VPC entry is unhealthy while its one address is healthy, and neither gives a reason, so
  // Reason must stay unset at both levels.
  Answer(200, "/v1/projects/p1/dns/recursors",
         R"({"items":[{"healthy":false,"vpcId":"vpc-1","resolverAddresses":[
              {"address":"10.0.0.2","healthy":true,"subnetId":"subnet-1","checkedAt":"2024-05-01T10:00:00Z"}]}]})");
  auto recursors = client_.ListRecursorStatusesWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(recursors && recursors->JSON200);
  ASSERT_EQ(recursors->JSON200->Items.size(), 1u);
  EXPECT_FALSE(recursors->JSON200->Items[0].Reason);
  ASSERT_EQ(recursors->JSON200->Items[0].ResolverAddresses.size(), 1u);
  EXPECT_TRUE(recursors->JSON200->Items[0].ResolverAddresses[0].CheckedAt);
  EXPECT_FALSE(recursors->JSON200->Items[0].ResolverAddresses[0].Reason);
}

TEST_F(DnsOverHTTP, InboundEndpointsAndFirewallGroupsKeepAbsentApartFromEmpty) {
  auto endpoint = fakeapi::Json::parse(kInboundEndpoint);
  endpoint["state"] = "provisioning";
  // An explicit [] is stored here, because a missing key would decode to an unset field and not to
  // an empty list.
  endpoint["securityGroupIds"] = fakeapi::Json::array();
  // A list of one pair whose first element is a string becomes an object, here {"team":"net"}, and
  // not a nested array.
  endpoint["tags"] = {{"team", "net"}};
  fake_.Put("/v1/projects/p1/dns/resolver-inbound-endpoints/rie-1", endpoint);
  auto got = client_.GetResolverInboundEndpointWithResponse(ctx_, "p1", "rie-1");
  ASSERT_TRUE(got && got->JSON200) << (got ? got->Body : got.error().Text());
  const ResolverInboundEndpoint& e = *got->JSON200;
  // A state outside the enumeration does not fail the decoding: its text is kept and only Valid()
  // reports it.
  EXPECT_EQ(e.State.value, "provisioning");
  EXPECT_FALSE(e.State.Valid());
  ASSERT_TRUE(e.SecurityGroupIds);
  EXPECT_TRUE(e.SecurityGroupIds->empty());
  // These fields have no value in the answer, so they are unset, unlike the security groups, which
  // are set and empty.
  EXPECT_FALSE(e.SubnetIds || e.NicIds || e.AllowedCidrs || e.Address || e.DeletedAt);
  ASSERT_TRUE(e.Tags);
  EXPECT_EQ(e.Tags->at("team"), "net");

  Answer(200, "/v1/projects/p1/dns/resolver-inbound-endpoints", std::string(R"({"isTruncated":true,"items":[)") + kInboundEndpoint + "]}");
  auto list = client_.ListResolverInboundEndpointsWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(list && list->JSON200);
  EXPECT_EQ(list->JSON200->IsTruncated, true);
  ASSERT_EQ(list->JSON200->Items.size(), 1u);

  // A group list that names a next page decodes; the token has no place in the record.
  Answer(200, "/v1/projects/p1/dns/firewall-rule-groups",
         R"({"items":[{"id":"g-1","name":"n","projectId":"p1","domainCount":2,"managed":false},
                      {"id":"g-2","name":"m","projectId":"p1","domains":[{"action":"redirect","domain":"x.example"}],"vpcIds":[]}],
             "nextPageToken":"abc"})");
  auto groups = client_.ListFirewallRuleGroupsWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(groups && groups->JSON200) << (groups ? groups->Body : groups.error().Text());
  ASSERT_EQ(groups->JSON200->Items.size(), 2u);
  // The first group has a count and no domains, and the second the reverse, so both shapes must
  // decode within one list.
  const auto& counted = groups->JSON200->Items[0];
  EXPECT_EQ(counted.DomainCount, 2);
  EXPECT_EQ(counted.Managed, false);
  EXPECT_FALSE(counted.Domains || counted.VpcIds);
  const auto& listed = groups->JSON200->Items[1];
  ASSERT_TRUE(listed.Domains && listed.VpcIds);
  EXPECT_EQ((*listed.Domains)[0].Action.value, "redirect");
  EXPECT_FALSE((*listed.Domains)[0].Action.Valid());
  // An empty vpcIds is set here, where the first group, without the key, left it unset.
  EXPECT_TRUE(listed.VpcIds->empty());
}

}  // namespace
}  // namespace gen
