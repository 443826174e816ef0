// DNS zones, record sets and DNSSEC as they come from the fake platform over
// loopback HTTP: zones paged and their free-form tags kept as any JSON, and
// the integer identifiers of the records and DNSSEC keys.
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
using areatest::kDNSSEC;

// The first half pages through zones made by the client itself; the second stores a zone by hand
// to control the numbers and tags that come back.
TEST_F(DnsOverHTTP, ZonesArePagedAndTheirTagsKeepAnyJSON) {
  for (const char* name : {"a.example.", "b.example.", "c.example."}) {
    auto created = client_.CreateZoneWithResponse(ctx_, "p1", CreateZoneRequest{.Name = name});
    ASSERT_TRUE(created && created->JSON201) << (created ? created->Body : created.error().Text());
    EXPECT_EQ(created->JSON201->Name, name);
    // The request gives only a name, so the id has to come from the fake.
    EXPECT_FALSE(created->JSON201->Id.empty());
  }
  // Three zones with a limit of two make one full page and one page with a single zone.
  ListZonesParams first{.Limit = 2};
  auto page1 = client_.ListZonesWithResponse(ctx_, "p1", &first);
  ASSERT_TRUE(page1 && page1->JSON200) << (page1 ? page1->Body : page1.error().Text());
  ASSERT_EQ(page1->JSON200->Items.size(), 2u);
  ASSERT_TRUE(page1->JSON200->NextPageToken);
  // The page token is unset on the first call and must not appear in the query at all.
  EXPECT_EQ(fake_.Requests().back().query, "limit=2");
  // The token is copied from the first page, which the assertion above has shown to be set; the
  // limit is left out this time.
  ListZonesParams next{.PageToken = *page1->JSON200->NextPageToken};
  auto page2 = client_.ListZonesWithResponse(ctx_, "p1", &next);
  ASSERT_TRUE(page2 && page2->JSON200);
  ASSERT_EQ(page2->JSON200->Items.size(), 1u);
  EXPECT_EQ(page2->JSON200->Items[0].Name, "c.example.");
  // An absent token marks the last page, so a caller looping over pages stops here.
  EXPECT_FALSE(page2->JSON200->NextPageToken);

  // The generation is 2^53 + 1, the first whole number a double cannot hold. Decoding it through a
  // double would give 9007199254740992 and fail the check below.
  fake_.Put("/v1/projects/p1/dns/zones/z-9",
            fakeapi::Json::parse(R"({"id":"z-9","name":"t.example.","projectId":"p1","state":"active","generation":9007199254740993,
              "soaMName":"ns1.t.example.","soaRName":"hostmaster.t.example.","soaSerial":2024050101,"visibility":"internal",
              "tags":{"owner":"dns","weight":3,"ok":true,"nested":{"list":[1,"two",null]}}})"));
  auto zone = client_.GetZoneWithResponse(ctx_, "p1", "z-9");
  ASSERT_TRUE(zone && zone->JSON200) << (zone ? zone->Body : zone.error().Text());
  const Zone& z = *zone->JSON200;
  EXPECT_EQ(z.Generation, 9007199254740993);
  EXPECT_EQ(z.SoaMName, "ns1.t.example.");
  EXPECT_EQ(z.SoaRName, "hostmaster.t.example.");
  EXPECT_EQ(z.SoaSerial, 2024050101);
  ASSERT_TRUE(z.Visibility);
  // A visibility outside the enumeration keeps its text, and only Valid() tells that it is
  // unknown.
  EXPECT_EQ(z.Visibility->value, "internal");
  EXPECT_FALSE(z.Visibility->Valid());
  EXPECT_FALSE(z.DnssecState || z.CreatedAt || z.DefaultTtl);
  ASSERT_TRUE(z.Tags && z.Tags->IsObject());
  // Find gives a null pointer for a missing key, so this must be asserted before the result is
  // dereferenced.
  ASSERT_NE(z.Tags->Find("weight"), nullptr);
  // The number is compared as text, so 3 must not come back as 3.0.
  EXPECT_EQ(z.Tags->Find("weight")->NumberText(), "3");
  EXPECT_TRUE(z.Tags->Find("ok")->AsBool());
  // The nested value is compared in its compact form, which shows that mixed element types and the
  // null inside the list survive.
  EXPECT_EQ(z.Tags->Find("nested")->Dump(), R"({"list":[1,"two",null]})");
}

TEST_F(DnsOverHTTP, RecordSetsAndDnssecDecodeTheirIntegerIdentifiers) {
  // The first record has the largest 64-bit signed id and no weight; the second has no id, a
  // negative target id and a weight of zero. The unknown key must be ignored, and SRV is a type
  // the enumeration lacks.
  fake_.Put("/v1/projects/p1/dns/zones/z-1/recordsets/rs-1",
            fakeapi::Json::parse(R"({"id":"rs-1","name":"www","projectId":"p1","ttl":300,"type":"SRV","zoneId":"z-1",
              "routingPolicy":"failover","aliasTarget":{"id":"lb-1","type":"lb"},"unknownKey":{"a":1},
              "records":[{"content":"10.0.0.5","id":9223372036854775807,"healthCheckId":5,"recordsetId":"rs-1"},
                         {"content":"10.0.0.6","latencyTargetId":-1,"weight":0,"geoCountry":"DE"}]})"));
  auto got = client_.GetRecordSetWithResponse(ctx_, "p1", "z-1", "rs-1");
  ASSERT_TRUE(got && got->JSON200) << (got ? got->Body : got.error().Text());
  const RecordSet& rs = *got->JSON200;
  EXPECT_EQ(rs.Type.value, "SRV");
  EXPECT_FALSE(rs.Type.Valid());
  EXPECT_EQ(rs.RoutingPolicy, RecordSetRoutingPolicy::kFailover);
  ASSERT_TRUE(rs.AliasTarget);
  EXPECT_EQ(rs.AliasTarget->Type, AliasTargetType::kLb);
  ASSERT_TRUE(rs.Records);
  ASSERT_EQ(rs.Records->size(), 2u);
  EXPECT_EQ((*rs.Records)[0].Id, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ((*rs.Records)[0].HealthCheckId, 5);
  EXPECT_EQ((*rs.Records)[0].RecordsetId, "rs-1");
  // An absent weight is unset, whereas the second record's weight of 0 is a value that must be
  // kept.
  EXPECT_FALSE((*rs.Records)[0].Weight || (*rs.Records)[0].LatencyTargetId);
  EXPECT_EQ((*rs.Records)[1].LatencyTargetId, -1);
  EXPECT_EQ((*rs.Records)[1].Weight, 0);
  EXPECT_FALSE((*rs.Records)[1].Id);

  // The key state is spelled with a hyphen, which the enumeration does not know, and the dnskey,
  // retirement and pruning keys are left out.
  fake_.Put("/v1/projects/p1/dns/zones/z-1/dnssec",
            fakeapi::Json::parse(R"({"actionRequired":true,"enabled":true,"parentHosted":true,"state":"secure","summary":"ok",
              "zoneId":"z-1","servedFqdn":"example.com.",
              "ds":{"algorithm":13,"digest":"AB12","digestType":2,"keyTag":12345,"name":"example.com.",
                    "recordData":"12345 13 2 AB12","zoneFileLine":"example.com. IN DS 12345 13 2 AB12"},
              "keys":[{"algorithm":13,"keyTag":12345,"published":true,"publishedAt":"2024-05-01T10:00:00+02:00",
                       "role":"ksk","state":"pre-published"}]})"));
  auto dnssec = client_.GetZoneDnssecWithResponse(ctx_, "p1", "z-1");
  ASSERT_TRUE(dnssec && dnssec->JSON200) << (dnssec ? dnssec->Body : dnssec.error().Text());
  const ZoneDNSSEC& d = *dnssec->JSON200;
  EXPECT_EQ(d.State, ZoneDNSSECState::kSecure);
  EXPECT_FALSE(d.Dnskey);
  ASSERT_TRUE(d.Ds);
  EXPECT_EQ(d.Ds->KeyTag, 12345);
  EXPECT_EQ(d.Ds->ZoneFileLine, "example.com. IN DS 12345 13 2 AB12");
  ASSERT_TRUE(d.Keys);
  ASSERT_EQ(d.Keys->size(), 1u);
  EXPECT_EQ((*d.Keys)[0].Role, ZoneDNSSECKeyRole::kKsk);
  EXPECT_FALSE((*d.Keys)[0].State.Valid());
  // The offset of the answer is kept: the time is not turned into 08:00 in UTC.
  EXPECT_EQ(FormatTime((*d.Keys)[0].PublishedAt), "2024-05-01T10:00:00+02:00");
  EXPECT_FALSE((*d.Keys)[0].RetiredAt || (*d.Keys)[0].PrunableAt);

  // The rotation without a role sends the empty object over the wire.
  Answer(202, "/v1/projects/p1/dns/zones/z-1/dnssec/rotate", kDNSSEC);
  // The two reads above are in the fake's log, so it is emptied for the count below to cover the
  // rotation alone.
  fake_.ClearRequests();
  auto rotated = client_.RotateZoneDnssecKeyWithResponse(ctx_, "p1", "z-1", RotateZoneDnssecKeyJSONRequestBody{});
  ASSERT_TRUE(rotated && rotated->JSON202);
  EXPECT_EQ(rotated->JSON202->State, ZoneDNSSECState::kPendingDs);
  ASSERT_EQ(fake_.Requests().size(), 1u);
  EXPECT_EQ(fake_.Requests()[0].body, "{}");
}

}  // namespace
}  // namespace gen
