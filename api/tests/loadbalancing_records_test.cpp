// What the load balancing and certificate manager operations make of the
// fake platform's answers over loopback HTTP: open objects kept as they came,
// malformed answers that fail the typed call, and the records as the
// platform writes them.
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

// Open objects come back with the structure the platform sent: nested
// objects, lists, numbers (as written), bools and nulls, every key kept.
TEST_F(LoadBalancingOverHTTP, OpenObjectsKeepWhatTheyCarry) {
  // Each Answer is set up before the call that is to receive it, so the two have to move together.
  // This record mixes listed and unlisted enumeration values with tags that hold a text, a number,
  // a bool, a null, a list and a nested object, so one answer covers both the typed fields and the
  // open one. The adjacent raw strings join into a single body.
  Answer(200, "application/json",
         R"({"id":"lb-1","name":"web","dnsName":"web.lb","scheme":"dual-stack","type":"network",)"
         R"("dataplaneIsolation":"pooled","state":"active","vpcId":"vpc-1","projectId":"p1",)"
         R"("tags":{"team":"edge","cost":12.50,"on":true,"none":null,"list":[1,"a",{"b":[]}],"deep":{"x":{"y":1e3}}},)"
         R"("ownedBy":{"id":"asg-1","kind":"auto-scaling-group"}})");
  auto balancer = client_.GetLoadBalancerWithResponse(ctx_, "p1", "lb-1");
  ASSERT_TRUE(balancer) << balancer.error().Text();
  // Two checks are needed before the record can be used: the result is false when the call itself
  // failed, and JSON200 has to hold the typed record. Both stop the test, since the lines below
  // dereference what they check, and each prints what helps in its case, the error text or the raw
  // body.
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
  // The tags are compared through their encoding, which sorts the keys at each depth, so the order
  // of arrival does not matter: team came first and is written last. List elements keep their
  // places. 12.50 and 1e3 keep their spelling, which a trip through a double would lose.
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
  // The lower-case http has a constant of its own and is valid as it stands; it is not folded into
  // HTTP.
  EXPECT_EQ(l.Protocol, ListenerProtocol(ListenerProtocol::kHttp));
  EXPECT_TRUE(l.Protocol.Valid());
  // DefaultAction in the record is an open object, not the typed ListenerAction: the null
  // statusCode is still there, whereas a ListenerAction drops a null for a key it declares. Type
  // comes ahead of statusCode because upper-case letters sort before lower-case ones in byte
  // order.
  auto action = EncodeJSONBody(l.DefaultAction);
  ASSERT_TRUE(action);
  EXPECT_EQ(*action, R"({"Type":"x","statusCode":null,"targetGroupId":"tg-1","type":"forward","weights":{"tg-1":3}})");
  ASSERT_TRUE(l.Certificates);
  EXPECT_EQ((*l.Certificates)[0].Position, 0);
  // Values are matched by case: expired is a listed certificate state, Expired is not, and the
  // listener decodes all the same.
  EXPECT_FALSE((*l.Certificates)[0].State.Valid());

  Answer(200, "application/json", R"({"id":"l-1","port":80,"protocol":"HTTP","defaultAction":null})");
  auto no_action = client_.GetListenerWithResponse(ctx_, "p1", "l-1");
  ASSERT_TRUE(no_action && no_action->JSON200);
  // A null action does not fail the call and stays recognisable as null. A list or a text in its
  // place does fail it, as the malformed cases below show.
  EXPECT_TRUE(no_action->JSON200->DefaultAction.IsNull());

  Answer(200, "application/json",
         R"({"id":"tg-1","name":"tg","port":80,"protocol":"HTTP","state":"active","targetType":"ip","vpcId":"v",)"
         R"("healthCheck":{"path":"/h","interval_ms":5000,"grace":{"seconds":30},"codes":[200,204]},)"
         R"("stickiness":{"enabled":false,"cookie":null}})");
  auto group = client_.GetTargetGroupWithResponse(ctx_, "p1", "tg-1");
  ASSERT_TRUE(group && group->JSON200);
  // The health check may be missing from a target group, so its presence is checked before it is
  // dereferenced. Its keys are not held to a fixed set: interval_ms and the list of codes come
  // back just as path does.
  ASSERT_TRUE(group->JSON200->HealthCheck);
  auto health = EncodeJSONBody(*group->JSON200->HealthCheck);
  ASSERT_TRUE(health);
  EXPECT_EQ(*health, R"({"codes":[200,204],"grace":{"seconds":30},"interval_ms":5000,"path":"/h"})");
  ASSERT_TRUE(group->JSON200->Stickiness);
  // The null cookie counts as a key, so enabled and cookie make two. If nulls were dropped on
  // reading, the size would be 1.
  EXPECT_EQ(group->JSON200->Stickiness->size(), 2u);

  Answer(201, "application/json",
         R"({"id":"r-1","listenerId":"l-1","priority":3,)"
         R"("actions":{"forward":{"groups":[{"id":"tg-1","weight":-1.5}]},"redirect":false},"conditions":null})");
  // This create hands its record over in JSON201, so the answer above has to carry status 201. The
  // empty braces pass a request body left at its defaults, as the checks below look only at the
  // answer.
  auto rule = client_.CreateListenerRuleWithResponse(ctx_, "p1", "l-1", {});
  ASSERT_TRUE(rule && rule->JSON201);
  auto actions = EncodeJSONBody(rule->JSON201->Actions);
  ASSERT_TRUE(actions);
  EXPECT_EQ(*actions, R"({"forward":{"groups":[{"id":"tg-1","weight":-1.5}]},"redirect":false})");
  EXPECT_TRUE(rule->JSON201->Conditions.IsNull());

  Answer(200, "application/json", R"({"id":"mw-1","kind":"waf","config":{"rules":[{"deny":"/admin"}]}})");
  auto middleware = client_.GetMiddlewareWithResponse(ctx_, "p1", "mw-1");
  ASSERT_TRUE(middleware && middleware->JSON200);
  // A kind outside the list does not stop the middleware or its config from being read. Code that
  // branches on the kind has to expect such a value and can ask Valid() first.
  EXPECT_EQ(middleware->JSON200->Kind.Value(), "waf");
  EXPECT_FALSE(middleware->JSON200->Kind.Valid());
  auto config = EncodeJSONBody(middleware->JSON200->Config);
  ASSERT_TRUE(config);
  EXPECT_EQ(*config, R"({"rules":[{"deny":"/admin"}]})");
}

// An open object that is not an object, a date-time that is not RFC 3339 or
// a value of the wrong kind fails the typed call with the decoding error.
TEST_F(LoadBalancingOverHTTP, MalformedAnswersFailTheTypedCall) {
  // A row pairs one answer with the operation that has to refuse it. The status is 201 for the
  // creates and the registration and 200 for the reads, so that the body, not the status, is what
  // makes the call fail.
  struct Case {
    const char* name;
    int status;
    const char* body;
    // The operations return different result types; converting to bool inside the lambda lets them
    // share one column. Wrapping the call also puts it off until the loop has set the answer.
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
    // The answer has to be in place first, because the request goes out only inside c.call().
    // EXPECT rather than ASSERT lets the remaining rows run after one of them fails.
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
  // inUseBy is absent and subjectAlternativeNames is null, and both read as empty lists, so a
  // caller can loop over either without asking which it was.
  EXPECT_TRUE(cert->JSON200->InUseBy.empty());
  EXPECT_TRUE(cert->JSON200->SubjectAlternativeNames.empty());
  EXPECT_TRUE(cert->JSON200->RenewalAtRisk);
  EXPECT_FALSE(cert->JSON200->TestOnly);
  EXPECT_EQ(cert->JSON200->ExpiryAlarm, AcmCertificateExpiryAlarm(AcmCertificateExpiryAlarm::kWarning));
  EXPECT_FALSE(cert->JSON200->RenewalState);
  ASSERT_TRUE(cert->JSON200->NotAfter);
  // The time keeps the offset it was sent with. Normalised to UTC it would read
  // 2029-12-31T22:00:00Z, the same instant but another text.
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
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read through one,
  // it would come out as 9007199254740992. The match shows that the generation is read as an
  // integer.
  EXPECT_EQ(s.Generation, 9007199254740993LL);
  EXPECT_EQ(s.Account.DirectoryUrl, "https://acme.example/dir");
  EXPECT_EQ(s.Sources.Enabled, AcmSettingSource(AcmSettingSource::kSettings));
  EXPECT_EQ(s.Sources.Contacts, AcmSettingSource(AcmSettingSource::kEnvironment));
  EXPECT_EQ(s.Sources.ValidationZone.Value(), "file");
  // caBundle is absent from the sources, and its source reads as the empty text, not as one of the
  // listed values.
  EXPECT_EQ(s.Sources.CaBundle.Value(), "");
  EXPECT_TRUE(s.Contacts.empty());
  EXPECT_TRUE(s.Resolvers.empty());
  // UpdatedAt, UpdatedBy and NotReadyReason can be unset, so absence shows, while Contacts and
  // Resolvers above fall back to empty lists. Warnings below is a list that can itself be unset,
  // hence the presence check before its size is read.
  EXPECT_FALSE(s.UpdatedAt);
  EXPECT_FALSE(s.UpdatedBy);
  EXPECT_FALSE(s.NotReadyReason);
  ASSERT_TRUE(s.Warnings);
  ASSERT_EQ(s.Warnings->size(), 2u);
  EXPECT_EQ((*s.Warnings)[0].Code, AcmSettingsWarningCode(AcmSettingsWarningCode::kLeftProduction));
  // The unlisted code touches only its own entry: left_production beside it still equals its
  // constant.
  EXPECT_FALSE((*s.Warnings)[1].Code.Valid());

  Answer(200, "application/json",
         R"({"directoryUrl":"https://acme.example/dir","reachable":false,"error":"timeout","testOnly":true})");
  auto probe = client_.TestAcmDirectoryWithResponse(ctx_, {});
  ASSERT_TRUE(probe && probe->JSON200);
  // A directory that cannot be reached is reported inside a 200 answer. The success of the call
  // says only that the probe was answered; the outcome is in Reachable and Error.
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
  // Warnings is a plain list here, unlike in the settings record, so it needs no presence check.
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
  // CreatedAt is a plain Time, so an absent createdAt reads as the default value and cannot be
  // told from it, whereas UpdatedAt in the settings record is left unset.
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
  // hostname is a valid type on a target that is read, though the enumeration for registering a
  // target refuses it.
  EXPECT_EQ(*host.TargetType, TargetTargetType(TargetTargetType::kHostname));
  EXPECT_TRUE(host.TargetType->Valid());
  EXPECT_FALSE(host.HealthState.Valid());
  EXPECT_FALSE(host.Weight);  // read as 1 by the caller
  // The comparison holds only if the weight is set: a sent 0 stays 0, while the first target, sent
  // without a weight, has none. The two must not be merged, since the caller reads a missing
  // weight as 1.
  EXPECT_EQ(targets->JSON200->Items[1].Weight, 0);
  EXPECT_FALSE(targets->JSON200->NextPageToken);
}

}  // namespace
}  // namespace gen
