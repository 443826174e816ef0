// Load balancing and the certificate manager through the generated client:
// what is particular to these operations (query order and escaping, exact
// bodies, the typed field each declared status fills, open objects kept as
// they came, the listener action), mostly over loopback HTTP against the
// fake platform.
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
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

constexpr areatest::Listed kLoadBalancingOperations[] = {
    {"AttachListenerCertificate", "POST", "/v1/projects/{projectId}/lb/listeners/{listenerId}/certificates"},
    {"AttachMiddleware", "POST", "/v1/projects/{projectId}/lb/rules/{listenerRuleId}/middlewares"},
    {"CreateAcmDnsCredential", "POST", "/v1/projects/{projectId}/acm/dns-credentials"},
    {"CreateAcmDomain", "POST", "/v1/projects/{projectId}/acm/domains"},
    {"CreateListener", "POST", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}/listeners"},
    {"CreateListenerRule", "POST", "/v1/projects/{projectId}/lb/listeners/{listenerId}/rules"},
    {"CreateLoadBalancer", "POST", "/v1/projects/{projectId}/lb/load-balancers"},
    {"CreateMiddleware", "POST", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}/middlewares"},
    {"CreateTargetGroup", "POST", "/v1/projects/{projectId}/lb/target-groups"},
    {"DeleteAcmCertificate", "DELETE", "/v1/projects/{projectId}/acm/certificates/{certificateId}"},
    {"DeleteAcmDnsCredential", "DELETE", "/v1/projects/{projectId}/acm/dns-credentials/{credentialId}"},
    {"DeleteAcmDomain", "DELETE", "/v1/projects/{projectId}/acm/domains/{domainId}"},
    {"DeleteListener", "DELETE", "/v1/projects/{projectId}/lb/listeners/{listenerId}"},
    {"DeleteListenerRule", "DELETE", "/v1/projects/{projectId}/lb/rules/{listenerRuleId}"},
    {"DeleteLoadBalancer", "DELETE", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}"},
    {"DeleteMiddleware", "DELETE", "/v1/projects/{projectId}/lb/middlewares/{middlewareId}"},
    {"DeleteSSLCertificate", "DELETE", "/v1/projects/{projectId}/lb/ssl-certificates/{certificateId}"},
    {"DeleteTargetGroup", "DELETE", "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}"},
    {"DeregisterTarget", "POST", "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}/targets/actions/deregister"},
    {"DescribeLoadBalancerReplicas", "GET", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}/replicas"},
    {"DescribeTargetHealth", "GET", "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}/health"},
    {"DetachListenerCertificate", "DELETE", "/v1/projects/{projectId}/lb/listeners/{listenerId}/certificates/{certificateId}"},
    {"DetachMiddleware", "DELETE", "/v1/projects/{projectId}/lb/rules/{listenerRuleId}/middlewares/{middlewareId}"},
    {"GetACMEOrder", "GET", "/v1/projects/{projectId}/lb/acme-orders/{orderId}"},
    {"GetAcmCertificate", "GET", "/v1/projects/{projectId}/acm/certificates/{certificateId}"},
    {"GetAcmCertificatePem", "GET", "/v1/projects/{projectId}/acm/certificates/{certificateId}/certificate"},
    {"GetAcmDnsCredential", "GET", "/v1/projects/{projectId}/acm/dns-credentials/{credentialId}"},
    {"GetAcmDomain", "GET", "/v1/projects/{projectId}/acm/domains/{domainId}"},
    {"GetAcmSettings", "GET", "/v1/admin/acm/settings"},
    {"GetFrontDoorAliases", "GET", "/v1/admin/front-door/aliases"},
    {"GetListener", "GET", "/v1/projects/{projectId}/lb/listeners/{listenerId}"},
    {"GetLoadBalancer", "GET", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}"},
    {"GetMiddleware", "GET", "/v1/projects/{projectId}/lb/middlewares/{middlewareId}"},
    {"GetSSLCertificate", "GET", "/v1/projects/{projectId}/lb/ssl-certificates/{certificateId}"},
    {"GetTargetGroup", "GET", "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}"},
    {"ImportAcmCertificate", "POST", "/v1/projects/{projectId}/acm/certificates/actions/import"},
    {"ListACMEOrders", "GET", "/v1/projects/{projectId}/lb/acme-orders"},
    {"ListAcmCertificateAttachments", "GET", "/v1/projects/{projectId}/acm/certificates/{certificateId}/attachments"},
    {"ListAcmCertificateOrders", "GET", "/v1/projects/{projectId}/acm/certificates/{certificateId}/orders"},
    {"ListAcmCertificates", "GET", "/v1/projects/{projectId}/acm/certificates"},
    {"ListAcmDnsCredentials", "GET", "/v1/projects/{projectId}/acm/dns-credentials"},
    {"ListAcmDomains", "GET", "/v1/projects/{projectId}/acm/domains"},
    {"ListListenerCertificates", "GET", "/v1/projects/{projectId}/lb/listeners/{listenerId}/certificates"},
    {"ListListenerRules", "GET", "/v1/projects/{projectId}/lb/listeners/{listenerId}/rules"},
    {"ListListeners", "GET", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}/listeners"},
    {"ListLoadBalancers", "GET", "/v1/projects/{projectId}/lb/load-balancers"},
    {"ListMiddlewares", "GET", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}/middlewares"},
    {"ListRuleMiddlewares", "GET", "/v1/projects/{projectId}/lb/rules/{listenerRuleId}/middlewares"},
    {"ListSSLCertificates", "GET", "/v1/projects/{projectId}/lb/ssl-certificates"},
    {"ListTargetGroups", "GET", "/v1/projects/{projectId}/lb/target-groups"},
    {"ListTargets", "GET", "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}/targets"},
    {"RegisterTarget", "POST", "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}/targets/actions/register"},
    {"RenewAcmCertificate", "POST", "/v1/projects/{projectId}/acm/certificates/{certificateId}/actions/renew"},
    {"RequestAcmCertificate", "POST", "/v1/projects/{projectId}/acm/certificates"},
    {"RequestSSLCertificate", "POST", "/v1/projects/{projectId}/lb/ssl-certificates/actions/request"},
    {"RotateAcmDnsCredentialToken", "PUT", "/v1/projects/{projectId}/acm/dns-credentials/{credentialId}/token"},
    {"SetListenerCertificates", "PUT", "/v1/projects/{projectId}/lb/listeners/{listenerId}/certificates"},
    {"TestAcmDirectory", "POST", "/v1/admin/acm/settings/actions/test-directory"},
    {"UpdateAcmSettings", "PUT", "/v1/admin/acm/settings"},
    {"UpdateFrontDoorAliases", "PUT", "/v1/admin/front-door/aliases"},
    {"UpdateLoadBalancer", "PATCH", "/v1/projects/{projectId}/lb/load-balancers/{loadBalancerId}"},
    {"UpdateTargetGroup", "PATCH", "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}"},
    {"UploadSSLCertificate", "POST", "/v1/projects/{projectId}/lb/ssl-certificates"},
    {"VerifyAcmDomain", "POST", "/v1/projects/{projectId}/acm/domains/{domainId}/actions/verify"},
};

TEST(LoadBalancingOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("loadbalancing");
  EXPECT_EQ(described.size(), std::size(kLoadBalancingOperations));
  EXPECT_EQ(described.size(), 64u);
  for (const auto& want : kLoadBalancingOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in loadbalancing.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(LoadBalancingOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kLoadBalancingOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

// A fake platform whose every /v1/ request gets the answer set last with
// Answer(), so that any status, content type and body can be given to any
// operation; without Answer() the requests reach the fake's object store.
class LoadBalancingOverHTTP : public areatest::AnsweringTest {};

// Query keys: only the set ones, in the declared order (limit before
// page_token, the certificate filters after them), escaped as query
// components; an empty text or a zero is still sent; `force` as true/false.
TEST_F(LoadBalancingOverHTTP, QueriesKeepTheirOrderAndEscaping) {
  Answer(200, "application/json", R"({"items":[]})");
  ListAcmCertificatesParams certs_all;
  certs_all.Limit = 10;
  certs_all.PageToken = "a+b/c";
  certs_all.Type = ListAcmCertificatesParamsType::kPublic;
  certs_all.Status = ListAcmCertificatesParamsStatus::kPendingValidation;
  certs_all.Domain = "*.example.com&x";
  ListAcmCertificatesParams certs_empty_domain;
  certs_empty_domain.Domain = "";
  ListAcmCertificatesParams certs_odd_type;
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
  ListListenerRulesParams rules_none;
  ListMiddlewaresParams middlewares_limit;
  middlewares_limit.Limit = 3;
  ListSSLCertificatesParams ssl_token;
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
  DeleteLoadBalancerParams lb_unset;
  DeleteListenerParams listener_no_force;
  listener_no_force.Force = false;
  DeleteTargetGroupParams group_force;
  group_force.Force = true;

  const std::string acm = "/v1/projects/p1/acm";
  const std::string lb = "/v1/projects/p1/lb";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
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
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// The page token of an answer goes back as page_token and brings the next
// page; the client fetches one page per call.
TEST_F(LoadBalancingOverHTTP, TargetPagesFollowTheirToken) {
  const std::string collection = "/v1/projects/p1/lb/target-groups/tg-1/targets";
  for (const char* id : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    fake_.Create(collection, {{"targetId", id}, {"targetGroupId", "tg-1"}, {"port", 80}, {"healthState", "initial"}});
  }
  ListTargetsParams params;
  params.Limit = 2;
  std::vector<std::string> ids;
  for (int page = 0; page < 5; ++page) {
    auto rsp = client_.ListTargetsWithResponse(ctx_, "p1", "tg-1", &params);
    ASSERT_TRUE(rsp) << rsp.error().Text();
    ASSERT_TRUE(rsp->JSON200) << rsp->Body;
    for (const auto& t : rsp->JSON200->Items) ids.push_back(t.TargetId);
    if (!rsp->JSON200->NextPageToken || rsp->JSON200->NextPageToken->empty()) break;
    params.PageToken = *rsp->JSON200->NextPageToken;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
  auto log = fake_.Requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].query, "limit=2");
  EXPECT_TRUE(log[1].query.starts_with("limit=2&page_token=")) << log[1].query;
}

// What each irregular request carries: method, path, content type and the
// exact body (keys in ascending order; optional keys only when set, also
// when false, zero or empty; required keys always, a list or open object
// never set as null; the actions send no body and no Content-Type).
TEST_F(LoadBalancingOverHTTP, RequestsCarryTheirExactBodies) {
  Answer(204, "", "");
  AcmRequestCertificateRequest public_cert;
  public_cert.DomainName = "www.example.com";
  public_cert.Type = AcmRequestCertificateRequestType::kPublic;
  AcmRequestCertificateRequest cert_no_sans = public_cert;
  cert_no_sans.SubjectAlternativeNames = List<std::string>::Empty();
  cert_no_sans.DnsProvider = AcmRequestCertificateRequestDnsProvider("route53");
  AcmImportCertificateRequest imported;
  imported.CertificatePem = "-----BEGIN CERTIFICATE-----\nMII\n-----END CERTIFICATE-----\n";
  imported.PrivateKeyPem = "k";
  UpdateAcmSettingsRequest settings_destroy;
  settings_destroy.ConfirmProduction = true;
  settings_destroy.Reset = List<UpdateAcmSettingsRequestReset>{UpdateAcmSettingsRequestReset::kEnabled,
                                                               UpdateAcmSettingsRequestReset::kValidationZone,
                                                               UpdateAcmSettingsRequestReset("bogus")};
  UpdateAcmSettingsRequest settings_false;
  settings_false.Enabled = false;
  settings_false.Staging = false;
  settings_false.ValidationZone = "";
  settings_false.Reset = List<UpdateAcmSettingsRequestReset>::Empty();
  AcmCreateDnsCredentialRequest credential;
  credential.Provider = AcmCreateDnsCredentialRequestProvider::kCloudflare;
  credential.Token = "secret";
  AcmCreateDnsCredentialRequest credential_no_zones = credential;
  credential_no_zones.Zones = List<std::string>::Empty();
  AcmCreateDomainBindingRequest cname_binding;
  cname_binding.Domain = "example.com";
  cname_binding.Solver = AcmCreateDomainBindingRequestSolver::kCname;
  UpdateFrontDoorAliasesRequest no_aliases;
  no_aliases.Aliases = List<FrontDoorAliasInput>::Empty();
  UpdateFrontDoorAliasesRequest one_alias;
  FrontDoorAliasInput alias;
  alias.Name = "www.example.com";
  alias.Request = Map<JSONValue>::Empty();
  FrontDoorAliasInput bare_alias;
  bare_alias.Name = "api.example.com";
  one_alias.Aliases = List<FrontDoorAliasInput>{alias, bare_alias};
  CreateLoadBalancerRequest lb_minimal;
  lb_minimal.Scheme = CreateLoadBalancerRequestScheme::kInternal;
  CreateLoadBalancerRequest lb_empty_lists;
  lb_empty_lists.Name = "web";
  lb_empty_lists.Scheme = CreateLoadBalancerRequestScheme::kInternetFacing;
  lb_empty_lists.SubnetIds = List<std::string>::Empty();
  lb_empty_lists.SecurityGroupIds = List<std::string>::Empty();
  lb_empty_lists.VpcId = "vpc-1";
  UpdateLoadBalancerRequest lb_no_groups;
  lb_no_groups.SecurityGroupIds = List<std::string>::Empty();
  UploadSSLCertificateRequest upload_empty;
  RequestSSLCertificateRequest ssl_no_names;
  ssl_no_names.Name = "c";
  RequestSSLCertificateRequest ssl_empty_names = ssl_no_names;
  ssl_empty_names.DomainNames = List<std::string>::Empty();
  CreateListenerRequest listener_empty_action;
  listener_empty_action.Port = 80;
  listener_empty_action.Protocol = CreateListenerRequestProtocol::kHTTP;
  CreateListenerRequest listener_forward;
  listener_forward.Port = 443;
  listener_forward.Protocol = CreateListenerRequestProtocol("https");
  listener_forward.DefaultAction.Type = "forward";
  listener_forward.DefaultAction.TargetGroupId = "tg-1";
  listener_forward.CertificateIds = List<std::string>{"c-1", "c-2"};
  CreateListenerRequest listener_fixed;
  listener_fixed.Port = 80;
  listener_fixed.Protocol = CreateListenerRequestProtocol::kHTTP;
  listener_fixed.DefaultAction.StatusCode = 0;
  listener_fixed.DefaultAction.ContentType = "text/plain";
  listener_fixed.DefaultAction.MessageBody = "";
  CreateListenerRequest listener_further;
  listener_further.Port = 80;
  listener_further.Protocol = CreateListenerRequestProtocol::kHTTP;
  listener_further.DefaultAction.Type = "forward";
  listener_further.DefaultAction.Set("weights", JSONValue::MakeObject({{"tg-2", JSONValue::Int(1)}}));
  listener_further.DefaultAction.Set("Audit", JSONValue::Bool(true));
  AttachCertificateRequest attach_first;
  attach_first.CertificateId = "c-1";
  attach_first.Position = 0;
  SetListenerCertificatesRequest certs_none;
  certs_none.CertificateIds = List<std::string>::Empty();
  CreateListenerRuleRequest rule_nested;
  rule_nested.Priority = 7;
  rule_nested.Conditions = Map<JSONValue>{{"path", JSONValue::String("/api/*")}};
  rule_nested.Actions = Map<JSONValue>{
      {"forward", JSONValue::MakeObject({{"targetGroupId", JSONValue::String("tg-1")},
                                         {"weights", JSONValue::MakeArray({JSONValue::Int(1), JSONValue()})}})}};
  CreateMiddlewareRequest middleware_bare;
  middleware_bare.Kind = CreateMiddlewareRequestKind::kRateLimit;
  middleware_bare.Name = "rl";
  CreateMiddlewareRequest middleware_empty_config = middleware_bare;
  middleware_empty_config.Kind = CreateMiddlewareRequestKind("Compress");
  middleware_empty_config.Config = Map<JSONValue>::Empty();
  AttachMiddlewareRequest attach_middleware;
  attach_middleware.MiddlewareId = "mw-1";
  CreateTargetGroupRequest group_minimal;
  group_minimal.TargetType = CreateTargetGroupRequestTargetType::kInstance;
  CreateTargetGroupRequest group_checked;
  group_checked.Name = "tg";
  group_checked.Port = 8080;
  group_checked.TargetType = CreateTargetGroupRequestTargetType::kAutoScalingGroup;
  group_checked.VpcId = "vpc-1";
  TargetGroupHealthCheck check;
  check.Enabled = false;
  check.IntervalMs = 5000;
  check.Path = "/healthz";
  check.HealthyThreshold = 2;
  group_checked.HealthCheck = check;
  UpdateTargetGroupRequest group_unchanged;
  RegisterTargetRequest target_minimal;
  target_minimal.Port = 80;
  target_minimal.TargetId = "i-1";
  DeregisterTargetRequest target_gone;
  target_gone.TargetId = "10.0.0.9";

  const std::string acm = "/v1/projects/p1/acm";
  const std::string lb = "/v1/projects/p1/lb";
  const char* kJSON = "application/json";
  struct Case {
    std::string name;
    std::function<bool()> call;
    std::string method;
    std::string path;
    std::string content_type;  // "" for none
    std::string body;
  } cases[] = {
      {"public certificate without names",
       [&] { return bool(client_.RequestAcmCertificateWithResponse(ctx_, "p1", public_cert)); }, "POST",
       acm + "/certificates", kJSON, R"({"domainName":"www.example.com","type":"public"})"},
      {"certificate with an empty name list and an unknown solver",
       [&] { return bool(client_.RequestAcmCertificateWithResponse(ctx_, "p1", cert_no_sans)); }, "POST",
       acm + "/certificates", kJSON,
       R"({"dnsProvider":"route53","domainName":"www.example.com","subjectAlternativeNames":[],"type":"public"})"},
      {"import", [&] { return bool(client_.ImportAcmCertificateWithResponse(ctx_, "p1", imported)); }, "POST",
       acm + "/certificates/actions/import", kJSON,
       R"({"certificatePem":"-----BEGIN CERTIFICATE-----\nMII\n-----END CERTIFICATE-----\n","privateKeyPem":"k"})"},
      {"renew has no body", [&] { return bool(client_.RenewAcmCertificateWithResponse(ctx_, "p1", "c-1")); }, "POST",
       acm + "/certificates/c-1/actions/renew", "", ""},
      {"settings with nothing set", [&] { return bool(client_.UpdateAcmSettingsWithResponse(ctx_, {})); }, "PUT",
       "/v1/admin/acm/settings", kJSON, "{}"},
      {"settings handed back", [&] { return bool(client_.UpdateAcmSettingsWithResponse(ctx_, settings_destroy)); },
       "PUT", "/v1/admin/acm/settings", kJSON,
       R"({"confirmProduction":true,"reset":["enabled","validationZone","bogus"]})"},
      {"settings set false and empty",
       [&] { return bool(client_.UpdateAcmSettingsWithResponse(ctx_, settings_false)); }, "PUT",
       "/v1/admin/acm/settings", kJSON, R"({"enabled":false,"reset":[],"staging":false,"validationZone":""})"},
      {"directory test with nothing set", [&] { return bool(client_.TestAcmDirectoryWithResponse(ctx_, {})); },
       "POST", "/v1/admin/acm/settings/actions/test-directory", kJSON, "{}"},
      {"credential with zones never set",
       [&] { return bool(client_.CreateAcmDnsCredentialWithResponse(ctx_, "p1", credential)); }, "POST",
       acm + "/dns-credentials", kJSON, R"({"provider":"cloudflare","token":"secret","zones":null})"},
      {"credential with no zones",
       [&] { return bool(client_.CreateAcmDnsCredentialWithResponse(ctx_, "p1", credential_no_zones)); }, "POST",
       acm + "/dns-credentials", kJSON, R"({"provider":"cloudflare","token":"secret","zones":[]})"},
      {"rotation without a token",
       [&] { return bool(client_.RotateAcmDnsCredentialTokenWithResponse(ctx_, "p1", "cr-1", {})); }, "PUT",
       acm + "/dns-credentials/cr-1/token", kJSON, "{}"},
      {"cname binding without credential",
       [&] { return bool(client_.CreateAcmDomainWithResponse(ctx_, "p1", cname_binding)); }, "POST",
       acm + "/domains", kJSON, R"({"domain":"example.com","solver":"cname"})"},
      {"verify has no body", [&] { return bool(client_.VerifyAcmDomainWithResponse(ctx_, "p1", "d-1")); }, "POST",
       acm + "/domains/d-1/actions/verify", "", ""},
      {"aliases never set", [&] { return bool(client_.UpdateFrontDoorAliasesWithResponse(ctx_, {})); }, "PUT",
       "/v1/admin/front-door/aliases", kJSON, R"({"aliases":null})"},
      {"aliases all removed", [&] { return bool(client_.UpdateFrontDoorAliasesWithResponse(ctx_, no_aliases)); },
       "PUT", "/v1/admin/front-door/aliases", kJSON, R"({"aliases":[]})"},
      {"aliases in the caller's order",
       [&] { return bool(client_.UpdateFrontDoorAliasesWithResponse(ctx_, one_alias)); }, "PUT",
       "/v1/admin/front-door/aliases", kJSON,
       R"({"aliases":[{"name":"www.example.com","request":{}},{"name":"api.example.com"}]})"},
      {"load balancer with only required keys",
       [&] { return bool(client_.CreateLoadBalancerWithResponse(ctx_, "p1", lb_minimal)); }, "POST",
       lb + "/load-balancers", kJSON, R"({"name":"","scheme":"internal","subnetIds":null,"vpcId":""})"},
      {"load balancer with empty lists",
       [&] { return bool(client_.CreateLoadBalancerWithResponse(ctx_, "p1", lb_empty_lists)); }, "POST",
       lb + "/load-balancers", kJSON,
       R"({"name":"web","scheme":"internet-facing","securityGroupIds":[],"subnetIds":[],"vpcId":"vpc-1"})"},
      {"load balancer update with nothing set",
       [&] { return bool(client_.UpdateLoadBalancerWithResponse(ctx_, "p1", "lb-1", {})); }, "PATCH",
       lb + "/load-balancers/lb-1", kJSON, "{}"},
      {"load balancer update clearing groups",
       [&] { return bool(client_.UpdateLoadBalancerWithResponse(ctx_, "p1", "lb-1", lb_no_groups)); }, "PATCH",
       lb + "/load-balancers/lb-1", kJSON, R"({"securityGroupIds":[]})"},
      {"upload of empty texts", [&] { return bool(client_.UploadSSLCertificateWithResponse(ctx_, "p1", upload_empty)); },
       "POST", lb + "/ssl-certificates", kJSON, R"({"certPem":"","keyPem":"","name":""})"},
      {"SSL request without names",
       [&] { return bool(client_.RequestSSLCertificateWithResponse(ctx_, "p1", ssl_no_names)); }, "POST",
       lb + "/ssl-certificates/actions/request", kJSON, R"({"domainNames":null,"name":"c"})"},
      {"SSL request with no names",
       [&] { return bool(client_.RequestSSLCertificateWithResponse(ctx_, "p1", ssl_empty_names)); }, "POST",
       lb + "/ssl-certificates/actions/request", kJSON, R"({"domainNames":[],"name":"c"})"},
      {"listener with an empty action",
       [&] { return bool(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", listener_empty_action)); }, "POST",
       lb + "/load-balancers/lb-1/listeners", kJSON, R"({"defaultAction":{},"port":80,"protocol":"HTTP"})"},
      {"listener forwarding, lower-case protocol sent unchanged",
       [&] { return bool(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", listener_forward)); }, "POST",
       lb + "/load-balancers/lb-1/listeners", kJSON,
       R"({"certificateIds":["c-1","c-2"],"defaultAction":{"targetGroupId":"tg-1","type":"forward"},)"
       R"("port":443,"protocol":"https"})"},
      {"listener answering itself with status 0",
       [&] { return bool(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", listener_fixed)); }, "POST",
       lb + "/load-balancers/lb-1/listeners", kJSON,
       R"({"defaultAction":{"contentType":"text/plain","messageBody":"","statusCode":0},"port":80,"protocol":"HTTP"})"},
      {"default action with further keys",
       [&] { return bool(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", listener_further)); }, "POST",
       lb + "/load-balancers/lb-1/listeners", kJSON,
       R"({"defaultAction":{"Audit":true,"type":"forward","weights":{"tg-2":1}},"port":80,"protocol":"HTTP"})"},
      {"certificate attached first",
       [&] { return bool(client_.AttachListenerCertificateWithResponse(ctx_, "p1", "l-1", attach_first)); }, "POST",
       lb + "/listeners/l-1/certificates", kJSON, R"({"certificateId":"c-1","position":0})"},
      {"certificates all removed",
       [&] { return bool(client_.SetListenerCertificatesWithResponse(ctx_, "p1", "l-1", certs_none)); }, "PUT",
       lb + "/listeners/l-1/certificates", kJSON, R"({"certificateIds":[]})"},
      {"certificates never set",
       [&] { return bool(client_.SetListenerCertificatesWithResponse(ctx_, "p1", "l-1", {})); }, "PUT",
       lb + "/listeners/l-1/certificates", kJSON, R"({"certificateIds":null})"},
      {"certificate detached",
       [&] { return bool(client_.DetachListenerCertificateWithResponse(ctx_, "p1", "l-1", "c-1")); }, "DELETE",
       lb + "/listeners/l-1/certificates/c-1", "", ""},
      {"rule with nothing set", [&] { return bool(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {})); },
       "POST", lb + "/listeners/l-1/rules", kJSON, R"({"actions":null,"conditions":null,"priority":0})"},
      {"rule with nested actions",
       [&] { return bool(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", rule_nested)); }, "POST",
       lb + "/listeners/l-1/rules", kJSON,
       R"({"actions":{"forward":{"targetGroupId":"tg-1","weights":[1,null]}},"conditions":{"path":"/api/*"},"priority":7})"},
      {"middleware without config",
       [&] { return bool(client_.CreateMiddlewareWithResponse(ctx_, "p1", "lb-1", middleware_bare)); }, "POST",
       lb + "/load-balancers/lb-1/middlewares", kJSON, R"({"kind":"rate_limit","name":"rl"})"},
      {"middleware with an empty config and an unknown kind",
       [&] { return bool(client_.CreateMiddlewareWithResponse(ctx_, "p1", "lb-1", middleware_empty_config)); }, "POST",
       lb + "/load-balancers/lb-1/middlewares", kJSON, R"({"config":{},"kind":"Compress","name":"rl"})"},
      {"middleware attached without position",
       [&] { return bool(client_.AttachMiddlewareWithResponse(ctx_, "p1", "r-1", attach_middleware)); }, "POST",
       lb + "/rules/r-1/middlewares", kJSON, R"({"middlewareId":"mw-1"})"},
      {"middleware detached",
       [&] { return bool(client_.DetachMiddlewareWithResponse(ctx_, "p1", "r-1", "mw-1")); }, "DELETE",
       lb + "/rules/r-1/middlewares/mw-1", "", ""},
      {"target group with only required keys",
       [&] { return bool(client_.CreateTargetGroupWithResponse(ctx_, "p1", group_minimal)); }, "POST",
       lb + "/target-groups", kJSON, R"({"name":"","port":0,"targetType":"instance","vpcId":""})"},
      {"target group with a snake_case health check",
       [&] { return bool(client_.CreateTargetGroupWithResponse(ctx_, "p1", group_checked)); }, "POST",
       lb + "/target-groups", kJSON,
       R"({"healthCheck":{"enabled":false,"healthy_threshold":2,"interval_ms":5000,"path":"/healthz"},)"
       R"("name":"tg","port":8080,"targetType":"auto-scaling-group","vpcId":"vpc-1"})"},
      {"target group update with nothing set",
       [&] { return bool(client_.UpdateTargetGroupWithResponse(ctx_, "p1", "tg-1", group_unchanged)); }, "PATCH",
       lb + "/target-groups/tg-1", kJSON, "{}"},
      {"target with port and id only",
       [&] { return bool(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", target_minimal)); }, "POST",
       lb + "/target-groups/tg-1/targets/actions/register", kJSON, R"({"port":80,"targetId":"i-1"})"},
      {"target deregistered",
       [&] { return bool(client_.DeregisterTargetWithResponse(ctx_, "p1", "tg-1", target_gone)); }, "POST",
       lb + "/target-groups/tg-1/targets/actions/deregister", kJSON, R"({"targetId":"10.0.0.9"})"},
      {"raw body passed through",
       [&] {
         return bool(client_.CreateListenerRuleWithBodyWithResponse(ctx_, "p1", "l-1", "application/vnd.x+json",
                                                                     base::http::BytesBody(R"({"priority":1})")));
       },
       "POST", lb + "/listeners/l-1/rules", "application/vnd.x+json", R"({"priority":1})"},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else (another 2xx, an undeclared error, or a
// declared one without JSON fills nothing and is no error).
TEST_F(LoadBalancingOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string problem = R"({"code":"X","status":400,"title":"t","type":"about:blank","requestId":"r"})";
  const std::string certificate = R"({"id":"c-1","status":"issued","type":"public","inUseBy":[]})";
  const std::string order = R"({"id":"o-1","kind":"renew","state":"pending","attempts":0})";
  const std::string settings = R"({"enabled":true,"generation":3,"sources":{"enabled":"settings"}})";
  const std::string credential = R"({"id":"cr-1","provider":"cloudflare","state":"active"})";
  const std::string binding = R"({"id":"d-1","solver":"cname","state":"pending_cname"})";
  const std::string aliases = R"({"aliases":[{"name":"a.example","state":"pending_dns","certificateId":"c-1"}]})";
  const std::string balancer = R"({"id":"lb-1","name":"web","scheme":"internal","type":"application"})";
  const std::string ssl = R"({"id":"s-1","issuer":"acme","domainNames":["a"]})";
  const std::string acme = R"({"id":"o-1","state":"pending","domainNames":["a"]})";
  const std::string listener = R"({"id":"l-1","port":443,"protocol":"HTTPS","defaultAction":{"type":"forward"}})";
  const std::string rule = R"({"id":"r-1","priority":1,"actions":{},"conditions":{}})";
  const std::string middleware = R"({"id":"mw-1","kind":"cache","config":{}})";
  const std::string group = R"({"id":"tg-1","port":80,"targetType":"ip"})";
  const std::string target = R"({"targetId":"10.0.0.1","port":80,"healthState":"healthy"})";
  const std::string list = R"({"items":[]})";
  const char* kJSON = "application/json";
  const char* kProblemContentType = "application/problem+json";

#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
#define FIELDS(call, ...)                                 \
  [&]() -> base::Result<Fields> {                         \
    auto r = (call);                                      \
    if (!r) return std::unexpected(r.error());            \
    return Fields{__VA_ARGS__};                           \
  }
  using Fields = std::vector<std::pair<std::string, bool>>;
  struct Case {
    std::string name;
    int status;
    std::string content_type;
    std::string body;
    std::function<base::Result<Fields>()> call;
    std::string filled;  // the one field filled, "" for none
  } cases[] = {
      // Certificate manager.
      {"certificates listed", 200, kJSON, list,
       FIELDS(client_.ListAcmCertificatesWithResponse(ctx_, "p1", nullptr), FIELD(r, JSON200)), "JSON200"},
      {"certificate list declares no error", 400, kProblemContentType, problem,
       FIELDS(client_.ListAcmCertificatesWithResponse(ctx_, "p1", nullptr), FIELD(r, JSON200)), ""},
      {"certificate request accepted", 202, kJSON, certificate,
       FIELDS(client_.RequestAcmCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON429),
              FIELD(r, ApplicationproblemJSON501)),
       "JSON202"},
      {"certificate request answered 201", 201, kJSON, certificate,
       FIELDS(client_.RequestAcmCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON202)), ""},
      {"certificate request not implemented", 501, kProblemContentType, problem,
       FIELDS(client_.RequestAcmCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON429), FIELD(r, ApplicationproblemJSON501)),
       "ApplicationproblemJSON501"},
      {"import registered", 201, kJSON, certificate,
       FIELDS(client_.ImportAcmCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)),
       "JSON201"},
      {"import unavailable", 503, kProblemContentType, problem,
       FIELDS(client_.ImportAcmCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON429), FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON503"},
      {"certificate still attached", 409, kProblemContentType, problem,
       FIELDS(client_.DeleteAcmCertificateWithResponse(ctx_, "p1", "c-1"), FIELD(r, ApplicationproblemJSON404),
              FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"certificate deleted with a body", 202, kJSON, certificate,
       FIELDS(client_.DeleteAcmCertificateWithResponse(ctx_, "p1", "c-1"), FIELD(r, ApplicationproblemJSON404),
              FIELD(r, ApplicationproblemJSON409)),
       ""},
      {"renewal accepted", 202, kJSON, order,
       FIELDS(client_.RenewAcmCertificateWithResponse(ctx_, "p1", "c-1"), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
              FIELD(r, ApplicationproblemJSON429), FIELD(r, ApplicationproblemJSON503)),
       "JSON202"},
      {"PEM text read", 200, kJSON, R"({"certificatePem":"-----BEGIN"})",
       FIELDS(client_.GetAcmCertificatePemWithResponse(ctx_, "p1", "c-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404)),
       "JSON200"},
      {"attachments of a missing certificate", 404, kProblemContentType, problem,
       FIELDS(client_.ListAcmCertificateAttachmentsWithResponse(ctx_, "p1", "c-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"settings refused", 403, kProblemContentType, problem,
       FIELDS(client_.GetAcmSettingsWithResponse(ctx_), FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON403"},
      {"settings updated", 200, kJSON, settings,
       FIELDS(client_.UpdateAcmSettingsWithResponse(ctx_, {}), FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)),
       "JSON200"},
      {"settings in conflict", 409, kProblemContentType, problem,
       FIELDS(client_.UpdateAcmSettingsWithResponse(ctx_, {}), FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400),
              FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON409),
              FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON409"},
      {"directory test unavailable", 503, kProblemContentType, problem,
       FIELDS(client_.TestAcmDirectoryWithResponse(ctx_, {}), FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON503"},
      {"credential created without JSON", 201, "text/plain", credential,
       FIELDS(client_.CreateAcmDnsCredentialWithResponse(ctx_, "p1", {}), FIELD(r, JSON201)), ""},
      {"credential in use", 409, kProblemContentType, problem,
       FIELDS(client_.DeleteAcmDnsCredentialWithResponse(ctx_, "p1", "cr-1"), FIELD(r, ApplicationproblemJSON404),
              FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"token rotated", 200, kJSON, credential,
       FIELDS(client_.RotateAcmDnsCredentialTokenWithResponse(ctx_, "p1", "cr-1", {}), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
              FIELD(r, ApplicationproblemJSON503)),
       "JSON200"},
      {"binding delete declares no 409", 409, kProblemContentType, problem,
       FIELDS(client_.DeleteAcmDomainWithResponse(ctx_, "p1", "d-1"), FIELD(r, ApplicationproblemJSON404)), ""},
      {"binding verified", 200, kJSON, binding,
       FIELDS(client_.VerifyAcmDomainWithResponse(ctx_, "p1", "d-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)),
       "JSON200"},
      {"verify of a missing binding", 404, kProblemContentType, problem,
       FIELDS(client_.VerifyAcmDomainWithResponse(ctx_, "p1", "d-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON404"},
      {"verify answered 409", 409, kProblemContentType, problem,
       FIELDS(client_.VerifyAcmDomainWithResponse(ctx_, "p1", "d-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)),
       ""},
      {"binding created", 201, kJSON, binding,
       FIELDS(client_.CreateAcmDomainWithResponse(ctx_, "p1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)),
       "JSON201"},
      // Front-door aliases.
      {"aliases accepted", 202, kJSON, aliases,
       FIELDS(client_.UpdateFrontDoorAliasesWithResponse(ctx_, {}), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON501), FIELD(r, ApplicationproblemJSON503)),
       "JSON202"},
      {"aliases answered 200", 200, kJSON, aliases,
       FIELDS(client_.UpdateFrontDoorAliasesWithResponse(ctx_, {}), FIELD(r, JSON202)), ""},
      {"alias update not implemented", 501, kProblemContentType, problem,
       FIELDS(client_.UpdateFrontDoorAliasesWithResponse(ctx_, {}), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON501)),
       "ApplicationproblemJSON501"},
      {"alias read declares no 501", 501, kProblemContentType, problem,
       FIELDS(client_.GetFrontDoorAliasesWithResponse(ctx_), FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON503)),
       ""},
      // Load balancers.
      {"load balancer accepted", 202, kJSON, balancer,
       FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON429)),
       "JSON202"},
      {"load balancer answered 201", 201, kJSON, balancer,
       FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), FIELD(r, JSON202)), ""},
      {"load balancer accepted without JSON", 202, "text/plain", balancer,
       FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), FIELD(r, JSON202)), ""},
      {"load balancer over quota", 429, kProblemContentType, problem,
       FIELDS(client_.CreateLoadBalancerWithResponse(ctx_, "p1", {}), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON429)),
       "ApplicationproblemJSON429"},
      {"load balancer already gone", 404, kProblemContentType, problem,
       FIELDS(client_.DeleteLoadBalancerWithResponse(ctx_, "p1", "lb-1", nullptr),
              FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"load balancer deleted", 200, kJSON, balancer,
       FIELDS(client_.DeleteLoadBalancerWithResponse(ctx_, "p1", "lb-1", nullptr),
              FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)),
       ""},
      {"load balancer list declares no error", 400, kProblemContentType, problem,
       FIELDS(client_.ListLoadBalancersWithResponse(ctx_, "p1", nullptr), FIELD(r, JSON200)), ""},
      {"replicas of a missing load balancer", 404, kProblemContentType, problem,
       FIELDS(client_.DescribeLoadBalancerReplicasWithResponse(ctx_, "p1", "lb-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      // SSL certificates and ACME orders.
      {"upload unavailable", 503, kProblemContentType, problem,
       FIELDS(client_.UploadSSLCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON429),
              FIELD(r, ApplicationproblemJSON503)),
       "ApplicationproblemJSON503"},
      {"upload answered 200", 200, kJSON, ssl,
       FIELDS(client_.UploadSSLCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON201)), ""},
      {"SSL request declares no 503", 503, kProblemContentType, problem,
       FIELDS(client_.RequestSSLCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON202),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON429)),
       ""},
      {"SSL request accepted", 202, kJSON, acme,
       FIELDS(client_.RequestSSLCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON202)), "JSON202"},
      {"SSL request answered 200", 200, kJSON, acme,
       FIELDS(client_.RequestSSLCertificateWithResponse(ctx_, "p1", {}), FIELD(r, JSON202)), ""},
      {"SSL certificate in use", 409, kProblemContentType, problem,
       FIELDS(client_.DeleteSSLCertificateWithResponse(ctx_, "p1", "s-1"), FIELD(r, ApplicationproblemJSON404),
              FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"SSL certificate deleted", 204, "", "",
       FIELDS(client_.DeleteSSLCertificateWithResponse(ctx_, "p1", "s-1"), FIELD(r, ApplicationproblemJSON404),
              FIELD(r, ApplicationproblemJSON409)),
       ""},
      {"ACME order list declares no error", 404, kProblemContentType, problem,
       FIELDS(client_.ListACMEOrdersWithResponse(ctx_, "p1", nullptr), FIELD(r, JSON200)), ""},
      {"ACME order missing", 404, kProblemContentType, problem,
       FIELDS(client_.GetACMEOrderWithResponse(ctx_, "p1", "o-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      // Listeners.
      {"listener created", 201, kJSON, listener,
       FIELDS(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON409)),
       "JSON201"},
      {"listener answered 202", 202, kJSON, listener,
       FIELDS(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", {}), FIELD(r, JSON201)), ""},
      {"listener port taken", 409, kProblemContentType, problem,
       FIELDS(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"listener delete refused", 403, kProblemContentType, problem,
       FIELDS(client_.DeleteListenerWithResponse(ctx_, "p1", "l-1", nullptr), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON403"},
      {"listener list declares no error", 404, kProblemContentType, problem,
       FIELDS(client_.ListListenersWithResponse(ctx_, "p1", "lb-1", nullptr), FIELD(r, JSON200)), ""},
      {"listener certificates declare no error", 404, kProblemContentType, problem,
       FIELDS(client_.ListListenerCertificatesWithResponse(ctx_, "p1", "l-1"), FIELD(r, JSON200)), ""},
      {"certificate list refused", 400, kProblemContentType, problem,
       FIELDS(client_.SetListenerCertificatesWithResponse(ctx_, "p1", "l-1", {}), FIELD(r, ApplicationproblemJSON400),
              FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON400"},
      {"certificate attach declares no 400", 400, kProblemContentType, problem,
       FIELDS(client_.AttachListenerCertificateWithResponse(ctx_, "p1", "l-1", {}),
              FIELD(r, ApplicationproblemJSON404)),
       ""},
      // Rules and middlewares.
      {"rule created", 201, kJSON, rule,
       FIELDS(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)),
       "JSON201"},
      {"rule priority taken", 409, kProblemContentType, problem,
       FIELDS(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"middleware create declares no 409", 409, kProblemContentType, problem,
       FIELDS(client_.CreateMiddlewareWithResponse(ctx_, "p1", "lb-1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400)),
       ""},
      {"middleware read", 200, kJSON, middleware,
       FIELDS(client_.GetMiddlewareWithResponse(ctx_, "p1", "mw-1"), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON404)),
       "JSON200"},
      {"rule already gone", 404, kProblemContentType, problem,
       FIELDS(client_.DeleteListenerRuleWithResponse(ctx_, "p1", "r-1"), FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"rule deleted", 204, "", "",
       FIELDS(client_.DeleteListenerRuleWithResponse(ctx_, "p1", "r-1"), FIELD(r, ApplicationproblemJSON404)), ""},
      {"rule middlewares declare no error", 404, kProblemContentType, problem,
       FIELDS(client_.ListRuleMiddlewaresWithResponse(ctx_, "p1", "r-1"), FIELD(r, JSON200)), ""},
      {"middleware attached to a missing rule", 404, kProblemContentType, problem,
       FIELDS(client_.AttachMiddlewareWithResponse(ctx_, "p1", "r-1", {}), FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
      {"middleware deleted", 200, kJSON, middleware,
       FIELDS(client_.DeleteMiddlewareWithResponse(ctx_, "p1", "mw-1"), FIELD(r, ApplicationproblemJSON404)), ""},
      // Target groups and targets.
      {"target group over quota", 429, kProblemContentType, problem,
       FIELDS(client_.CreateTargetGroupWithResponse(ctx_, "p1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON429)),
       "ApplicationproblemJSON429"},
      {"target group update declares no 429", 429, kProblemContentType, problem,
       FIELDS(client_.UpdateTargetGroupWithResponse(ctx_, "p1", "tg-1", {}), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404)),
       ""},
      {"target group still in use", 409, kProblemContentType, problem,
       FIELDS(client_.DeleteTargetGroupWithResponse(ctx_, "p1", "tg-1", nullptr), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)),
       "ApplicationproblemJSON409"},
      {"target group deleted", 200, kJSON, group,
       FIELDS(client_.DeleteTargetGroupWithResponse(ctx_, "p1", "tg-1", nullptr), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)),
       ""},
      {"target health refused", 400, kProblemContentType, problem,
       FIELDS(client_.DescribeTargetHealthWithResponse(ctx_, "p1", "tg-1", nullptr), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON400)),
       "ApplicationproblemJSON400"},
      {"targets listed", 200, kJSON, list,
       FIELDS(client_.ListTargetsWithResponse(ctx_, "p1", "tg-1", nullptr), FIELD(r, JSON200),
              FIELD(r, ApplicationproblemJSON400)),
       "JSON200"},
      {"target registered", 201, kJSON, target,
       FIELDS(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
              FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)),
       "JSON201"},
      {"target registered without JSON", 201, "text/plain", target,
       FIELDS(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", {}), FIELD(r, JSON201)), ""},
      {"target registration over quota", 429, kProblemContentType, problem,
       FIELDS(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", {}), FIELD(r, JSON201),
              FIELD(r, ApplicationproblemJSON503)),
       ""},
      {"target already deregistered", 404, kProblemContentType, problem,
       FIELDS(client_.DeregisterTargetWithResponse(ctx_, "p1", "tg-1", {}), FIELD(r, ApplicationproblemJSON404)),
       "ApplicationproblemJSON404"},
  };
#undef FIELDS
#undef FIELD
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    auto fields = c.call();
    ASSERT_TRUE(fields) << c.name << ": " << fields.error().Text();
    for (const auto& [field, set] : *fields) EXPECT_EQ(set, field == c.filled) << c.name << ": " << field;
  }
}

// Open objects come back with the structure the platform sent: nested
// objects, lists, numbers (as written), bools and nulls, every key kept.
TEST_F(LoadBalancingOverHTTP, OpenObjectsKeepWhatTheyCarry) {
  Answer(200, "application/json",
         R"({"id":"lb-1","name":"web","dnsName":"web.lb","scheme":"dual-stack","type":"network",)"
         R"("dataplaneIsolation":"pooled","state":"active","vpcId":"vpc-1","projectId":"p1",)"
         R"("tags":{"team":"edge","cost":12.50,"on":true,"none":null,"list":[1,"a",{"b":[]}],"deep":{"x":{"y":1e3}}},)"
         R"("ownedBy":{"id":"asg-1","kind":"auto-scaling-group"}})");
  auto balancer = client_.GetLoadBalancerWithResponse(ctx_, "p1", "lb-1");
  ASSERT_TRUE(balancer) << balancer.error().Text();
  ASSERT_TRUE(balancer->JSON200) << balancer->Body;
  const LoadBalancer& lb = *balancer->JSON200;
  EXPECT_EQ(lb.Scheme.Value(), "dual-stack");  // outside the list, kept as it came
  EXPECT_FALSE(lb.Scheme.Valid());
  EXPECT_EQ(lb.Type.Value(), "network");
  ASSERT_TRUE(lb.DataplaneIsolation);
  EXPECT_EQ(lb.DataplaneIsolation->Value(), "pooled");
  ASSERT_TRUE(lb.OwnedBy);
  EXPECT_EQ(lb.OwnedBy->Kind, ResourceOwnerKind(ResourceOwnerKind::kAutoScalingGroup));
  ASSERT_TRUE(lb.Tags);
  auto tags = EncodeJSONBody(*lb.Tags);
  ASSERT_TRUE(tags);
  EXPECT_EQ(*tags, R"({"cost":12.50,"deep":{"x":{"y":1e3}},"list":[1,"a",{"b":[]}],"none":null,"on":true,"team":"edge"})");

  Answer(200, "application/json",
         R"({"id":"l-1","loadBalancerId":"lb-1","port":80,"protocol":"http","state":"active",)"
         R"("defaultAction":{"type":"forward","targetGroupId":"tg-1","weights":{"tg-1":3},"Type":"x","statusCode":null},)"
         R"("certificates":[{"certificateId":"c-1","position":0,"state":"Expired"}]})");
  auto listener = client_.GetListenerWithResponse(ctx_, "p1", "l-1");
  ASSERT_TRUE(listener && listener->JSON200) << (listener ? listener->Body : listener.error().Text());
  const Listener& l = *listener->JSON200;
  EXPECT_EQ(l.Protocol, ListenerProtocol(ListenerProtocol::kHttp));
  EXPECT_TRUE(l.Protocol.Valid());
  auto action = EncodeJSONBody(l.DefaultAction);
  ASSERT_TRUE(action);
  EXPECT_EQ(*action, R"({"Type":"x","statusCode":null,"targetGroupId":"tg-1","type":"forward","weights":{"tg-1":3}})");
  ASSERT_TRUE(l.Certificates);
  EXPECT_EQ((*l.Certificates)[0].Position, 0);
  EXPECT_FALSE((*l.Certificates)[0].State.Valid());

  Answer(200, "application/json", R"({"id":"l-1","port":80,"protocol":"HTTP","defaultAction":null})");
  auto no_action = client_.GetListenerWithResponse(ctx_, "p1", "l-1");
  ASSERT_TRUE(no_action && no_action->JSON200);
  EXPECT_TRUE(no_action->JSON200->DefaultAction.IsNull());

  Answer(200, "application/json",
         R"({"id":"tg-1","name":"tg","port":80,"protocol":"HTTP","state":"active","targetType":"ip","vpcId":"v",)"
         R"("healthCheck":{"path":"/h","interval_ms":5000,"grace":{"seconds":30},"codes":[200,204]},)"
         R"("stickiness":{"enabled":false,"cookie":null}})");
  auto group = client_.GetTargetGroupWithResponse(ctx_, "p1", "tg-1");
  ASSERT_TRUE(group && group->JSON200);
  ASSERT_TRUE(group->JSON200->HealthCheck);
  auto health = EncodeJSONBody(*group->JSON200->HealthCheck);
  ASSERT_TRUE(health);
  EXPECT_EQ(*health, R"({"codes":[200,204],"grace":{"seconds":30},"interval_ms":5000,"path":"/h"})");
  ASSERT_TRUE(group->JSON200->Stickiness);
  EXPECT_EQ(group->JSON200->Stickiness->size(), 2u);

  Answer(201, "application/json",
         R"({"id":"r-1","listenerId":"l-1","priority":3,)"
         R"("actions":{"forward":{"groups":[{"id":"tg-1","weight":-1.5}]},"redirect":false},"conditions":null})");
  auto rule = client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {});
  ASSERT_TRUE(rule && rule->JSON201);
  auto actions = EncodeJSONBody(rule->JSON201->Actions);
  ASSERT_TRUE(actions);
  EXPECT_EQ(*actions, R"({"forward":{"groups":[{"id":"tg-1","weight":-1.5}]},"redirect":false})");
  EXPECT_TRUE(rule->JSON201->Conditions.IsNull());

  Answer(200, "application/json", R"({"id":"mw-1","kind":"waf","config":{"rules":[{"deny":"/admin"}]}})");
  auto middleware = client_.GetMiddlewareWithResponse(ctx_, "p1", "mw-1");
  ASSERT_TRUE(middleware && middleware->JSON200);
  EXPECT_EQ(middleware->JSON200->Kind.Value(), "waf");
  EXPECT_FALSE(middleware->JSON200->Kind.Valid());
  auto config = EncodeJSONBody(middleware->JSON200->Config);
  ASSERT_TRUE(config);
  EXPECT_EQ(*config, R"({"rules":[{"deny":"/admin"}]})");
}

// An open object that is not an object, a date-time that is not RFC 3339 or
// a value of the wrong kind fails the typed call with the decoding error.
TEST_F(LoadBalancingOverHTTP, MalformedAnswersFailTheTypedCall) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    std::function<bool()> call;  // true when the typed call succeeded
  } cases[] = {
      {"a default action that is a list", 200, R"({"id":"l-1","defaultAction":[{"type":"forward"}]})",
       [&] { return bool(client_.GetListenerWithResponse(ctx_, "p1", "l-1")); }},
      {"a default action that is text", 201, R"({"id":"l-1","defaultAction":"forward"})",
       [&] { return bool(client_.CreateListenerWithResponse(ctx_, "p1", "lb-1", {})); }},
      {"rule actions that are a list", 201, R"({"id":"r-1","actions":[1]})",
       [&] { return bool(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {})); }},
      {"rule conditions that are text", 201, R"({"id":"r-1","conditions":"always"})",
       [&] { return bool(client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {})); }},
      {"load balancer tags that are a list", 200, R"({"id":"lb-1","tags":["a"]})",
       [&] { return bool(client_.GetLoadBalancerWithResponse(ctx_, "p1", "lb-1")); }},
      {"a load balancer created yesterday", 200, R"({"id":"lb-1","createdAt":"yesterday"})",
       [&] { return bool(client_.GetLoadBalancerWithResponse(ctx_, "p1", "lb-1")); }},
      {"a health check that is text", 200, R"({"id":"tg-1","healthCheck":"on"})",
       [&] { return bool(client_.GetTargetGroupWithResponse(ctx_, "p1", "tg-1")); }},
      {"a certificate whose names are text", 200, R"({"id":"c-1","inUseBy":"l-1"})",
       [&] { return bool(client_.GetAcmCertificateWithResponse(ctx_, "p1", "c-1")); }},
      {"a port that is a fraction", 201, R"({"targetId":"t","port":80.5})",
       [&] { return bool(client_.RegisterTargetWithResponse(ctx_, "p1", "tg-1", {})); }},
  };
  for (const auto& c : cases) {
    Answer(c.status, "application/json", c.body);
    EXPECT_FALSE(c.call()) << c.name;
  }
}

// Records as the platform writes them: absent keys at their zero value,
// null lists as empty, enumeration values outside their lists unchanged.
TEST_F(LoadBalancingOverHTTP, RecordsDecodeAsTheyCome) {
  Answer(200, "application/json",
         R"({"id":"c-1","status":"superseded","type":"public","subjectAlternativeNames":null,"renewalAtRisk":true,)"
         R"("expiryAlarm":"warning","notAfter":"2030-01-01T00:00:00+02:00","tags":{"env":"prod"}})");
  auto cert = client_.GetAcmCertificateWithResponse(ctx_, "p1", "c-1");
  ASSERT_TRUE(cert && cert->JSON200);
  EXPECT_EQ(cert->JSON200->Status.Value(), "superseded");
  EXPECT_TRUE(cert->JSON200->InUseBy.empty());
  EXPECT_TRUE(cert->JSON200->SubjectAlternativeNames.empty());
  EXPECT_TRUE(cert->JSON200->RenewalAtRisk);
  EXPECT_FALSE(cert->JSON200->TestOnly);
  EXPECT_EQ(cert->JSON200->ExpiryAlarm, AcmCertificateExpiryAlarm(AcmCertificateExpiryAlarm::kWarning));
  EXPECT_FALSE(cert->JSON200->RenewalState);
  ASSERT_TRUE(cert->JSON200->NotAfter);
  EXPECT_EQ(FormatTime(*cert->JSON200->NotAfter), "2030-01-01T00:00:00+02:00");
  ASSERT_TRUE(cert->JSON200->Tags);
  EXPECT_EQ(cert->JSON200->Tags->at("env"), "prod");

  Answer(200, "application/json",
         R"({"enabled":true,"staging":false,"generation":9007199254740993,)"
         R"("account":{"directoryUrl":"https://acme.example/dir","registered":false},)"
         R"("sources":{"enabled":"settings","contacts":"environment","validationZone":"file"},)"
         R"("warnings":[{"code":"left_production","message":"m"},{"code":"gone","message":"n"}]})");
  auto settings = client_.GetAcmSettingsWithResponse(ctx_);
  ASSERT_TRUE(settings && settings->JSON200);
  const AcmSettings& s = *settings->JSON200;
  EXPECT_EQ(s.Generation, 9007199254740993LL);
  EXPECT_EQ(s.Account.DirectoryUrl, "https://acme.example/dir");
  EXPECT_EQ(s.Sources.Enabled, AcmSettingSource(AcmSettingSource::kSettings));
  EXPECT_EQ(s.Sources.Contacts, AcmSettingSource(AcmSettingSource::kEnvironment));
  EXPECT_EQ(s.Sources.ValidationZone.Value(), "file");
  EXPECT_EQ(s.Sources.CaBundle.Value(), "");
  EXPECT_TRUE(s.Contacts.empty());
  EXPECT_TRUE(s.Resolvers.empty());
  EXPECT_FALSE(s.UpdatedAt);
  EXPECT_FALSE(s.UpdatedBy);
  EXPECT_FALSE(s.NotReadyReason);
  ASSERT_TRUE(s.Warnings);
  ASSERT_EQ(s.Warnings->size(), 2u);
  EXPECT_EQ((*s.Warnings)[0].Code, AcmSettingsWarningCode(AcmSettingsWarningCode::kLeftProduction));
  EXPECT_FALSE((*s.Warnings)[1].Code.Valid());

  Answer(200, "application/json",
         R"({"directoryUrl":"https://acme.example/dir","reachable":false,"error":"timeout","testOnly":true})");
  auto probe = client_.TestAcmDirectoryWithResponse(ctx_, {});
  ASSERT_TRUE(probe && probe->JSON200);
  EXPECT_FALSE(probe->JSON200->Reachable);
  EXPECT_FALSE(probe->JSON200->ExternalAccountRequired);
  EXPECT_FALSE(probe->JSON200->CaaIdentities);
  EXPECT_EQ(probe->JSON200->Error, "timeout");

  Answer(200, "application/json", R"({"id":"cr-1","provider":"Cloudflare","state":"expired","zones":["a.example"]})");
  auto credential = client_.GetAcmDnsCredentialWithResponse(ctx_, "p1", "cr-1");
  ASSERT_TRUE(credential && credential->JSON200);
  EXPECT_EQ(credential->JSON200->Provider.Value(), "Cloudflare");
  EXPECT_FALSE(credential->JSON200->Provider.Valid());
  EXPECT_EQ(credential->JSON200->State.Value(), "expired");
  EXPECT_TRUE(credential->JSON200->Warnings.empty());
  EXPECT_EQ(credential->JSON200->Zones, (List<std::string>{"a.example"}));
  EXPECT_FALSE(credential->JSON200->TokenExpiresAt);

  Answer(200, "application/json",
         R"({"aliases":[{"name":"a.example","certificateId":"c-1","state":"revoked","updatedAt":"2024-05-01T10:00:00Z"}]})");
  auto aliases = client_.GetFrontDoorAliasesWithResponse(ctx_);
  ASSERT_TRUE(aliases && aliases->JSON200);
  ASSERT_EQ(aliases->JSON200->Aliases.size(), 1u);
  EXPECT_EQ(aliases->JSON200->Aliases[0].State.Value(), "revoked");
  EXPECT_FALSE(aliases->JSON200->Aliases[0].StateReason);

  Answer(200, "application/json", R"({"items":[{"id":"o-1","state":"expired"}],"nextPageToken":"more"})");
  auto orders = client_.ListACMEOrdersWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(orders && orders->JSON200);
  ASSERT_EQ(orders->JSON200->Items.size(), 1u);
  EXPECT_EQ(orders->JSON200->Items[0].State.Value(), "expired");

  Answer(200, "application/json", R"({"id":"s-1","issuer":"self","state":"ready"})");
  auto ssl = client_.GetSSLCertificateWithResponse(ctx_, "p1", "s-1");
  ASSERT_TRUE(ssl && ssl->JSON200);
  EXPECT_EQ(ssl->JSON200->Issuer.Value(), "self");
  EXPECT_EQ(ssl->JSON200->CreatedAt, Time{});
  EXPECT_TRUE(ssl->JSON200->DomainNames.empty());

  Answer(200, "application/json",
         R"({"items":[{"id":"s-1","issuer":"acme","name":"c","domainNames":["a","b"]}]})");
  auto bound = client_.ListListenerCertificatesWithResponse(ctx_, "p1", "l-1");
  ASSERT_TRUE(bound && bound->JSON200);
  ASSERT_EQ(bound->JSON200->Items.size(), 1u);
  EXPECT_EQ(bound->JSON200->Items[0].DomainNames.size(), 2u);

  Answer(200, "application/json",
         R"({"loadBalancerId":"lb-1","highAvailability":true,"replicaCount":2,)"
         R"("replicas":[{"containerId":"k1","ip":"10.0.0.2","nodeId":"n1","state":"running","ipCidr":"10.0.0.2/24"}]})");
  auto replicas = client_.DescribeLoadBalancerReplicasWithResponse(ctx_, "p1", "lb-1");
  ASSERT_TRUE(replicas && replicas->JSON200);
  EXPECT_EQ(replicas->JSON200->ReplicaCount, 2);
  EXPECT_FALSE(replicas->JSON200->Vip);
  ASSERT_EQ(replicas->JSON200->Replicas.size(), 1u);
  EXPECT_EQ(replicas->JSON200->Replicas[0].IpCidr, "10.0.0.2/24");
  EXPECT_FALSE(replicas->JSON200->Replicas[0].FloatingIp);

  Answer(200, "application/json",
         R"({"items":[{"targetId":"web.internal","port":443,"targetType":"hostname","healthState":"unknown"},)"
         R"({"targetId":"10.0.0.1","port":80,"healthState":"draining","weight":0}]})");
  auto targets = client_.DescribeTargetHealthWithResponse(ctx_, "p1", "tg-1", nullptr);
  ASSERT_TRUE(targets && targets->JSON200);
  ASSERT_EQ(targets->JSON200->Items.size(), 2u);
  const Target& host = targets->JSON200->Items[0];
  ASSERT_TRUE(host.TargetType);
  EXPECT_EQ(*host.TargetType, TargetTargetType(TargetTargetType::kHostname));
  EXPECT_TRUE(host.TargetType->Valid());
  EXPECT_FALSE(host.HealthState.Valid());
  EXPECT_FALSE(host.Weight);  // read as 1 by the caller
  EXPECT_EQ(targets->JSON200->Items[1].Weight, 0);
  EXPECT_FALSE(targets->JSON200->NextPageToken);
}

// --- Without the wire ------------------------------------------------------------

TEST(LoadBalancingPaths, ParametersAreEscapedAsOneSegmentEach) {
  auto detach = NewDetachMiddlewareRequest("http://h/", "p 1", "r/1", "..");
  ASSERT_TRUE(detach) << detach.error().Text();
  EXPECT_EQ(detach->url, "http://h/v1/projects/p%201/lb/rules/r%2F1/middlewares/%2E%2E");
  auto cert = NewDetachListenerCertificateRequest("http://h/api/", "p1", "l-1", "c?1");
  ASSERT_TRUE(cert);
  EXPECT_EQ(cert->url, "http://h/api/v1/projects/p1/lb/listeners/l-1/certificates/c%3F1");
  // The admin paths take no project and keep the server's base path.
  auto settings = NewGetAcmSettingsRequest("http://h/api/");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->url, "http://h/api/v1/admin/acm/settings");
  auto aliases = NewGetFrontDoorAliasesRequest("http://h/api/");
  ASSERT_TRUE(aliases);
  EXPECT_EQ(aliases->url, "http://h/api/v1/admin/front-door/aliases");
}

TEST(LoadBalancingListenerAction, FixedAndFurtherKeysShareOneSortedOrder) {
  struct Case {
    const char* name;
    std::function<ListenerAction()> make;
    const char* want;
  } cases[] = {
      {"nothing set", [] { return ListenerAction{}; }, "{}"},
      {"forward", [] {
         ListenerAction a;
         a.Type = "forward";
         a.TargetGroupId = "tg-1";
         return a;
       },
       R"({"targetGroupId":"tg-1","type":"forward"})"},
      {"every fixed key", [] {
         ListenerAction a;
         a.Type = "fixed-response";
         a.StatusCode = 503;
         a.MessageBody = "down";
         a.ContentType = "text/plain";
         a.TargetGroupId = "";
         return a;
       },
       R"({"contentType":"text/plain","messageBody":"down","statusCode":503,"targetGroupId":"","type":"fixed-response"})"},
      {"status code zero", [] {
         ListenerAction a;
         a.StatusCode = 0;
         return a;
       },
       R"({"statusCode":0})"},
      {"a further key named like a field replaces it, once", [] {
         ListenerAction a;
         a.Type = "forward";
         a.Set("type", JSONValue::String("redirect"));
         return a;
       },
       R"({"type":"redirect"})"},
      {"an upper-case further key sorts first", [] {
         ListenerAction a;
         a.ContentType = "text/plain";
         a.Set("Zone", JSONValue::Int(1));
         a.Set("priority", JSONValue());
         return a;
       },
       R"({"Zone":1,"contentType":"text/plain","priority":null})"},
  };
  for (const auto& c : cases) {
    auto text = EncodeJSONBody(c.make());
    ASSERT_TRUE(text) << c.name << ": " << text.error().Text();
    EXPECT_EQ(*text, c.want) << c.name;
    auto marshaled = c.make().MarshalJSON();
    ASSERT_TRUE(marshaled) << c.name;
    EXPECT_EQ(*marshaled, c.want) << c.name;
  }
}

TEST(LoadBalancingListenerAction, ReadingKeepsTheKeysItDoesNotDeclare) {
  // Fixed keys only by their exact spelling; null leaves a field unset and
  // is not kept as a further key.
  auto read = DecodeJSONBody<ListenerAction>(R"({"type":"forward","Type":"x","contentType":null,"statusCode":302})");
  ASSERT_TRUE(read) << read.error().Text();
  EXPECT_EQ(read->Type, "forward");
  EXPECT_FALSE(read->ContentType);
  EXPECT_EQ(read->StatusCode, 302);
  EXPECT_EQ(read->Get("Type"), JSONValue::String("x"));
  EXPECT_FALSE(read->Get("type"));
  EXPECT_FALSE(read->Get("contentType"));
  EXPECT_EQ(read->AdditionalProperties->size(), 1u);

  for (const char* nothing : {"null", "{}", R"({"type":null})"}) {
    auto empty = DecodeJSONBody<ListenerAction>(nothing);
    ASSERT_TRUE(empty) << nothing;
    EXPECT_EQ(*empty, ListenerAction{}) << nothing;
    EXPECT_FALSE(empty->AdditionalProperties) << nothing;
    EXPECT_FALSE(empty->Get("type")) << nothing;
  }

  // Further keys of every kind come back as they were, sorted and compact; a
  // key given twice counts with its last value.
  auto kept = DecodeJSONBody<ListenerAction>(
      R"({"n":null, "b":[1,{"x":false}], "a":"t", "c":{"z":{"y":1.50}}, "type":"forward", "d":9007199254740993, "a":true})");
  ASSERT_TRUE(kept) << kept.error().Text();
  EXPECT_EQ(*EncodeJSONBody(*kept), R"({"a":true,"b":[1,{"x":false}],"c":{"z":{"y":1.50}},"d":9007199254740993,"n":null,"type":"forward"})");

  struct Refused {
    const char* text;
    const char* error;  // the start of the error text
    bool wrapped;       // the decoding error is reachable as the cause
  } refused[] = {
      {R"({"statusCode":"302"})", "error reading 'statusCode': json: cannot unmarshal string", true},
      {R"({"statusCode":1.5})", "error reading 'statusCode': json: cannot unmarshal number 1.5", true},
      {R"({"statusCode":3e2})", "error reading 'statusCode': ", true},
      {R"({"type":7})", "error reading 'type': json: cannot unmarshal number", true},
      {R"({"targetGroupId":["tg"]})", "error reading 'targetGroupId': ", true},
      {R"([{"type":"forward"}])", "json: cannot unmarshal array into value of type ListenerAction", false},
      {R"("forward")", "json: cannot unmarshal string into value of type ListenerAction", false},
  };
  for (const auto& c : refused) {
    auto r = DecodeJSONBody<ListenerAction>(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_TRUE(r.error().Text().starts_with(c.error)) << c.text << ": " << r.error().Text();
    EXPECT_EQ(r.error().Cause() != nullptr, c.wrapped) << c.text;
  }
}

// UnmarshalJSON reads into the action it is called on: fields whose keys are
// absent keep their values, and the further keys are replaced only when the
// text has some.
TEST(LoadBalancingListenerAction, UnmarshalKeepsWhatTheTextDoesNotName) {
  ListenerAction a;
  a.Type = "forward";
  a.Set("k", JSONValue::Int(1));
  ASSERT_TRUE(a.UnmarshalJSON(R"({"statusCode":301})"));
  EXPECT_EQ(a.Type, "forward");
  EXPECT_EQ(a.StatusCode, 301);
  EXPECT_EQ(a.Get("k"), JSONValue::Int(1));
  ASSERT_TRUE(a.UnmarshalJSON(R"({"z":"new"})"));
  EXPECT_FALSE(a.Get("k"));
  EXPECT_EQ(a.Get("z"), JSONValue::String("new"));
  // A failing step keeps what the steps before it filled.
  ListenerAction b;
  EXPECT_FALSE(b.UnmarshalJSON(R"({"contentType":"text/html","type":1})"));
  EXPECT_EQ(b.ContentType, "text/html");
  EXPECT_FALSE(b.UnmarshalJSON("{"));
}

TEST(LoadBalancingEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
    std::vector<const char*> refused;
  } cases[] = {
      {"AcmCertificateStatus", [](const char* v) { return AcmCertificateStatus(v).Valid(); },
       {"failed", "issued", "expired", "revoked", "pending_validation"}, {"", "Issued", "pending"}},
      {"AcmRequestCertificateRequestType", [](const char* v) { return AcmRequestCertificateRequestType(v).Valid(); },
       {"public", "private"}, {"imported"}},
      {"AcmRequestCertificateRequestDnsProvider",
       [](const char* v) { return AcmRequestCertificateRequestDnsProvider(v).Valid(); },
       {"vmdns", "cname", "cloudflare"}, {"route53"}},
      {"AcmOrderState", [](const char* v) { return AcmOrderState(v).Valid(); },
       {"failed", "issued", "pending", "validating"}, {"renew"}},
      {"UpdateAcmSettingsRequestReset", [](const char* v) { return UpdateAcmSettingsRequestReset(v).Valid(); },
       {"enabled", "staging", "caBundle", "contacts", "resolvers", "caaIdentity", "directoryUrl", "validationZone",
        "validationProject", "validationCredential"},
       {"cabundle", "confirmProduction", "ready"}},
      {"AcmSettingsWarningCode", [](const char* v) { return AcmSettingsWarningCode(v).Valid(); },
       {"no_contacts", "left_production", "new_acme_account", "ca_bundle_on_every_node", "contacts_update_account"},
       {"no-contacts"}},
      {"AcmDnsCredentialProvider", [](const char* v) { return AcmDnsCredentialProvider(v).Valid(); }, {"cloudflare"},
       {"Cloudflare"}},
      {"AcmCreateDnsCredentialRequestProvider",
       [](const char* v) { return AcmCreateDnsCredentialRequestProvider(v).Valid(); }, {"cloudflare"}, {"Cloudflare"}},
      {"AcmDomainBindingSolver", [](const char* v) { return AcmDomainBindingSolver(v).Valid(); },
       {"vmdns", "cname", "cloudflare"}, {"CNAME", "VMDNS"}},
      {"AcmDomainBindingState", [](const char* v) { return AcmDomainBindingState(v).Valid(); },
       {"failed", "verified", "pending_cname"}, {"pending"}},
      {"FrontDoorAliasState", [](const char* v) { return FrontDoorAliasState(v).Valid(); },
       {"expired", "serving", "pending_dns", "names_mismatch"}, {"pending-dns"}},
      {"LoadBalancerScheme", [](const char* v) { return LoadBalancerScheme(v).Valid(); },
       {"internet-facing", "internal"}, {"internet_facing", "external"}},
      {"CreateLoadBalancerRequestType", [](const char* v) { return CreateLoadBalancerRequestType(v).Valid(); },
       {"application"}, {"network"}},
      {"SSLCertificateIssuer", [](const char* v) { return SSLCertificateIssuer(v).Valid(); }, {"manual", "acme"},
       {"ACME"}},
      {"ACMEOrderState", [](const char* v) { return ACMEOrderState(v).Valid(); }, {"pending", "failed", "issued"},
       {"validating"}},
      {"ListenerProtocol", [](const char* v) { return ListenerProtocol(v).Valid(); },
       {"HTTP", "http", "HTTPS", "https"}, {"Http", "TCP"}},
      {"CreateListenerRequestProtocol", [](const char* v) { return CreateListenerRequestProtocol(v).Valid(); },
       {"HTTP", "HTTPS"}, {"http", "https"}},
      {"ListenerCertificateState", [](const char* v) { return ListenerCertificateState(v).Valid(); },
       {"ok", "expired", "missing", "revoked", "names_mismatch"}, {"Expired"}},
      {"MiddlewareKind", [](const char* v) { return MiddlewareKind(v).Valid(); },
       {"cache", "ip_deny", "compress", "ip_allow", "redirect", "geo_block", "basic_auth", "rate_limit", "regex_deny",
        "forward_auth", "strip_prefix", "header_rewrite", "circuit_breaker", "retry_on_status", "security_headers",
        "request_body_limit"},
       {"waf", "Cache"}},
      {"CreateMiddlewareRequestKind", [](const char* v) { return CreateMiddlewareRequestKind(v).Valid(); },
       {"cache", "request_body_limit"}, {"rate-limit"}},
      {"TargetGroupTargetType", [](const char* v) { return TargetGroupTargetType(v).Valid(); },
       {"ip", "instance", "network-interface", "auto-scaling-group"}, {"hostname"}},
      {"RegisterTargetRequestTargetType", [](const char* v) { return RegisterTargetRequestTargetType(v).Valid(); },
       {"ip", "instance", "network-interface", "auto-scaling-group"}, {"hostname"}},
      {"TargetTargetType", [](const char* v) { return TargetTargetType(v).Valid(); },
       {"ip", "hostname", "instance", "network-interface", "auto-scaling-group"}, {"host"}},
      {"TargetHealthState", [](const char* v) { return TargetHealthState(v).Valid(); },
       {"healthy", "initial", "draining", "unhealthy"}, {"unknown"}},
  };
  for (const auto& c : cases) {
    for (const char* v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
