// Load balancing and the certificate manager through the generated client,
// without the wire: the operations of the area, parameters escaped as one
// path segment, the listener action (its fixed and further keys in one
// order, the keys it does not declare kept) and the enumerations. Over
// loopback HTTP against the fake platform, the requests are in
// loadbalancing_requests_test.cpp and loadbalancing_bodies_test.cpp, the
// answers in loadbalancing_answers_test.cpp and
// loadbalancing_records_test.cpp.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/loadbalancing.gen.h"
#include "api/gen/json.h"
#include "api/tests/area_requests.h"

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

// The names in the table are distinct, so equal sizes together with a successful lookup of each
// row mean that the description and the table hold the same set. An operation added to the
// description alone shows up in the size, and one missing from it shows up by name.
TEST(LoadBalancingOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("loadbalancing");
  EXPECT_EQ(described.size(), std::size(kLoadBalancingOperations));
  // The fixed number catches a change made to the table and the description alike, so adding or
  // removing an operation means changing this line as well.
  EXPECT_EQ(described.size(), 64u);
  for (const auto& want : kLoadBalancingOperations) {
    auto it = described.find(want.name);
    // This has to be an ASSERT: the lines below read through the iterator, which is not allowed at
    // end(). The pair found holds the method first and the path template second.
    ASSERT_NE(it, described.end()) << want.name << " is not in loadbalancing.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// This check goes one way only. Each operation of the area has to be in the platform's list with
// the same method and path, but the list may hold others, so sizes are not compared.
TEST(LoadBalancingOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // Without the skip, an unreadable list would fail at the first row as if
  // AttachListenerCertificate were missing. GTEST_SKIP also leaves the test, so the loop is not
  // reached.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kLoadBalancingOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Without the wire ------------------------------------------------------------

TEST(LoadBalancingPaths, ParametersAreEscapedAsOneSegmentEach) {
  // The arguments fill the template from left to right: project, rule, middleware. The slash in
  // r/1 becomes %2F so that it does not split the segment in two. The dots of the last one are
  // escaped as well, since a bare .. in a path means one level up and would turn the address into
  // another one.
  auto detach = NewDetachMiddlewareRequest("http://h/", "p 1", "r/1", "..");
  ASSERT_TRUE(detach) << detach.error().Text();
  EXPECT_EQ(detach->url, "http://h/v1/projects/p%201/lb/rules/r%2F1/middlewares/%2E%2E");
  // The base address may have a path of its own, here /api/, and the operation's path is added
  // after it. The question mark in c?1 becomes %3F, as a bare one would end the path and begin the
  // query.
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
    // The action is made by a function because each row needs it twice, once for each way of
    // encoding, and each gets a fresh one.
    std::function<ListenerAction()> make;
    const char* want;
  } cases[] = {
      {"nothing set", [] { return ListenerAction{}; }, "{}"},
      {"forward", [] {
         // The fields are set in another order than they are written: type comes first here and
         // last in the text, because the encoding sorts by key.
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
         // An empty text that was set is written as "", while an unset field is left out
         // altogether, as the row before shows.
         a.TargetGroupId = "";
         return a;
       },
       R"({"contentType":"text/plain","messageBody":"down","statusCode":503,"targetGroupId":"","type":"fixed-response"})"},
      {"status code zero", [] {
         ListenerAction a;
         // Zero counts as set too: the key is written because the field holds a value, whatever
         // that value is.
         a.StatusCode = 0;
         return a;
       },
       R"({"statusCode":0})"},
      {"a further key named like a field replaces it, once", [] {
         ListenerAction a;
         a.Type = "forward";
         // Set puts the value among the further keys and leaves the Type field alone. The two meet
         // only in the encoding, where the further key wins and redirect is written in place of
         // forward.
         a.Set("type", JSONValue::String("redirect"));
         return a;
       },
       R"({"type":"redirect"})"},
      {"an upper-case further key sorts first", [] {
         ListenerAction a;
         a.ContentType = "text/plain";
         // The order is by byte, not alphabetical without regard to case: Z comes before c, and
         // contentType before priority. The default JSONValue below is a null, and a further key
         // with a null value is written, unlike an unset field.
         a.Set("Zone", JSONValue::Int(1));
         a.Set("priority", JSONValue());
         return a;
       },
       R"({"Zone":1,"contentType":"text/plain","priority":null})"},
  };
  for (const auto& c : cases) {
    // EncodeJSONBody and the action's own MarshalJSON have to give the same text, so a caller may
    // use either one.
    auto text = EncodeJSONBody(c.make());
    ASSERT_TRUE(text) << c.name << ": " << text.error().Text();
    EXPECT_EQ(*text, c.want) << c.name;
    auto marshaled = c.make().MarshalJSON();
    ASSERT_TRUE(marshaled) << c.name;
    EXPECT_EQ(*marshaled, c.want) << c.name;
  }
}

// Reading splits the object in two: the keys the action declares go to its typed fields, and the
// others go to AdditionalProperties, which is where Get looks. The test follows keys into each
// part, then encodes both parts back into one object, and last goes through texts that are
// refused.
TEST(LoadBalancingListenerAction, ReadingKeepsTheKeysItDoesNotDeclare) {
  // Fixed keys only by their exact spelling; null leaves a field unset and
  // is not kept as a further key.
  auto read = DecodeJSONBody<ListenerAction>(R"({"type":"forward","Type":"x","contentType":null,"statusCode":302})");
  ASSERT_TRUE(read) << read.error().Text();
  EXPECT_EQ(read->Type, "forward");
  EXPECT_FALSE(read->ContentType);
  EXPECT_EQ(read->StatusCode, 302);
  // Type differs from the declared type by one letter's case, so it is a further key. Matching
  // without regard to case would have let x overwrite forward.
  EXPECT_EQ(read->Get("Type"), JSONValue::String("x"));
  // Get looks among the further keys only, so it does not find type although the Type field is
  // set.
  EXPECT_FALSE(read->Get("type"));
  EXPECT_FALSE(read->Get("contentType"));
  // Of the four keys in the text only Type is left over: type and statusCode went to their fields,
  // and the null contentType went nowhere.
  EXPECT_EQ(read->AdditionalProperties->size(), 1u);

  for (const char* nothing : {"null", "{}", R"({"type":null})"}) {
    auto empty = DecodeJSONBody<ListenerAction>(nothing);
    ASSERT_TRUE(empty) << nothing;
    // A null text, an empty object and an object whose only key is null all give an action equal
    // to a fresh one. AdditionalProperties is then unset rather than an empty map, and Get has to
    // cope with that.
    EXPECT_EQ(*empty, ListenerAction{}) << nothing;
    EXPECT_FALSE(empty->AdditionalProperties) << nothing;
    EXPECT_FALSE(empty->Get("type")) << nothing;
  }

  // Further keys of every kind come back as they were, sorted and compact; a
  // key given twice counts with its last value.
  auto kept = DecodeJSONBody<ListenerAction>(
      R"({"n":null, "b":[1,{"x":false}], "a":"t", "c":{"z":{"y":1.50}}, "type":"forward", "d":9007199254740993, "a":true})");
  ASSERT_TRUE(kept) << kept.error().Text();
  // a was given as "t" and then as true, and only true is left. type is written after n because
  // declared and further keys are sorted together. 1.50 keeps its last zero, and 9007199254740993,
  // which a double cannot hold, keeps its last digit.
  EXPECT_EQ(*EncodeJSONBody(*kept), R"({"a":true,"b":[1,{"x":false}],"c":{"z":{"y":1.50}},"d":9007199254740993,"n":null,"type":"forward"})");

  // Errors come in two shapes. A wrong value under a declared key is reported with the name of the
  // key in front and the decoding error as its cause. A text that is not an object at all fails
  // before any key is looked at, so the decoding error stands by itself without a cause.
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
  // The rows for statusCode show that it takes whole numbers written as such: the text "302" and
  // the number 1.5 are refused, and so is 3e2, although its value is the whole number 300.
  for (const auto& c : refused) {
    auto r = DecodeJSONBody<ListenerAction>(c.text);
    // The error may be read only from a failed result, so a text that decodes after all stops the
    // test here.
    ASSERT_FALSE(r) << c.text;
    // Only the start of the text is fixed, so some rows give the whole message up to the type of
    // the value and others just the part that names the key.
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
  // The further key k is there to be kept by the first text, which has only a declared key, and to
  // be lost with the second, which brings a further key of its own.
  a.Set("k", JSONValue::Int(1));
  ASSERT_TRUE(a.UnmarshalJSON(R"({"statusCode":301})"));
  EXPECT_EQ(a.Type, "forward");
  EXPECT_EQ(a.StatusCode, 301);
  EXPECT_EQ(a.Get("k"), JSONValue::Int(1));
  ASSERT_TRUE(a.UnmarshalJSON(R"({"z":"new"})"));
  // The further keys are replaced as a whole, not merged: z came in, so k is gone although the
  // text does not mention it. To start from a clean action, read into a new one.
  EXPECT_FALSE(a.Get("k"));
  EXPECT_EQ(a.Get("z"), JSONValue::String("new"));
  // A failing step keeps what the steps before it filled.
  ListenerAction b;
  EXPECT_FALSE(b.UnmarshalJSON(R"({"contentType":"text/html","type":1})"));
  // contentType was filled before type failed, so a false result does not mean that the action is
  // unchanged. A caller that must not see half-read values has to read into a separate action and
  // take it over only on success.
  EXPECT_EQ(b.ContentType, "text/html");
  // A text that is cut short is refused as well.
  EXPECT_FALSE(b.UnmarshalJSON("{"));
}

// The enumerations can be built from any text and keep it; only Valid() tells whether it is a
// listed value. That is why the table can pass plain texts, the empty one included, and ask
// afterwards.
TEST(LoadBalancingEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    // Each enumeration is a type of its own, so a small lambda builds the value and asks it, which
    // lets types with nothing in common share one table.
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
    // The refused texts are mostly near misses: another case (Issued, CNAME), a hyphen for an
    // underscore (no-contacts, pending-dns), a shortened value (pending) or one that a related
    // enumeration does list. Thus ListenerProtocol takes http while CreateListenerRequestProtocol
    // takes only the upper-case forms, and validating is a state of AcmOrderState but not of
    // ACMEOrderState.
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
    // The quotes in the message make the empty text visible when it is the one that fails.
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
