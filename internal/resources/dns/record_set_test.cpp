// velmora_dns_record_set's own steps: records as sent, the create body, the
// idempotency inputs, and how an answer's records become the state.
#include "internal/resources/dns/record_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_dns_record_set_api.h"

namespace dns {
namespace {

namespace types = tf::types;
using resource_dns_record_set::AliasTargetValue;
using resource_dns_record_set::RecordsType;
using types::BoolValue;
using types::Int64Value;
using types::ListValue;
using types::StringValue;

// The context has no deadline and is never cancelled.
const base::Context kCtx = base::Context::Background();

// The members are optional so that a weight of 0 or an empty country, which count as set, differs
// from one that is left out.
struct Routing {
  std::optional<std::int64_t> weight;
  std::optional<std::string> geo_country;
  bool open = false;  // the computed and unset optional members unknown, as planned
};

RecordsValue Rec(const std::string& content, Routing r = {}) {
  // The argument only carries a type: decltype(v) picks that type's Unknown or Null, so one flag
  // switches every member that has no value of its own.
  auto open_or_null = [&](auto v) { return r.open ? decltype(v)::Unknown() : decltype(v)::Null(); };
  types::AttrValues attrs{
      {"content", StringValue::Known(content)},
      {"created_at", open_or_null(StringValue())},
      {"geo_continent", open_or_null(StringValue())},
      {"geo_country", r.geo_country ? StringValue::Known(*r.geo_country) : open_or_null(StringValue())},
      {"health_check_id", open_or_null(Int64Value())},
      {"id", open_or_null(Int64Value())},
      {"latency_target_id", open_or_null(Int64Value())},
      {"recordset_id", open_or_null(StringValue())},
      {"weight", r.weight ? Int64Value::Known(*r.weight) : open_or_null(Int64Value())},
  };
  return resource_dns_record_set::NewRecordsValueMust(RecordsValue::AttributeTypes(), attrs);
}

ListValue Records(std::vector<RecordsValue> records) {
  std::vector<types::AnyValue> elements(records.begin(), records.end());
  return ListValue::Must(RecordsType(), elements);
}

gen::Record Answered(const std::string& content, std::int64_t id, std::optional<std::int64_t> weight = {}) {
  gen::Record r;
  r.Content = content;
  r.Id = id;
  r.RecordsetId = "rs-1";
  r.Weight = weight;
  return r;
}

DnsRecordSetModel Planned() {
  DnsRecordSetModel m;
  m.Name = StringValue::Known("www");
  m.Type = StringValue::Known("A");
  m.ZoneId = StringValue::Known("zone-1");
  m.ProjectId = StringValue::Known("p-a");
  m.RoutingPolicy = StringValue::Known("simple");
  m.Ttl = Int64Value::Known(60);
  m.VpcId = StringValue::Unknown();
  m.AliasTarget = resource_dns_record_set::NewAliasTargetValueUnknown();
  m.Records = ListValue::Unknown(RecordsType());
  return m;
}

gen::RecordSet Set(std::vector<gen::Record> records) {
  gen::RecordSet s;
  s.Id = "rs-1";
  s.ProjectId = "p-a";
  s.ZoneId = "zone-1";
  s.Name = "www";
  s.Type = gen::RecordSetType("A");
  s.Ttl = 60;
  s.RoutingPolicy = gen::RecordSetRoutingPolicy("weighted");
  s.Records = gen::List<gen::Record>(std::move(records));
  return s;
}

// The records as the update sends them, from a plan that holds `records`.
gen::List<gen::RecordInput> Inputs(const ListValue& records, tf::diag::Diagnostics& diags) {
  DnsRecordSetModel m = Planned();
  m.Records = records;
  return resource_dns_record_set::UpdateBody(m, diags).Records;
}

TEST(RecordsToInputs, NullAndEmptyAndTheFieldsSent) {
  tf::diag::Diagnostics diags;
  // Null and unknown records both become a null list, while a known empty list stays present with
  // no elements. The update can so tell records that are not stated from records that were
  // emptied.
  EXPECT_TRUE(Inputs(ListValue::Null(RecordsType()), diags).IsNull());
  EXPECT_TRUE(Inputs(ListValue::Unknown(RecordsType()), diags).IsNull());
  auto empty = Inputs(Records({}), diags);
  ASSERT_FALSE(empty.IsNull());
  EXPECT_TRUE(empty.empty());

  // The first record has null members, the second a zero and an empty text that count as set, the
  // third unknown ones. Only the second sends anything besides its content.
  auto inputs = Inputs(
      Records({Rec("10.0.0.1"), Rec("10.0.0.2", {.weight = 0, .geo_country = ""}), Rec("10.0.0.3", {.open = true})}),
      diags);
  EXPECT_FALSE(diags.HasError());
  ASSERT_FALSE(inputs.IsNull());
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_EQ(inputs[0], gen::RecordInput{.Content = "10.0.0.1"});
  EXPECT_EQ(inputs[1], (gen::RecordInput{.Content = "10.0.0.2", .GeoCountry = "", .Weight = 0}));
  EXPECT_EQ(inputs[2], gen::RecordInput{.Content = "10.0.0.3"});  // open members are not sent
}

TEST(RecordSetCreateBody, SendsWhatIsKnownAndNoEmptyRecords) {
  tf::diag::Diagnostics diags;
  DnsRecordSetModel m = Planned();
  gen::CreateRecordSetRequest body = resource_dns_record_set::CreateBody(m, diags);
  EXPECT_EQ(body.Name, "www");
  EXPECT_EQ(body.RoutingPolicy, gen::CreateRecordSetRequestRoutingPolicy("simple"));
  EXPECT_EQ(body.Ttl, 60);
  EXPECT_FALSE(body.Records);
  EXPECT_FALSE(body.AliasTarget);
  EXPECT_FALSE(body.VpcId);
  // A create leaves an empty list out just as it does an unknown one, unlike the update body,
  // which keeps it.
  m.Records = Records({});
  EXPECT_FALSE(resource_dns_record_set::CreateBody(m, diags).Records);

  // An empty VPC text is a known value, so it is sent as "" and not dropped as the empty record
  // list was.
  m.VpcId = StringValue::Known("");
  m.AliasTarget = resource_dns_record_set::NewAliasTargetValueMust(
      AliasTargetValue::AttributeTypes(), {{"id", StringValue::Known("lb-1")}, {"type", StringValue::Known("lb")}});
  m.Records = Records({Rec("x")});
  body = resource_dns_record_set::CreateBody(m, diags);
  EXPECT_EQ(body.VpcId, "");
  ASSERT_TRUE(body.AliasTarget);
  EXPECT_EQ(body.AliasTarget->Id, "lb-1");
  EXPECT_EQ(body.AliasTarget->Type, gen::AliasTargetType("lb"));
  ASSERT_TRUE(body.Records);
  EXPECT_EQ(body.Records->size(), 1u);
}

TEST(RecordSetIdempotency, FixedInputs) {
  DnsRecordSetModel m = Planned();
  // The scope is the resource type with zone, name and type. The fingerprint starts with name and
  // type, then lists members as name=value; vpc_id and alias_target are unknown here and so do not
  // appear.
  auto key = resource_dns_record_set::CreateKey(m);
  EXPECT_EQ(key.scope, "velmora_dns_record_set/zone-1/www/A");
  EXPECT_EQ(key.fingerprint, "www|A|project_id=p-a|routing_policy=simple|ttl=60");
  m.Records = Records({Rec("10.0.0.9")});  // changes in place: not in the key
  // Unlike the records, the TTL, the VPC and the alias target do enter the fingerprint: ttl=60
  // becomes ttl=300, and the two others are added at the end.
  m.Ttl = Int64Value::Known(300);
  m.VpcId = StringValue::Known("vpc-1");
  m.AliasTarget = resource_dns_record_set::NewAliasTargetValueMust(
      AliasTargetValue::AttributeTypes(),
      {{"id", StringValue::Known("i-1")}, {"type", StringValue::Known("instance")}});
  // The alias target is written with its type first and its id second, each in quotes, though the
  // attributes above come the other way round.
  EXPECT_EQ(resource_dns_record_set::CreateKey(m).fingerprint,
            "www|A|project_id=p-a|routing_policy=simple|ttl=300|vpc_id=vpc-1|alias_target=\"instance\":\"i-1\"");
}

std::vector<std::string> Contents(const ListValue& list) {
  std::vector<std::string> out;
  for (const auto& e : list.Elements()) out.push_back(e.As<RecordsValue>()->Content.ValueString());
  return out;
}

TEST(SyncRecordSetState, KeepsTheConfiguredOrderOfTheSameRecords) {
  DnsRecordSetModel m = Planned();
  m.Records = Records({Rec("10.0.0.2", {.weight = 10, .open = true}), Rec("10.0.0.1", {.weight = 20, .open = true})});
  tf::diag::Diagnostics diags;
  syncRecordSetAnswer(m, Set({Answered("10.0.0.1", 7, 20), Answered("10.0.0.2", 8, 10)}), common::AnswerTo::kWrite,
                      diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(Contents(m.Records), (std::vector<std::string>{"10.0.0.2", "10.0.0.1"}));
  // Id 8 belongs to the answer's second record: computed members come from the record that
  // matches, not from the one in the same place.
  const RecordsValue& first = *m.Records.Elements()[0].As<RecordsValue>();
  EXPECT_EQ(first.Id, Int64Value::Known(8));  // computed members from the answer
  EXPECT_EQ(first.RecordsetId, StringValue::Known("rs-1"));
  // Both were unknown in the plan and are absent from the answer. They must end as null, since
  // Terraform accepts no unknown value in the state after an apply.
  EXPECT_TRUE(first.CreatedAt.IsNull());
  EXPECT_TRUE(first.GeoCountry.IsNull());
  EXPECT_TRUE(types::Known(m.Records));
  EXPECT_EQ(m.AliasManaged, BoolValue::Known(false));  // absent: false
  EXPECT_EQ(m.SystemManaged, BoolValue::Known(false));
  EXPECT_TRUE(m.AliasTarget.IsNull());
  EXPECT_TRUE(m.VpcId.IsNull());
}

TEST(SyncRecordSetState, OtherRecordsTakeTheAnswersOrder) {
  struct Case {
    const char* what;
    std::vector<RecordsValue> held;
  };
  const std::vector<Case> cases = {
      {"one more", {Rec("10.0.0.2"), Rec("10.0.0.1"), Rec("10.0.0.3")}},
      {"one less", {Rec("10.0.0.2")}},
      {"another weight", {Rec("10.0.0.2", {.weight = 5}), Rec("10.0.0.1", {.weight = 20})}},
      {"another content", {Rec("10.0.0.9"), Rec("10.0.0.1")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DnsRecordSetModel m = Planned();
    m.Records = Records(c.held);
    tf::diag::Diagnostics diags;
    syncRecordSetAnswer(m, Set({Answered("10.0.0.1", 7, 20), Answered("10.0.0.2", 8, 10)}), common::AnswerTo::kWrite,
                      diags);
    ASSERT_FALSE(diags.HasError());
    EXPECT_EQ(Contents(m.Records), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
  }
}

TEST(SyncRecordSetState, RoutingLeftOutKeepsTheStateAfterAWriteOnly) {
  // A weighted set in the state; the platform answers its record without
  // the weight, and the set without routing policy or VPC.
  gen::RecordSet answer = Set({Answered("10.0.0.1", 7)});
  answer.RoutingPolicy.reset();
  struct Case {
    common::AnswerTo to;
    Int64Value weight;
    StringValue policy;
  };
  // After a write, a member the answer leaves out keeps what the model held, 20 and "weighted".
  // After a read it becomes null, so the next plan can show the difference.
  const std::vector<Case> cases = {
      {common::AnswerTo::kWrite, Int64Value::Known(20), StringValue::Known("weighted")},
      {common::AnswerTo::kRead, Int64Value::Null(), StringValue::Null()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to == common::AnswerTo::kWrite ? "write" : "read");
    DnsRecordSetModel m = Planned();
    m.RoutingPolicy = StringValue::Known("weighted");
    m.VpcId = StringValue::Known("");
    m.Records = Records({Rec("10.0.0.1", {.weight = 20})});
    tf::diag::Diagnostics diags;
    syncRecordSetAnswer(m, answer, c.to, diags);
    ASSERT_FALSE(diags.HasError());
    EXPECT_EQ(m.Records.Elements()[0].As<RecordsValue>()->Weight, c.weight);
    EXPECT_EQ(m.RoutingPolicy, c.policy);
    EXPECT_EQ(m.VpcId, StringValue::Known(""));  // the platform keeps no empty VPC
  }
}

TEST(SyncRecordSetState, EmptyNullAndAliasRecords) {
  tf::diag::Diagnostics diags;
  DnsRecordSetModel empty = Planned();
  empty.Records = Records({});
  gen::RecordSet none = Set({});
  // Resetting makes the record list absent, which differs from the present but empty list that
  // Set({}) answers further down.
  none.Records.reset();
  syncRecordSetAnswer(empty, none, common::AnswerTo::kWrite, diags);
  EXPECT_TRUE(types::Known(empty.Records));  // planned empty, never sent: kept
  EXPECT_TRUE(empty.Records.Elements().empty());

  DnsRecordSetModel open = Planned();
  // Unknown records with no list in the answer end as null, not as an empty list.
  syncRecordSetAnswer(open, none, common::AnswerTo::kWrite, diags);
  EXPECT_TRUE(open.Records.IsNull());

  DnsRecordSetModel answered_empty = Planned();
  // Here the answer does hold a list, with nothing in it, so unknown becomes a known empty list.
  syncRecordSetAnswer(answered_empty, Set({}), common::AnswerTo::kWrite, diags);
  EXPECT_TRUE(types::Known(answered_empty.Records));
  EXPECT_TRUE(answered_empty.Records.Elements().empty());

  // The answer holds both a record and an alias target. The target decides: the records become
  // null in the state although one was answered.
  gen::RecordSet alias = Set({Answered("198.51.100.7", 1)});
  alias.AliasTarget = gen::AliasTarget{.Id = "fip-1", .Type = gen::AliasTargetType("fip")};
  alias.AliasManaged = true;
  DnsRecordSetModel a = Planned();
  syncRecordSetAnswer(a, alias, common::AnswerTo::kWrite, diags);
  EXPECT_FALSE(diags.HasError());
  EXPECT_TRUE(a.Records.IsNull());
  ASSERT_TRUE(types::Known(a.AliasTarget));
  EXPECT_EQ(a.AliasTarget.Id, StringValue::Known("fip-1"));
  EXPECT_EQ(a.AliasTarget.AliasTargetType, StringValue::Known("fip"));
  EXPECT_EQ(a.AliasManaged, BoolValue::Known(true));

  gen::Record dated = Answered("10.0.0.1", 3);
  // The fraction of a second is dropped on the way into the state: 07:08:09.123Z becomes
  // 07:08:09Z.
  dated.CreatedAt = *gen::ParseTime("2026-05-06T07:08:09.123Z");
  DnsRecordSetModel d = Planned();
  syncRecordSetAnswer(d, Set({dated}), common::AnswerTo::kWrite, diags);
  EXPECT_EQ(d.Records.Elements()[0].As<RecordsValue>()->CreatedAt, StringValue::Known("2026-05-06T07:08:09Z"));
}

}  // namespace
}  // namespace dns
