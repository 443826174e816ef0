// velmora_dns_zone's own steps: the bodies it sends, its idempotency
// inputs and how an answer becomes its state.
#include "internal/resources/dns/zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_dns_zone_api.h"

namespace dns {
namespace {

namespace types = tf::types;
using types::BoolValue;
using types::Int64Value;
using types::StringValue;

// A zone planned from a configuration with only `name`: the defaults in,
// the other inputs open.
DnsZoneModel Planned(const std::string& name) {
  DnsZoneModel m;
  m.Name = StringValue::Known(name);
  m.ProjectId = StringValue::Known("p-a");
  m.Visibility = StringValue::Known("public");
  m.DefaultTtl = Int64Value::Known(3600);
  // Unknown, not null: these stand for values still to be computed. The body builders leave them
  // out, and syncing an answer settles them to a value or null.
  m.Comment = StringValue::Unknown();
  m.Region = StringValue::Unknown();
  m.VpcId = StringValue::Unknown();
  m.SoaRname = StringValue::Unknown();
  return m;
}

// Checks the two sides of one rule: an unknown input leaves its optional field unset, while a
// known one is sent even when it is empty.
TEST(ZoneBodies, CreateSendsTheDottedNameAndOnlyKnownInputs) {
  tf::diag::Diagnostics diags;
  DnsZoneModel m = Planned("example.com");
  gen::CreateZoneRequest body = resource_dns_zone::CreateBody(m, diags);
  EXPECT_EQ(body.Name, "example.com.");
  EXPECT_EQ(body.Visibility, gen::CreateZoneRequestVisibility("public"));
  EXPECT_EQ(body.DefaultTtl, 3600);
  EXPECT_FALSE(body.Comment);
  EXPECT_FALSE(body.Region);
  EXPECT_FALSE(body.VpcId);

  // A known "" must reach the body as an empty string; treating it like an unset comment would
  // lose what the user wrote.
  m.Comment = StringValue::Known("");
  m.VpcId = StringValue::Known("vpc-1");
  m.Visibility = StringValue::Known("private");
  body = resource_dns_zone::CreateBody(m, diags);
  EXPECT_EQ(body.Comment, "");
  EXPECT_EQ(body.VpcId, "vpc-1");
  // An already dotted name gets no second dot, and an empty one does not turn into ".".
  EXPECT_EQ(resource_dns_zone::CreateBody(Planned("example.com."), diags).Name, "example.com.");
  EXPECT_EQ(resource_dns_zone::CreateBody(Planned(""), diags).Name, "");
}

// buildZoneUpdateBody fills the SOA contact itself after the generated body is made, so this
// guards that extra step: an unknown contact must give no value rather than an empty one, which
// would be sent as a change.
TEST(ZoneBodies, UpdateLeavesOutAnOpenSoaRname) {
  DnsZoneModel m = Planned("example.com");
  m.Comment = StringValue::Known("edge");
  gen::UpdateZoneRequest body = buildZoneUpdateBody(m);
  EXPECT_EQ(body.Comment, "edge");
  EXPECT_EQ(body.DefaultTtl, 3600);
  EXPECT_FALSE(body.SoaRName);
  EXPECT_FALSE(body.DnssecEnabled);
  EXPECT_FALSE(body.Tags);
}

// Keys are pinned as literal text. If their format changed, a repeated request would carry a
// different key and the platform could no longer recognise it as the same one.
TEST(ZoneIdempotency, FixedInputs) {
  struct Case {
    const char* what;
    DnsZoneModel model;
    std::string scope;
    std::string fingerprint;
  };
  // Must give exactly the key of the undotted name in the row above it, since both spellings mean
  // one zone.
  DnsZoneModel dotted = Planned("example.com.");
  DnsZoneModel private_zone = Planned("corp.example");
  private_zone.Visibility = StringValue::Known("private");
  private_zone.VpcId = StringValue::Known("vpc-1");
  private_zone.Region = StringValue::Known("region-2");
  private_zone.Comment = StringValue::Known("not in the key: it changes in place");
  // An open VPC leaves an empty last part, as in "example.com.|public|", whereas an open region
  // adds nothing. A known region is appended with its label, giving
  // "corp.example.|private|vpc-1|region=region-2".
  const std::vector<Case> cases = {
      {"defaults", Planned("example.com"), "velmora_dns_zone/p-a/example.com.", "example.com.|public|"},
      {"dotted", dotted, "velmora_dns_zone/p-a/example.com.", "example.com.|public|"},
      {"private in a region", private_zone, "velmora_dns_zone/p-a/corp.example.",
       "corp.example.|private|vpc-1|region=region-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto key = resource_dns_zone::CreateKey(c.model);
    EXPECT_EQ(key.scope, c.scope);
    EXPECT_EQ(key.fingerprint, c.fingerprint);
  }

  // An update is scoped by the zone's ID instead of its name, and its fingerprint holds the values
  // that can change in place. The open SOA contact leaves the gap in "edge||3600".
  DnsZoneModel u = Planned("example.com");
  u.Id = StringValue::Known("zone-1");
  u.Comment = StringValue::Known("edge");
  EXPECT_EQ(resource_dns_zone::UpdateKey(u).scope, "velmora_dns_zone/update/p-a/zone-1");
  EXPECT_EQ(resource_dns_zone::UpdateKey(u).fingerprint, "edge||3600");
  u.SoaRname = StringValue::Known("admin.example.com.");
  // Neither marker can be mistaken for a TTL, which is written as plain digits.
  u.DefaultTtl = Int64Value::Null();
  EXPECT_EQ(resource_dns_zone::UpdateKey(u).fingerprint, "edge|admin.example.com.|<null>");
  u.DefaultTtl = Int64Value::Unknown();
  EXPECT_EQ(resource_dns_zone::UpdateKey(u).fingerprint, "edge|admin.example.com.|<unknown>");
}

// A sparse answer: comment, VPC, generation and the DNSSEC fields stay unset, so tests can see
// what becomes of absent values. The name is used as given, so callers pass the platform's dotted
// form.
gen::Zone Answer(const std::string& name) {
  gen::Zone z;
  z.Id = "zone-1";
  z.ProjectId = "p-a";
  z.Name = name;
  z.State = "active";
  z.DefaultTtl = 3600;
  z.Visibility = gen::ZoneVisibility("public");
  z.Region = "region-1";
  return z;
}

// Covers three starting points: a plan whose name matches the answer, a plan whose name does not,
// and an import that holds no name yet.
TEST(SyncZoneState, KeepsTheConfiguredNameAndPlannedInputsTheAnswerLeavesOut) {
  tf::diag::Diagnostics diags;
  DnsZoneModel m = Planned("example.com");
  m.Comment = StringValue::Known("");
  // The answer has no comment, yet the planned "" survives because this follows a write; turning
  // it into null would contradict the plan.
  syncZoneState(m, Answer("example.com."), common::AnswerTo::kWrite, diags);
  EXPECT_EQ(m.Name, StringValue::Known("example.com"));
  EXPECT_EQ(m.Comment, StringValue::Known(""));
  EXPECT_TRUE(m.VpcId.IsNull());  // open in the plan, absent in the answer
  EXPECT_EQ(m.Region, StringValue::Known("region-1"));
  // Absent flags are null, not false.
  EXPECT_TRUE(m.DnssecEnabled.IsNull());
  EXPECT_TRUE(m.SystemManaged.IsNull());
  EXPECT_TRUE(m.DnssecDsWithdrawnAt.IsNull());
  EXPECT_TRUE(m.Generation.IsNull());

  // The names differ by more than the final dot, so the platform's text replaces the planned one.
  DnsZoneModel renamed = Planned("example.com");
  syncZoneState(renamed, Answer("other.example."), common::AnswerTo::kWrite, diags);
  EXPECT_EQ(renamed.Name, StringValue::Known("other.example."));

  gen::Zone full = Answer("example.com.");
  full.DnssecEnabled = true;
  full.SystemManaged = false;
  full.DnssecState = gen::ZoneDnssecState("withdrawing");
  // The fraction .6 is dropped, not rounded up, so the state shows second 05; the +01:00 offset
  // stays.
  full.DnssecDsWithdrawnAt = *gen::ParseTime("2026-01-02T03:04:05.6+01:00");
  full.Comment = "edge";
  // With no known name to keep, the state takes the platform's dotted spelling.
  DnsZoneModel imported;  // after an import: only the identifiers
  imported.Id = StringValue::Known("zone-1");
  syncZoneState(imported, full, common::AnswerTo::kRead, diags);
  EXPECT_EQ(imported.Name, StringValue::Known("example.com."));
  EXPECT_EQ(imported.DnssecEnabled, BoolValue::Known(true));
  // A flag answered as false is stored as false, distinct from the null of an absent one.
  EXPECT_EQ(imported.SystemManaged, BoolValue::Known(false));
  EXPECT_EQ(imported.DnssecState, StringValue::Known("withdrawing"));
  EXPECT_EQ(imported.DnssecDsWithdrawnAt, StringValue::Known("2026-01-02T03:04:05+01:00"));
  EXPECT_EQ(imported.Comment, StringValue::Known("edge"));
}

// Syncs the same held state with answers that lack most optional fields, after a write and after a
// read. A write keeps what was held; a read clears it so that drift shows in the next plan, apart
// from an empty comment and the VPC of a zone not answered as private.
TEST(SyncZoneState, AReadShowsWhatThePlatformHolds) {
  tf::diag::Diagnostics diags;
  // The state after an apply; the platform answers a zone that no longer
  // holds the comment, TTL, region or visibility.
  DnsZoneModel held = Planned("example.com");
  held.Comment = StringValue::Known("edge");
  held.Region = StringValue::Known("region-1");
  held.VpcId = StringValue::Known("vpc-1");
  // Answer fills in TTL, region and visibility, so they are removed again; comment and VPC are
  // unset from the start.
  gen::Zone bare = Answer("example.com.");
  bare.DefaultTtl.reset();
  bare.Region.reset();
  bare.Visibility.reset();
  struct Case {
    const char* what;
    StringValue comment;
    gen::Zone answer;
    common::AnswerTo to;
    StringValue want_comment;
    bool kept;  // region, visibility and default_ttl keep the held values
    StringValue want_vpc;
  };
  // Differs from the bare answer only in its visibility, which is what decides whether a missing
  // VPC counts on a read.
  gen::Zone private_zone = bare;
  private_zone.Visibility = gen::ZoneVisibility("private");
  // In the plain read the visibility is absent, hence not "private", so syncZoneState treats the
  // VPC as after a write and "vpc-1" stays. In the last row it is "private", the read rule
  // applies, and the VPC becomes null.
  const std::vector<Case> cases = {
      {"write", held.Comment, bare, common::AnswerTo::kWrite, held.Comment, true, held.VpcId},
      {"read", held.Comment, bare, common::AnswerTo::kRead, StringValue::Null(), false, held.VpcId},
      {"read of an empty comment", StringValue::Known(""), bare, common::AnswerTo::kRead, StringValue::Known(""), false,
       held.VpcId},
      {"read of a private zone without its VPC", held.Comment, private_zone, common::AnswerTo::kRead, StringValue::Null(),
       false, StringValue::Null()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row, since syncZoneState changes the model in place.
    DnsZoneModel m = held;
    m.Comment = c.comment;
    syncZoneState(m, c.answer, c.to, diags);
    EXPECT_EQ(m.Comment, c.want_comment);
    EXPECT_EQ(m.VpcId, c.want_vpc);
    EXPECT_EQ(m.Region, c.kept ? held.Region : StringValue::Null());
    EXPECT_EQ(m.DefaultTtl, c.kept ? held.DefaultTtl : Int64Value::Null());
    // An answered visibility replaces the held "public" whatever the row says about keeping; the
    // flag matters only when the answer has none.
    if (c.answer.Visibility) {
      EXPECT_EQ(m.Visibility, StringValue::Known("private"));
    } else {
      EXPECT_EQ(m.Visibility, c.kept ? held.Visibility : StringValue::Null());
    }
  }
}

}  // namespace
}  // namespace dns
