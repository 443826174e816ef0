#include "internal/resources/dns/record_set.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "codegen/generated/resource_dns_record_set_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/same_members.h"
#include "internal/resources/common/time_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace dns {

namespace types = tf::types;
using resource_dns_record_set::RecordsType;

namespace {

// The model's element `i` as a record value; nullptr when it is none.
const RecordsValue* recordAt(const types::ListValue& list, std::size_t i) {
  return list.Elements()[i].As<RecordsValue>();
}

// True when the answer's `got` is what the model's `want` holds: anything
// for an unknown value, absent for null, the same value (or absent, the
// platform leaving out what it holds as given) for a known one.
template <typename V, typename T>
bool fits(const V& want, const std::optional<T>& got) {
  if (want.IsUnknown()) return true;
  if (want.IsNull()) return !got.has_value();
  if constexpr (std::is_same_v<T, std::string>) {
    return !got || *got == want.ValueString();
  } else {
    return !got || *got == want.ValueInt64();
  }
}

bool sameRecord(const RecordsValue& want, const gen::Record& got) {
  return types::Known(want.Content) && want.Content.ValueString() == got.Content && fits(want.Weight, got.Weight) &&
         fits(want.GeoContinent, got.GeoContinent) && fits(want.GeoCountry, got.GeoCountry) &&
         fits(want.HealthCheckId, got.HealthCheckId) && fits(want.LatencyTargetId, got.LatencyTargetId);
}

// One element of the state: the answer's record, with the model's known
// routing values where the answer to a write leaves them out (`held` null:
// none).
types::AnyValue recordValue(const gen::Record& r, const RecordsValue* held, common::AnswerTo to,
                            tf::diag::Diagnostics& diags) {
  const RecordsValue none;
  const RecordsValue& h = held != nullptr ? *held : none;
  types::AttrValues attrs{
      {"content", types::StringValue::Known(r.Content)},
      {"created_at", common::nullableTime(r.CreatedAt)},
      {"geo_continent", common::KeptString(h.GeoContinent, r.GeoContinent, to)},
      {"geo_country", common::KeptString(h.GeoCountry, r.GeoCountry, to)},
      {"health_check_id", common::KeptInt64(h.HealthCheckId, r.HealthCheckId, to)},
      {"id", common::NullableInt64(r.Id)},
      {"latency_target_id", common::KeptInt64(h.LatencyTargetId, r.LatencyTargetId, to)},
      {"recordset_id", common::NullableString(r.RecordsetId)},
      {"weight", common::KeptInt64(h.Weight, r.Weight, to)},
  };
  return resource_dns_record_set::NewRecordsValue(RecordsValue::AttributeTypes(), attrs, diags);
}

// The answer's records in the model's order, each matched to one record of
// the answer; none when they are not the same records.
std::optional<std::vector<types::AnyValue>> inModelOrder(const types::ListValue& model,
                                                         const std::vector<gen::Record>& got, common::AnswerTo to,
                                                         tf::diag::Diagnostics& diags) {
  if (!types::Known(model) || model.Elements().size() != got.size()) return std::nullopt;
  std::vector<bool> used(got.size(), false);
  std::vector<std::size_t> match;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const RecordsValue* want = recordAt(model, i);
    if (want == nullptr || !types::Known(*want)) return std::nullopt;
    std::size_t j = 0;
    while (j < got.size() && (used[j] || !sameRecord(*want, got[j]))) ++j;
    if (j == got.size()) return std::nullopt;
    used[j] = true;
    match.push_back(j);
  }
  std::vector<types::AnyValue> out;
  for (std::size_t i = 0; i < match.size(); ++i) out.push_back(recordValue(got[match[i]], recordAt(model, i), to, diags));
  return out;
}

// True when the configured record `want` (an object of the wire) is the
// stored `have`: the same content, and each routing field the configuration
// sets the same.
bool configuredAs(const tf::tftypes::Value& want, const tf::tftypes::Value& have) {
  if (!want.IsWhollyKnown() || want.IsNull() || have.IsNull() || !have.IsKnown()) return false;
  if (!(want.Attribute("content") == have.Attribute("content"))) return false;
  for (const char* f : {"weight", "geo_continent", "geo_country", "health_check_id", "latency_target_id"}) {
    const auto w = want.Attribute(f);
    if (!w.IsNull() && !(w == have.Attribute(f))) return false;
  }
  return true;
}

}  // namespace

tf::planmodifier::ModifierPtr recordsKeepStoredOrder() {
  return common::keepStoredWhen(
      "The same records in another order plan no change: the platform keeps its own order.",
      [](const tf::tftypes::Value& configured, const tf::tftypes::Value& stored) {
        return common::MatchesOneForOne(configured, stored, configuredAs);
      });
}

void syncRecordSetAnswer(DnsRecordSetModel& m, const gen::RecordSet& rs, common::AnswerTo to,
                         tf::diag::Diagnostics& diags) {
  // The VPC (a held "" staying, as the platform keeps no empty one), the
  // routing policy, the managed flags and the alias target are the
  // description's.
  resource_dns_record_set::SyncAnswer(m, rs, to, diags);
  const bool planned_empty = types::Known(m.Records) && m.Records.Elements().empty();
  if (rs.AliasTarget || !rs.Records) {
    // A configured empty list is never sent and comes back as none: it stays.
    m.Records = planned_empty ? m.Records : types::ListValue::Null(RecordsType());
    return;
  }
  auto elements = inModelOrder(m.Records, *rs.Records, to, diags);
  if (!elements) {
    elements.emplace();
    for (const auto& r : *rs.Records) elements->push_back(recordValue(r, nullptr, to, diags));
  }
  m.Records = types::ListValue::New(RecordsType(), std::move(*elements), diags);
}

std::string recordSetKeyAlias(const DnsRecordSetModel& m) {
  if (!types::Known(m.AliasTarget)) return {};
  return base::Quote(velmoraclient::StringOrEmpty(m.AliasTarget.AliasTargetType)) + ":" +
         base::Quote(velmoraclient::StringOrEmpty(m.AliasTarget.Id));
}

}  // namespace dns
