// velmora_dns_zone against the fake platform over loopback HTTP: the
// create's body, key and stale replay, the update keyed to the zone's
// revision, reads and deletes the platform answers otherwise, and imports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_dns_zone_resource.h"
#include "internal/resources/dns/test_support.h"
#include "internal/resources/dns/zone.h"
#include "internal/velmoraclient/idempotency.h"

namespace dns {
namespace {

namespace types = tf::types;
using testing::Json;
using types::Int64Value;
using types::StringValue;

// Drives the generated zone resource through the shared fixture's fake platform. Tests change the
// stored zones through Path to imitate changes made outside the resource, and read the recorded
// requests through Sent.
class ZoneOverHTTP : public testing::DNSOverHTTP {
 protected:
  // Shares the fixture's clock, so pauses move test time instead of holding up the run.
  Subject zone() { return Make(resource_dns_zone::NewResourceForTest(client_, clock_)); }
  // Leaves the project unset, so that the client's default one is used. The bodies and keys
  // expected below depend on the visibility and TTL chosen here.
  DnsZoneModel Plan(const Subject& s, const std::string& name = "example.com") {
    DnsZoneModel m = s.NewPlan<DnsZoneModel>();
    m.Name = StringValue::Known(name);
    m.Visibility = StringValue::Known("public");
    m.DefaultTtl = Int64Value::Known(3600);
    return m;
  }
  // Fixed to p-one, the default project that Plan's zones land in; zones of another project are
  // not reached through it.
  std::string Path(const std::string& id) const { return "/v1/projects/p-one/dns/zones/" + id; }
};

TEST_F(ZoneOverHTTP, CreateSendsTheDottedNameAndKeepsTheConfiguredOne) {
  Subject s = zone();
  DnsZoneModel plan = Plan(s);
  plan.Comment = StringValue::Known("");  // sent, and not kept by the platform
  auto resp = s.Create(plan);
  DnsZoneModel got = Stored<DnsZoneModel>(resp);
  // Computed attributes must all have a value once the create returns; one left unknown would make
  // the applied state unusable.
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_EQ(got.Name, StringValue::Known("example.com"));
  EXPECT_EQ(got.Comment, StringValue::Known(""));
  // The plan named neither project nor region: the project is the client's default and the region
  // comes from the answer.
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.Region, StringValue::Known("region-1"));
  EXPECT_TRUE(got.VpcId.IsNull());
  EXPECT_EQ(got.Generation, Int64Value::Known(1));

  auto posts = Sent("POST", "/dns/zones");
  ASSERT_EQ(posts.size(), 1u);
  // The key uses the dotted name, then visibility and an empty place for the open VPC. Comment and
  // TTL are sent in the body but take no part in the key.
  EXPECT_EQ(posts[0].Header("Idempotency-Key"),
            velmoraclient::DeterministicKey("velmora_dns_zone/p-one/example.com.", "example.com.|public|"));
  // The whole body is compared, so an open region or VPC sent as null or "" would fail here. The
  // known empty comment is sent.
  EXPECT_EQ(*posts[0].JsonBody(),
            Json({{"name", "example.com."}, {"comment", ""}, {"visibility", "public"}, {"defaultTtl", 3600}}));
  EXPECT_EQ(Sent("GET", "/dns/zones/" + got.Id.ValueString()).size(), 1u);  // the read-back
}

// Both creates start from the same plan and so from the same first key. The platform answers the
// second from its record of the first, naming a zone that is gone; the resource must notice and
// post once more under another key.
TEST_F(ZoneOverHTTP, ACreateAnsweredForAZoneDeletedSinceIsSentAgainWithAFreshKey) {
  Subject s = zone();
  DnsZoneModel first = Stored<DnsZoneModel>(s.Create(Plan(s)));
  // Removed in the fake's store rather than through the resource, so the resource is not told that
  // the zone is gone.
  ASSERT_TRUE(fake_.Delete(Path(first.Id.ValueString())));
  // Drops the first create's POST, so that the two counted below both belong to the second create.
  fake_.ClearRequests();
  DnsZoneModel second = Stored<DnsZoneModel>(s.Create(Plan(s)));
  EXPECT_NE(second.Id, first.Id);
  auto posts = Sent("POST", "/dns/zones");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_NE(posts[0].Header("Idempotency-Key"), posts[1].Header("Idempotency-Key"));
  EXPECT_TRUE(fake_.Get(Path(second.Id.ValueString())));
}

TEST_F(ZoneOverHTTP, UpdatePatchesUnderAKeyOfTheZonesRevision) {
  Subject s = zone();
  DnsZoneModel prior = Stored<DnsZoneModel>(s.Create(Plan(s)));
  // Starting from the stored state carries over the ID and project, which the update needs for its
  // path and key.
  DnsZoneModel next = prior;
  next.Comment = StringValue::Known("edge");
  next.DefaultTtl = Int64Value::Known(300);
  // Open computed values, as a plan leaves them: the SOA contact must be missing from the body and
  // empty in the key, and the generation comes from the answer.
  next.SoaRname = StringValue::Unknown();
  next.Generation = Int64Value::Unknown();
  auto resp = s.Update(prior, next);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  DnsZoneModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.Comment, StringValue::Known("edge"));
  EXPECT_EQ(got.DefaultTtl, Int64Value::Known(300));
  EXPECT_EQ(got.Generation, Int64Value::Known(2));
  EXPECT_EQ(got.Name, StringValue::Known("example.com"));
  auto patches = Sent("PATCH", "/dns/zones/" + prior.Id.ValueString());
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(*patches[0].JsonBody(), Json({{"comment", "edge"}, {"defaultTtl", 300}}));
  const std::string scope = "velmora_dns_zone/update/p-one/" + prior.Id.ValueString();
  // The fingerprint is comment, SOA contact and TTL, here "edge", empty and 300. The generation
  // read before the PATCH follows as "@1"; the zone reaches 2 only through this update.
  EXPECT_EQ(patches[0].Header("Idempotency-Key"), velmoraclient::DeterministicKey(scope, "edge||300\n@1"));

  // Back and forth: the same change of a zone changed since is a new
  // request, so it is applied rather than answered from the first one.
  DnsZoneModel back = got;
  // The third update repeats the first one's fingerprint, "edge||300", so only the revision after
  // it can tell the two requests apart.
  back.Comment = StringValue::Known("core");
  ASSERT_FALSE(s.Update(got, back).diagnostics.HasError());
  auto again = s.Update(back, next);
  ASSERT_FALSE(again.diagnostics.HasError());
  // Looks into the fake's store, because a replayed first answer would also show "edge" while the
  // zone still held "core".
  EXPECT_EQ(fake_.Get(Path(prior.Id.ValueString()))->value("comment", ""), "edge");
}

TEST_F(ZoneOverHTTP, ReadDropsAGoneZoneAndReportsOtherAnswers) {
  Subject s = zone();
  DnsZoneModel z = Stored<DnsZoneModel>(s.Create(Plan(s)));
  // One failing answer is enough to fail the read, and the error must reach the user instead of
  // being taken for a missing zone.
  fake_.AddFault({.method = "GET", .path_prefix = Path(z.Id.ValueString()), .times = 1, .status = 500});
  auto failed = s.Read(z);
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].summary, "Read DNS zone");
  EXPECT_TRUE(failed.diagnostics[0].detail.starts_with("http 500: ")) << failed.diagnostics[0].detail;

  ASSERT_TRUE(fake_.Delete(Path(z.Id.ValueString())));
  auto gone = s.Read(z);
  EXPECT_FALSE(gone.diagnostics.HasError());
  // A null state tells the framework that the resource is gone, so the next plan can create it
  // again; an error here would block that.
  EXPECT_TRUE(gone.state.Raw().IsNull());
}

TEST_F(ZoneOverHTTP, DeleteAcceptsDoneAndGoneAndRefusesASystemManagedZone) {
  Subject s = zone();
  // 404 counts as success because the zone is already absent, which is what the delete is for.
  for (int status : {200, 204, 404}) {
    SCOPED_TRACE(status);
    // A name for each status, such as "d404.example", gives each round its own create key and
    // zone.
    DnsZoneModel z = Stored<DnsZoneModel>(s.Create(Plan(s, "d" + std::to_string(status) + ".example")));
    // Status 204 needs no fault: that round takes the fake's own answer to a delete.
    if (status != 204) {
      fake_.AddFault({.method = "DELETE", .path_prefix = Path(z.Id.ValueString()), .times = 1, .status = status,
                      .body = "{}"});
    }
    EXPECT_FALSE(s.Delete(z).diagnostics.HasError());
  }
  DnsZoneModel internal = Stored<DnsZoneModel>(s.Create(Plan(s, "internal.example")));
  // The flag is set directly in the stored record, and the fake then refuses the delete with a
  // 403, which must surface as an error.
  Json stored = *fake_.Get(Path(internal.Id.ValueString()));
  stored["systemManaged"] = true;
  fake_.Put(Path(internal.Id.ValueString()), stored);
  auto refused = s.Delete(internal);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Delete DNS zone");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 403: ")) << refused.diagnostics[0].detail;
}

TEST_F(ZoneOverHTTP, ImportTakesTheProjectAndTheZone) {
  struct Case {
    std::string id;
    bool default_project;
    std::string project;  // empty: refused
    std::string zone;
  };
  // A project in the ID wins over the default one, and surrounding spaces are trimmed. A bare zone
  // ID works only with a default project; a third segment or an empty zone part is refused.
  const std::vector<Case> cases = {
      {"p-a/zone-1", true, "p-a", "zone-1"},   {"p-a/zone-1", false, "p-a", "zone-1"},
      {" zone-1 ", true, "p-one", "zone-1"},   {"zone-1", false, "", ""},
      {"p-a/zone-1/x", true, "", ""},          {"p-a/", true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Subject s = Make(resource_dns_zone::NewResourceForTest(c.default_project ? client_ : no_project_client_, clock_));
    auto resp = s.Import(c.id);
    if (c.project.empty()) {
      ASSERT_TRUE(resp.diagnostics.HasError());
      EXPECT_EQ(resp.diagnostics[0].summary, "Import");
      // A refused import has no identifiers to compare.
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    DnsZoneModel got;
    ASSERT_FALSE(resp.state.Get(got).HasError());
    EXPECT_EQ(got.ProjectId, StringValue::Known(c.project));
    EXPECT_EQ(got.Id, StringValue::Known(c.zone));
  }
}

}  // namespace
}  // namespace dns
