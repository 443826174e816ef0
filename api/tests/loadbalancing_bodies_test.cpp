// What each irregular load balancing and certificate manager request carries
// as it reaches the fake platform over loopback HTTP: method, path, content
// type and the exact body.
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

// What each irregular request carries: method, path, content type and the
// exact body (keys in ascending order; optional keys only when set, also
// when false, zero or empty; required keys always, a list or open object
// never set as null; the actions send no body and no Content-Type).
TEST_F(LoadBalancingOverHTTP, RequestsCarryTheirExactBodies) {
  // Set once for the whole table: each case below gets this empty 204, so the loop relies on
  // ClearRequests leaving it in force. With no answer body to parse, only the outgoing request is
  // under test.
  Answer(204, "", "");
  // SubjectAlternativeNames and DnsProvider stay untouched here, and the expected body therefore
  // holds just domainName and type, with no null or empty entry for the other two.
  AcmRequestCertificateRequest public_cert;
  public_cert.DomainName = "www.example.com";
  public_cert.Type = AcmRequestCertificateRequestType::kPublic;
  // A copy, so that the two optional fields set next do not leak into the first case, which sends
  // public_cert as it stands.
  AcmRequestCertificateRequest cert_no_sans = public_cert;
  // Empty() gives a list that is set but has no items. It goes out as [], where the untouched list
  // of public_cert leaves the key out altogether.
  cert_no_sans.SubjectAlternativeNames = List<std::string>::Empty();
  // Built from text instead of a named constant: the value has to reach the wire as given, without
  // being checked against the constants.
  cert_no_sans.DnsProvider = AcmRequestCertificateRequestDnsProvider("route53");
  AcmImportCertificateRequest imported;
  // The \n here are real line feeds. The expected body is a raw string, so its \n is a backslash
  // and an n: the comparison holds only if the encoder escapes line feeds as JSON demands.
  imported.CertificatePem = "-----BEGIN CERTIFICATE-----\nMII\n-----END CERTIFICATE-----\n";
  imported.PrivateKeyPem = "k";
  // Enabled, Staging and ValidationZone stay unset although Reset lists two of their keys: naming
  // a key in reset must not make that key itself appear in the body.
  UpdateAcmSettingsRequest settings_destroy;
  settings_destroy.ConfirmProduction = true;
  // The items go out in this order, unlike object keys, which are sorted. The last one is free
  // text and has to survive between the named constants' spellings:
  // ["enabled","validationZone","bogus"].
  settings_destroy.Reset = List<UpdateAcmSettingsRequestReset>{UpdateAcmSettingsRequestReset::kEnabled,
                                                               UpdateAcmSettingsRequestReset::kValidationZone,
                                                               UpdateAcmSettingsRequestReset("bogus")};
  // Each field is set to a value that a plain truth or emptiness test would take for unset. All
  // four keys must still appear, while the case that passes {} sends just "{}".
  UpdateAcmSettingsRequest settings_false;
  settings_false.Enabled = false;
  settings_false.Staging = false;
  settings_false.ValidationZone = "";
  settings_false.Reset = List<UpdateAcmSettingsRequestReset>::Empty();
  // Zones is left alone on purpose. It is a required key, so it cannot be dropped as an optional
  // list would be, and goes out as "zones":null.
  AcmCreateDnsCredentialRequest credential;
  credential.Provider = AcmCreateDnsCredentialRequestProvider::kCloudflare;
  credential.Token = "secret";
  // Copied while Zones is still unset, so the two credential cases differ in that one field: null
  // for the first, [] for this one.
  AcmCreateDnsCredentialRequest credential_no_zones = credential;
  credential_no_zones.Zones = List<std::string>::Empty();
  // Only the two fields given here may show up in the body; whatever else the request type can
  // hold has to stay out of it.
  AcmCreateDomainBindingRequest cname_binding;
  cname_binding.Domain = "example.com";
  cname_binding.Solver = AcmCreateDomainBindingRequestSolver::kCname;
  // The counterpart of the case that passes {}: there aliases goes out as null, here as []. The
  // two must stay distinguishable on the wire.
  UpdateFrontDoorAliasesRequest no_aliases;
  no_aliases.Aliases = List<FrontDoorAliasInput>::Empty();
  UpdateFrontDoorAliasesRequest one_alias;
  // The two aliases differ in Request: set to an empty map it is sent as "request":{}, left unset
  // it is missing from the object. The rule for optional keys thus also holds for objects inside a
  // list.
  FrontDoorAliasInput alias;
  alias.Name = "www.example.com";
  alias.Request = Map<JSONValue>::Empty();
  FrontDoorAliasInput bare_alias;
  bare_alias.Name = "api.example.com";
  // "www" stands before "api" so that the order is not alphabetical; an encoder that sorted list
  // items as it sorts keys would fail this case.
  one_alias.Aliases = List<FrontDoorAliasInput>{alias, bare_alias};
  // Scheme alone is set, which shows what the other fields default to: the required texts name and
  // vpcId become "", the required list subnetIds becomes null, and the optional securityGroupIds
  // is absent.
  CreateLoadBalancerRequest lb_minimal;
  lb_minimal.Scheme = CreateLoadBalancerRequestScheme::kInternal;
  CreateLoadBalancerRequest lb_empty_lists;
  lb_empty_lists.Name = "web";
  // The wire spelling has a hyphen, "internet-facing", so it cannot be derived from the constant's
  // name by changing case alone.
  lb_empty_lists.Scheme = CreateLoadBalancerRequestScheme::kInternetFacing;
  // Required and optional lists look the same once set, both []. They differ only when unset, as
  // lb_minimal shows: null for subnetIds, no key for securityGroupIds.
  lb_empty_lists.SubnetIds = List<std::string>::Empty();
  lb_empty_lists.SecurityGroupIds = List<std::string>::Empty();
  lb_empty_lists.VpcId = "vpc-1";
  // For a PATCH the presence of the key carries the meaning: {"securityGroupIds":[]} names the
  // groups and gives none, while the case before it sends {} and does not mention them.
  UpdateLoadBalancerRequest lb_no_groups;
  lb_no_groups.SecurityGroupIds = List<std::string>::Empty();
  // Nothing is set, yet all three texts are required, so the body is not {} but has certPem,
  // keyPem and name, each as "".
  UploadSSLCertificateRequest upload_empty;
  RequestSSLCertificateRequest ssl_no_names;
  ssl_no_names.Name = "c";
  // Taken after Name is set and before DomainNames is, so both cases share "name":"c" and differ
  // only in null against [].
  RequestSSLCertificateRequest ssl_empty_names = ssl_no_names;
  ssl_empty_names.DomainNames = List<std::string>::Empty();
  // DefaultAction is left untouched but is a required object, so it is sent as {}. It is not null,
  // unlike an unset open object such as a rule's actions.
  CreateListenerRequest listener_empty_action;
  listener_empty_action.Port = 80;
  listener_empty_action.Protocol = CreateListenerRequestProtocol::kHTTP;
  CreateListenerRequest listener_forward;
  listener_forward.Port = 443;
  // Lower-case text on purpose: kHTTP is sent as "HTTP", but text given by the caller must not be
  // folded to upper case to match it.
  listener_forward.Protocol = CreateListenerRequestProtocol("https");
  listener_forward.DefaultAction.Type = "forward";
  listener_forward.DefaultAction.TargetGroupId = "tg-1";
  // Set last but sent first, since "certificateIds" sorts before "defaultAction": the order of
  // keys on the wire does not depend on the order of these assignments.
  listener_forward.CertificateIds = List<std::string>{"c-1", "c-2"};
  CreateListenerRequest listener_fixed;
  listener_fixed.Port = 80;
  listener_fixed.Protocol = CreateListenerRequestProtocol::kHTTP;
  // Zero and the empty message below count as set, so statusCode and messageBody are both sent.
  // Type is not set, and the action then has no "type" key at all.
  listener_fixed.DefaultAction.StatusCode = 0;
  listener_fixed.DefaultAction.ContentType = "text/plain";
  listener_fixed.DefaultAction.MessageBody = "";
  CreateListenerRequest listener_further;
  listener_further.Port = 80;
  listener_further.Protocol = CreateListenerRequestProtocol::kHTTP;
  listener_further.DefaultAction.Type = "forward";
  // Set() adds a key for which the test uses no typed member. Its value is itself an object and
  // has to be nested as {"tg-2":1}, not sent as quoted text.
  listener_further.DefaultAction.Set("weights", JSONValue::MakeObject({{"tg-2", JSONValue::Int(1)}}));
  // Further keys are merged with the typed ones into one ascending order instead of being
  // appended: Audit, type, weights, although weights was set before Audit and type is a typed
  // field. The capital A is kept.
  listener_further.DefaultAction.Set("Audit", JSONValue::Bool(true));
  AttachCertificateRequest attach_first;
  attach_first.CertificateId = "c-1";
  // Position 0 is a real position, the first, and must be sent. AttachMiddlewareRequest below
  // leaves its position unset, and there the key is absent.
  attach_first.Position = 0;
  // Sent as [] by the PUT that sets the listener's certificates; the case after it passes {} and
  // expects null, so an empty list and a list not given stay apart.
  SetListenerCertificatesRequest certs_none;
  certs_none.CertificateIds = List<std::string>::Empty();
  // Priority is set first but expected last: the body's keys run actions, conditions, priority.
  // The case with nothing set shows the defaults of the same three keys: null, null and 0.
  CreateListenerRuleRequest rule_nested;
  rule_nested.Priority = 7;
  rule_nested.Conditions = Map<JSONValue>{{"path", JSONValue::String("/api/*")}};
  // JSONValue() without arguments stands for JSON null and keeps its place in the array, so
  // weights is sent as [1,null]. The nesting is object, object, array, which checks that encoding
  // recurses through both kinds.
  rule_nested.Actions = Map<JSONValue>{
      {"forward", JSONValue::MakeObject({{"targetGroupId", JSONValue::String("tg-1")},
                                         {"weights", JSONValue::MakeArray({JSONValue::Int(1), JSONValue()})}})}};
  CreateMiddlewareRequest middleware_bare;
  // This constant is spelled with an underscore on the wire, "rate_limit", while others in this
  // test use hyphens; the spelling belongs to each type and follows no common rule.
  middleware_bare.Kind = CreateMiddlewareRequestKind::kRateLimit;
  middleware_bare.Name = "rl";
  // Config is still unset in the copy, so setting it below is what turns a missing config key into
  // "config":{}. Name is carried over as "rl".
  CreateMiddlewareRequest middleware_empty_config = middleware_bare;
  // A kind given as text, whose capital letter has to stay: the body holds "Compress", not a
  // lower-case form.
  middleware_empty_config.Kind = CreateMiddlewareRequestKind("Compress");
  middleware_empty_config.Config = Map<JSONValue>::Empty();
  AttachMiddlewareRequest attach_middleware;
  attach_middleware.MiddlewareId = "mw-1";
  // Port is required as well, and an unset number goes out as 0, next to "" for name and vpcId. An
  // unset port is thus not told apart from port 0 in the body.
  CreateTargetGroupRequest group_minimal;
  group_minimal.TargetType = CreateTargetGroupRequestTargetType::kInstance;
  CreateTargetGroupRequest group_checked;
  group_checked.Name = "tg";
  group_checked.Port = 8080;
  group_checked.TargetType = CreateTargetGroupRequestTargetType::kAutoScalingGroup;
  group_checked.VpcId = "vpc-1";
  // Filled completely before it is assigned to the group below; group_minimal leaves the same
  // field unset and sends no healthCheck key.
  TargetGroupHealthCheck check;
  check.Enabled = false;
  // Inside the health check the keys are snake_case, interval_ms and healthy_threshold, although
  // the enclosing group uses camelCase such as targetType. The inner keys are sorted too, so
  // healthy_threshold, set last, is sent second.
  check.IntervalMs = 5000;
  check.Path = "/healthz";
  check.HealthyThreshold = 2;
  group_checked.HealthCheck = check;
  // No field is required in an update, so the untouched request is sent as {}, still with the JSON
  // content type. That is different from the actions, which send neither body nor type.
  UpdateTargetGroupRequest group_unchanged;
  RegisterTargetRequest target_minimal;
  target_minimal.Port = 80;
  target_minimal.TargetId = "i-1";
  DeregisterTargetRequest target_gone;
  // The target is named by id alone; the expected body has no port key, neither null nor 0.
  target_gone.TargetId = "10.0.0.9";

  // Prefixes for the paths under project p1, which match the "p1" passed to the calls. The admin
  // cases spell out their paths, as their calls take no project.
  const std::string acm = "/v1/projects/p1/acm";
  const std::string lb = "/v1/projects/p1/lb";
  const char* kJSON = "application/json";
  struct Case {
    std::string name;
    // Each operation has its own response type; reducing the result to bool lets them all share
    // one table. The lambdas capture by reference, so the requests above must stay alive and
    // unchanged until the loop has run.
    std::function<bool()> call;
    std::string method;
    std::string path;
    std::string content_type;  // "" for none
    // Compared as text, not as parsed JSON, so the order of keys, the escaping and the absence of
    // spaces all count.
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
         // This variant takes the content type and the bytes from the caller, and both must arrive
         // untouched. The typed call would have added "actions":null and "conditions":null to a
         // request that sets just priority 1.
         return bool(client_.CreateListenerRuleWithBodyWithResponse(ctx_, "p1", "l-1", "application/vnd.x+json",
                                                                     base::http::BytesBody(R"({"priority":1})")));
       },
       "POST", lb + "/listeners/l-1/rules", "application/vnd.x+json", R"({"priority":1})"},
  };
  // The cases run one after the other on the same client and the same fake, so what one leaves
  // behind has to be cleared before the next.
  for (const auto& c : cases) {
    // Has to come before the call: otherwise the requests of earlier cases would still be on
    // record when this one is looked up.
    fake_.ClearRequests();
    // ASSERT ends the test here, since without a completed call there may be no request to look
    // at. The EXPECTs below go on instead, so one run reports every part that differs, with the
    // case's name.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // There is no query column because none of these operations is given parameters; a stray "?"
    // part would show up here rather than in the path.
    EXPECT_EQ(r.query, "") << c.name;
    // For the cases without a body the expected type is "", which relies on Header() giving an
    // empty text when the request has no such header.
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

}  // namespace
}  // namespace gen
