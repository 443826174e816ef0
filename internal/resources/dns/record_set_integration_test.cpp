// velmora_dns_record_set against the fake platform over loopback HTTP: the
// create's body and key, the records' PUT, the platform's order, deletes and
// reads answered otherwise, and imports. The fixture, with the zone the sets
// go in, is in record_set_test_fixture.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/dns/record_set_test_fixture.h"
#include "internal/velmoraclient/idempotency.h"

namespace dns {
namespace {

namespace types = tf::types;
using resource_dns_record_set::AliasTargetValue;
using resource_dns_record_set::DnsRecordSetModel;
using resource_dns_record_set::RecordsType;
using testing::Json;
using testing::RecordSetOverHTTP;
using types::ListValue;
using types::StringValue;

TEST_F(RecordSetOverHTTP, CreateKeepsTheConfiguredOrderUnderItsKey) {
  Subject s = sets();
  auto resp = s.Create(Plan(s, {Rec("10.0.0.2", 10), Rec("10.0.0.1", 20)}));
  DnsRecordSetModel got = Stored<DnsRecordSetModel>(resp);
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_EQ(Contents(got.Records), (std::vector<std::string>{"10.0.0.2", "10.0.0.1"}));
  EXPECT_EQ(got.Region, StringValue::Known("region-1"));
  EXPECT_TRUE(got.VpcId.IsNull());
  // The platform keeps them in its own order.
  auto stored = fake_.Get(SetPath(got.Id.ValueString()));
  ASSERT_TRUE(stored);
  // This proves that the fake really reorders; without it, the order checks on the state could
  // pass with no matching done.
  EXPECT_EQ((*stored)["records"][0]["content"], "10.0.0.1");

  auto posts = Sent("POST", "/recordsets");
  ASSERT_EQ(posts.size(), 1u);
  // The key is rebuilt from the zone, name, type and the inputs listed. The records are not among
  // those inputs.
  EXPECT_EQ(posts[0].Header("Idempotency-Key"),
            velmoraclient::DeterministicKey("velmora_dns_record_set/" + zone_ + "/www/A",
                                            "www|A|project_id=p-one|routing_policy=weighted|ttl=60"));
  EXPECT_EQ(*posts[0].JsonBody(),
            Json({{"name", "www"},
                  {"type", "A"},
                  {"routingPolicy", "weighted"},
                  {"ttl", 60},
                  {"records",
                   {{{"content", "10.0.0.2"}, {"weight", 10}}, {{"content", "10.0.0.1"}, {"weight", 20}}}}}));

  // Read: the same records in the platform's order plan nothing new.
  auto read = s.Read(got);
  // The read starts from the stored model, whose order guides the matching again.
  ASSERT_FALSE(read.diagnostics.HasError());
  DnsRecordSetModel again;
  ASSERT_FALSE(read.state.Get(again).HasError());
  EXPECT_EQ(Contents(again.Records), (std::vector<std::string>{"10.0.0.2", "10.0.0.1"}));
}

TEST_F(RecordSetOverHTTP, UpdatePutsTheWholeListWithoutAKey) {
  Subject s = sets();
  DnsRecordSetModel prior = Stored<DnsRecordSetModel>(s.Create(Plan(s, {Rec("10.0.0.1")})));
  struct Case {
    const char* what;
    ListValue records;
    Json sent;
  };
  // In the first case a null weight is left out while a weight of 0 is sent as 0. In the second an
  // empty list goes out as [], which differs from the null an alias set sends.
  const std::vector<Case> cases = {
      {"two records", ListValue::Must(RecordsType(), {Rec("10.0.0.7"), Rec("10.0.0.3", 0)}),
       Json::array({{{"content", "10.0.0.7"}}, {{"content", "10.0.0.3"}, {"weight", 0}}})},
      {"an empty list", ListValue::Must(RecordsType(), {}), Json::array()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The create and the earlier case have left requests in the fake's record; they are cleared so
    // that exactly one PUT can be expected.
    fake_.ClearRequests();
    DnsRecordSetModel next = prior;
    next.Records = c.records;
    auto resp = s.Update(prior, next);
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    auto puts = Sent("PUT", "/records");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(*puts[0].JsonBody(), Json({{"records", c.sent}}));
    EXPECT_EQ(puts[0].Header("Idempotency-Key"), "");
    DnsRecordSetModel got;
    ASSERT_FALSE(resp.state.Get(got).HasError());
    // The whole-list comparison matters for the empty case: the planned empty list has to stay and
    // not become null. Filled lists are checked by content below, as their records also carry
    // computed members.
    EXPECT_EQ(got.Records, c.records.Elements().empty() ? c.records : got.Records);
    if (!c.records.Elements().empty()) {
      EXPECT_EQ(Contents(got.Records), (std::vector<std::string>{"10.0.0.7", "10.0.0.3"}));
    }
    // The cases form a chain: the second update goes from the two stored records to none.
    prior = got;
  }
}

TEST_F(RecordSetOverHTTP, AnAliasSetHasNoRecordsAndSendsNull) {
  Subject s = sets();
  DnsRecordSetModel plan = Plan(s, {});
  // The records are open in the plan, and the sync settles them as null because the answer has an
  // alias target.
  plan.Records = ListValue::Unknown(RecordsType());
  plan.RoutingPolicy = StringValue::Known("simple");
  plan.AliasTarget = resource_dns_record_set::NewAliasTargetValueMust(
      AliasTargetValue::AttributeTypes(), {{"id", StringValue::Known("fip-1")}, {"type", StringValue::Known("fip")}});
  DnsRecordSetModel got = Stored<DnsRecordSetModel>(s.Create(plan));
  EXPECT_TRUE(got.Records.IsNull());  // though the platform keeps an address
  EXPECT_EQ(got.AliasTarget.Id, StringValue::Known("fip-1"));
  EXPECT_EQ(Sent("POST", "/recordsets")[0].JsonBody()->at("aliasTarget"), Json({{"id", "fip-1"}, {"type", "fip"}}));
  // The same model serves as prior and plan, and the records' PUT is still expected, with an
  // explicit null in its body.
  auto resp = s.Update(got, got);
  ASSERT_FALSE(resp.diagnostics.HasError());
  EXPECT_EQ(*Sent("PUT", "/records")[0].JsonBody(), Json({{"records", nullptr}}));
}

TEST_F(RecordSetOverHTTP, DeleteAndReadAnsweredOtherwise) {
  Subject s = sets();
  struct Case {
    int status;
    bool ok;
  };
  // A 404 counts as deleted, since the set is gone either way. A 202 is an error although it is a
  // 2xx status: accepting a delete does not mean it is done.
  for (const Case& c : std::vector<Case>{{200, true}, {204, true}, {404, true}, {202, false}, {409, false}}) {
    SCOPED_TRACE(c.status);
    DnsRecordSetModel plan = Plan(s, {Rec("10.0.0.1")});
    // A name for each status, from d200 to d409, keeps the cases' sets apart.
    plan.Name = StringValue::Known("d" + std::to_string(c.status));
    DnsRecordSetModel got = Stored<DnsRecordSetModel>(s.Create(plan));
    // The 204 case gets no fault and runs against the fake's own delete; the others have their one
    // answer replaced.
    if (c.status != 204) {
      fake_.AddFault({.method = "DELETE", .path_prefix = SetPath(got.Id.ValueString()), .times = 1,
                      .status = c.status, .body = "{}"});
    }
    auto resp = s.Delete(got);
    EXPECT_EQ(resp.diagnostics.HasError(), !c.ok);
    if (!c.ok) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Delete DNS record set");
      EXPECT_EQ(resp.diagnostics[0].detail, "http " + std::to_string(c.status) + ": {}");
    }
  }

  DnsRecordSetModel got = Stored<DnsRecordSetModel>(s.Create(Plan(s, {Rec("10.0.0.1")}, "120")));
  // The fault is used up by one GET, so the later read gets the fake's own answer. An answer of
  // the wrong content type has to be an error, not a sign that the set is gone.
  fake_.AddFault({.action = fakeapi::Fault::Action::kContentType, .method = "GET",
                  .path_prefix = SetPath(got.Id.ValueString()), .times = 1});
  auto odd = s.Read(got);
  ASSERT_TRUE(odd.diagnostics.HasError());
  EXPECT_EQ(odd.diagnostics[0].summary, "Read DNS record set");
  // The set is removed in the fake directly, behind the resource's back. The read then empties the
  // state without an error, which lets Terraform plan a new create.
  ASSERT_TRUE(fake_.Delete(SetPath(got.Id.ValueString())));
  auto gone = s.Read(got);
  EXPECT_FALSE(gone.diagnostics.HasError());
  EXPECT_TRUE(gone.state.Raw().IsNull());
}

TEST_F(RecordSetOverHTTP, ImportTakesTheZoneAndTheSet) {
  struct Case {
    std::string id;
    bool default_project;
    std::string project;  // empty: refused
  };
  // Three parts are project, zone and set; two are zone and set, with the project taken from the
  // client, p-one here. One part, four parts or an empty part are refused, and so are two parts
  // when the client has no project.
  const std::vector<Case> cases = {
      {"p-a/zone-1/rs-1", true, "p-a"}, {"p-a/zone-1/rs-1", false, "p-a"}, {"zone-1/rs-1", true, "p-one"},
      {"zone-1/rs-1", false, ""},       {"rs-1", true, ""},                 {"p-a/zone-1/rs-1/x", true, ""},
      {"p-a//rs-1", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A project named in the id works with either client, so the first two rows differ in this
    // choice alone.
    Subject s = sets(c.default_project ? client_ : no_project_client_);
    auto resp = s.Import(c.id);
    if (c.project.empty()) {
      ASSERT_TRUE(resp.diagnostics.HasError());
      EXPECT_EQ(resp.diagnostics[0].summary, "Import");
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    DnsRecordSetModel got;
    ASSERT_FALSE(resp.state.Get(got).HasError());
    EXPECT_EQ(got.ProjectId, StringValue::Known(c.project));
    EXPECT_EQ(got.ZoneId, StringValue::Known("zone-1"));
    EXPECT_EQ(got.Id, StringValue::Known("rs-1"));
  }
}

}  // namespace
}  // namespace dns
