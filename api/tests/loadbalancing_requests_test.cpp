// Load balancing and certificate manager queries as they reach the fake
// platform over loopback HTTP: keys in the declared order and escaped, and
// target pages that follow their token.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/loadbalancing.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/json.h"
#include "api/gen/request.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/loadbalancing_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::LoadBalancingOverHTTP;

// Query keys: only the set ones, in the declared order (limit before
// page_token, the certificate filters after them), escaped as query
// components; an empty text or a zero is still sent; `force` as true/false.
TEST_F(LoadBalancingOverHTTP, QueriesKeepTheirOrderAndEscaping) {
  // This one answer serves each row of the table, deletes included; only the requests are looked
  // at, and the calls merely have to succeed.
  Answer(200, "application/json", R"({"items":[]})");
  ListAcmCertificatesParams certs_all;
  certs_all.Limit = 10;
  certs_all.PageToken = "a+b/c";
  certs_all.Type = ListAcmCertificatesParamsType::kPublic;
  certs_all.Status = ListAcmCertificatesParamsStatus::kPendingValidation;
  certs_all.Domain = "*.example.com&x";
  ListAcmCertificatesParams certs_empty_domain;
  // Setting a field to an empty text is not the same as leaving it unset: this one goes out as
  // domain= while an unset Domain leaves the key out.
  certs_empty_domain.Domain = "";
  ListAcmCertificatesParams certs_odd_type;
  // The enumeration can be built from any text and is not checked before sending, so Imported goes
  // out with its capital letter.
  certs_odd_type.Type = ListAcmCertificatesParamsType("Imported");
  ListAcmDnsCredentialsParams creds_zero;
  creds_zero.Limit = 0;
  ListLoadBalancersParams lbs_both;
  lbs_both.Limit = 5;
  lbs_both.PageToken = "";
  ListACMEOrdersParams orders_both;
  orders_both.Limit = 2;
  orders_both.PageToken = "o=1";
  ListListenersParams listeners_both;
  listeners_both.Limit = 1;
  listeners_both.PageToken = "n";
  // A params object with nothing set gives the same empty query as a null pointer.
  ListListenerRulesParams rules_none;
  ListMiddlewaresParams middlewares_limit;
  middlewares_limit.Limit = 3;
  ListSSLCertificatesParams ssl_token;
  // In a query the space becomes a plus sign, t+t, whereas in a path segment it is written as %20.
  ssl_token.PageToken = "t t";
  ListTargetGroupsParams groups_token;
  groups_token.PageToken = "g?1";
  DescribeTargetHealthParams health_token;
  health_token.PageToken = "h#1";
  ListTargetsParams targets_both;
  targets_both.Limit = 100;
  targets_both.PageToken = "x&y=z";
  DeleteLoadBalancerParams lb_force;
  lb_force.Force = true;
  // Force has three states on the wire: unset sends no key, false sends force=false and true sends
  // force=true.
  DeleteLoadBalancerParams lb_unset;
  DeleteListenerParams listener_no_force;
  listener_no_force.Force = false;
  DeleteTargetGroupParams group_force;
  group_force.Force = true;

  const std::string acm = "/v1/projects/p1/acm";
  const std::string lb = "/v1/projects/p1/lb";
  struct Case {
    const char* name;
    // The lambdas capture by reference and pass pointers to the params above, so those objects
    // have to live until the loop below has run. Building the table sends nothing.
    std::function<bool()> call;
    const char* method;
    // The path is a std::string because most rows build it by concatenation; a const char* into
    // such a temporary would dangle once the table is built. The query column holds plain
    // literals.
    std::string path;
    const char* query;
  } cases[] = {
      {"certificates without params", [&] { return bool(client_.ListAcmCertificatesWithResponse(ctx_, "p1", nullptr)); },
       "GET", acm + "/certificates", ""},
      {"certificates with every key",
       [&] { return bool(client_.ListAcmCertificatesWithResponse(ctx_, "p1", &certs_all)); }, "GET",
       acm + "/certificates",
       "limit=10&page_token=a%2Bb%2Fc&type=public&status=pending_validation&domain=%2A.example.com%26x"},
      {"certificates by an empty domain",
       [&] { return bool(client_.ListAcmCertificatesWithResponse(ctx_, "p1", &certs_empty_domain)); }, "GET",
       acm + "/certificates", "domain="},
      {"certificates by a type outside the list",
       [&] { return bool(client_.ListAcmCertificatesWithResponse(ctx_, "p1", &certs_odd_type)); }, "GET",
       acm + "/certificates", "type=Imported"},
      {"DNS credentials with limit 0",
       [&] { return bool(client_.ListAcmDnsCredentialsWithResponse(ctx_, "p1", &creds_zero)); }, "GET",
       acm + "/dns-credentials", "limit=0"},
      {"domains take no query", [&] { return bool(client_.ListAcmDomainsWithResponse(ctx_, "p1")); }, "GET",
       acm + "/domains", ""},
      {"load balancers with an empty token",
       [&] { return bool(client_.ListLoadBalancersWithResponse(ctx_, "p1", &lbs_both)); }, "GET",
       lb + "/load-balancers", "limit=5&page_token="},
      {"ACME orders with both", [&] { return bool(client_.ListACMEOrdersWithResponse(ctx_, "p1", &orders_both)); },
       "GET", lb + "/acme-orders", "limit=2&page_token=o%3D1"},
      {"listeners with both",
       [&] { return bool(client_.ListListenersWithResponse(ctx_, "p1", "lb-1", &listeners_both)); }, "GET",
       lb + "/load-balancers/lb-1/listeners", "limit=1&page_token=n"},
      {"rules with nothing set",
       [&] { return bool(client_.ListListenerRulesWithResponse(ctx_, "p1", "l-1", &rules_none)); }, "GET",
       lb + "/listeners/l-1/rules", ""},
      {"middlewares by limit",
       [&] { return bool(client_.ListMiddlewaresWithResponse(ctx_, "p1", "lb-1", &middlewares_limit)); }, "GET",
       lb + "/load-balancers/lb-1/middlewares", "limit=3"},
      {"SSL certificates by token",
       [&] { return bool(client_.ListSSLCertificatesWithResponse(ctx_, "p1", &ssl_token)); }, "GET",
       lb + "/ssl-certificates", "page_token=t+t"},
      {"target groups by token only",
       [&] { return bool(client_.ListTargetGroupsWithResponse(ctx_, "p1", &groups_token)); }, "GET",
       lb + "/target-groups", "page_token=g%3F1"},
      {"target health by token only",
       [&] { return bool(client_.DescribeTargetHealthWithResponse(ctx_, "p1", "tg-1", &health_token)); }, "GET",
       lb + "/target-groups/tg-1/health", "page_token=h%231"},
      {"targets with both", [&] { return bool(client_.ListTargetsWithResponse(ctx_, "p1", "tg-1", &targets_both)); },
       "GET", lb + "/target-groups/tg-1/targets", "limit=100&page_token=x%26y%3Dz"},
      {"listener certificates take no query",
       [&] { return bool(client_.ListListenerCertificatesWithResponse(ctx_, "p1", "l-1")); }, "GET",
       lb + "/listeners/l-1/certificates", ""},
      {"load balancer delete forced",
       [&] { return bool(client_.DeleteLoadBalancerWithResponse(ctx_, "p1", "lb-1", &lb_force)); }, "DELETE",
       lb + "/load-balancers/lb-1", "force=true"},
      {"load balancer delete with force unset",
       [&] { return bool(client_.DeleteLoadBalancerWithResponse(ctx_, "p1", "lb-1", &lb_unset)); }, "DELETE",
       lb + "/load-balancers/lb-1", ""},
      {"load balancer delete without params",
       [&] { return bool(client_.DeleteLoadBalancerWithResponse(ctx_, "p1", "lb-1", nullptr)); }, "DELETE",
       lb + "/load-balancers/lb-1", ""},
      {"listener delete not forced",
       [&] { return bool(client_.DeleteListenerWithResponse(ctx_, "p1", "l-1", &listener_no_force)); }, "DELETE",
       lb + "/listeners/l-1", "force=false"},
      {"target group delete forced",
       [&] { return bool(client_.DeleteTargetGroupWithResponse(ctx_, "p1", "tg-1", &group_force)); }, "DELETE",
       lb + "/target-groups/tg-1", "force=true"},
      {"SSL certificate delete takes no query",
       [&] { return bool(client_.DeleteSSLCertificateWithResponse(ctx_, "p1", "c-1")); }, "DELETE",
       lb + "/ssl-certificates/c-1", ""},
  };
  for (const auto& c : cases) {
    // The log is emptied before each call, so that OnlyRequest finds the request of this row alone
    // and not those of the rows before it.
    fake_.ClearRequests();
    // A failed call stops the whole test here, since there may be no request to compare.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // The query is compared in its escaped form and without the question mark. For the row with
    // every key, the domain *.example.com&x has to arrive as %2A.example.com%26x; a bare & would
    // end the value and start another key.
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// The page token of an answer goes back as page_token and brings the next
// page; the client fetches one page per call.
TEST_F(LoadBalancingOverHTTP, TargetPagesFollowTheirToken) {
  // The targets are created under the very path that ListTargets asks for, so the pages come from
  // records the fake platform holds and not from an answer written out here.
  const std::string collection = "/v1/projects/p1/lb/target-groups/tg-1/targets";
  for (const char* id : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    fake_.Create(collection, {{"targetId", id}, {"targetGroupId", "tg-1"}, {"port", 80}, {"healthState", "initial"}});
  }
  ListTargetsParams params;
  // Three targets at two a page make a full page and a last page of one.
  params.Limit = 2;
  std::vector<std::string> ids;
  // Two rounds are enough; the bound of five keeps the test from running on if the token never
  // ended.
  for (int page = 0; page < 5; ++page) {
    auto rsp = client_.ListTargetsWithResponse(ctx_, "p1", "tg-1", &params);
    ASSERT_TRUE(rsp) << rsp.error().Text();
    ASSERT_TRUE(rsp->JSON200) << rsp->Body;
    for (const auto& t : rsp->JSON200->Items) ids.push_back(t.TargetId);
    // An unset token and an empty one both mean the last page. Without the check for empty, the
    // loop would ask again with page_token= and start over or fail.
    if (!rsp->JSON200->NextPageToken || rsp->JSON200->NextPageToken->empty()) break;
    // The same params object is used again, so the limit goes out with the token on the second
    // request too.
    params.PageToken = *rsp->JSON200->NextPageToken;
  }
  // The extra parentheses are needed because the preprocessor does not treat braces as grouping
  // and would split the macro's arguments at the commas.
  EXPECT_EQ(ids, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
  auto log = fake_.Requests();
  // Two requests for two pages: the loop stopped after the second, and filling the collection left
  // nothing in the log.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].query, "limit=2");
  // Only the start is compared, because the text of the token is up to the fake platform.
  EXPECT_TRUE(log[1].query.starts_with("limit=2&page_token=")) << log[1].query;
}

}  // namespace
}  // namespace gen
