#include "internal/resources/dns/record_set.h"

#include <string>
#include <utility>

#include "base/text.h"
#include "framework/log/logger.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/resources/dns/resource_base.h"
#include "internal/resources/dns/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace dns {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_dns_record_set::AliasTargetValue;
using resource_dns_record_set::RecordsType;
using velmoraclient::StringOrEmpty;

namespace {

constexpr const char* kMarkdownDescription =
    "Manages a Velmora DNS record set (SPEC-049). name/type/ttl/routing_policy are immutable (a change recreates "
    "the set); the records list is updated in place.";

std::optional<std::int64_t> known64(const types::Int64Value& v) {
  if (!types::Known(v)) return std::nullopt;
  return v.ValueInt64();
}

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
// routing values where the answer leaves them out (`held` null: none).
types::AnyValue recordValue(const gen::Record& r, const RecordsValue* held, tf::diag::Diagnostics& diags) {
  const RecordsValue none;
  const RecordsValue& h = held != nullptr ? *held : none;
  types::AttrValues attrs{
      {"content", types::StringValue::Known(r.Content)},
      {"created_at", timeOr(r.CreatedAt)},
      {"geo_continent", keptString(h.GeoContinent, r.GeoContinent)},
      {"geo_country", keptString(h.GeoCountry, r.GeoCountry)},
      {"health_check_id", keptInt64(h.HealthCheckId, r.HealthCheckId)},
      {"id", common::NullableInt64(r.Id)},
      {"latency_target_id", keptInt64(h.LatencyTargetId, r.LatencyTargetId)},
      {"recordset_id", common::NullableString(r.RecordsetId)},
      {"weight", keptInt64(h.Weight, r.Weight)},
  };
  return resource_dns_record_set::NewRecordsValue(RecordsValue::AttributeTypes(), attrs, diags);
}

// The answer's records in the model's order, each matched to one record of
// the answer; none when they are not the same records.
std::optional<std::vector<types::AnyValue>> inModelOrder(const types::ListValue& model,
                                                         const std::vector<gen::Record>& got,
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
  for (std::size_t i = 0; i < match.size(); ++i) out.push_back(recordValue(got[match[i]], recordAt(model, i), diags));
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

// The records' plan modifier: a configuration that holds the stored records
// in another order plans the stored list, as the platform keeps an order of
// its own (an import reads it in that order).
class sameRecordsKeepState final : public tf::planmodifier::Modifier {
 public:
  std::string Description() const override {
    return "The same records in another order plan no change: the platform keeps its own order.";
  }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    const auto& config = req.config_value;
    const auto& prior = req.state_value;
    if (config.IsNull() || !config.IsKnown() || prior.IsNull() || !prior.IsKnown()) return;
    if (config.Elements().size() != prior.Elements().size() || req.plan_value == prior) return;
    std::vector<bool> used(prior.Elements().size(), false);
    for (const auto& want : config.Elements()) {
      std::size_t j = 0;
      while (j < used.size() && (used[j] || !configuredAs(want, prior.Elements()[j]))) ++j;
      if (j == used.size()) return;
      used[j] = true;
    }
    resp.plan_value = prior;
  }
};

std::string aliasText(const AliasTargetValue& a) {
  if (!types::Known(a)) return "";
  return base::Quote(StringOrEmpty(a.AliasTargetType)) + ":" + base::Quote(StringOrEmpty(a.Id));
}

}  // namespace

std::optional<std::string> strPtrFromString(const types::StringValue& value) { return strPtr(value); }

std::optional<std::vector<gen::RecordInput>> recordsToInputs(const base::Context&, const types::ListValue& records,
                                                             tf::diag::Diagnostics& diags) {
  if (records.IsNull() || records.IsUnknown()) return std::nullopt;
  std::vector<gen::RecordInput> out;
  for (std::size_t i = 0; i < records.Elements().size(); ++i) {
    const RecordsValue* r = recordAt(records, i);
    if (r == nullptr) {
      diags.AddError("Value Conversion Error",
                     "records element " + std::to_string(i) + " is " + records.Elements()[i].TypeName() +
                         ", not a record");
      return std::nullopt;
    }
    gen::RecordInput in;
    in.Content = StringOrEmpty(r->Content);
    in.Weight = known64(r->Weight);
    in.GeoCountry = strPtrFromString(r->GeoCountry);
    in.GeoContinent = strPtrFromString(r->GeoContinent);
    in.HealthCheckId = known64(r->HealthCheckId);
    in.LatencyTargetId = known64(r->LatencyTargetId);
    out.push_back(std::move(in));
  }
  return out;
}

gen::CreateRecordSetRequest buildRecordSetCreateBody(const DnsRecordSetModel& m,
                                                     std::optional<std::vector<gen::RecordInput>> records) {
  gen::CreateRecordSetRequest body;
  body.Name = m.Name.ValueString();
  body.Type = gen::CreateRecordSetRequestType(m.Type.ValueString());
  if (auto p = strPtr(m.RoutingPolicy)) body.RoutingPolicy = gen::CreateRecordSetRequestRoutingPolicy(*p);
  body.Ttl = known64(m.Ttl);
  if (records && !records->empty()) body.Records = gen::List<gen::RecordInput>(std::move(*records));
  body.VpcId = strPtr(m.VpcId);
  if (types::Known(m.AliasTarget)) {
    body.AliasTarget = gen::AliasTarget{.Id = StringOrEmpty(m.AliasTarget.Id),
                                        .Type = gen::AliasTargetType(StringOrEmpty(m.AliasTarget.AliasTargetType))};
  }
  return body;
}

void syncRecordSetState(const base::Context&, DnsRecordSetModel& m, const gen::RecordSet& rs,
                        tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(rs.Id);
  m.ProjectId = types::StringValue::Known(rs.ProjectId);
  m.ZoneId = types::StringValue::Known(rs.ZoneId);
  m.Name = types::StringValue::Known(rs.Name);
  m.Type = types::StringValue::Known(std::string(rs.Type.Value()));
  m.Ttl = types::Int64Value::Known(rs.Ttl);
  m.Region = common::NullableString(rs.Region);
  m.VpcId = keptString(m.VpcId, rs.VpcId);
  m.RoutingPolicy = keptString(m.RoutingPolicy, rs.RoutingPolicy ? std::optional<std::string>(std::string(
                                                                       rs.RoutingPolicy->Value()))
                                                                 : std::nullopt);
  m.AliasManaged = types::BoolValue::Known(rs.AliasManaged.value_or(false));
  m.SystemManaged = types::BoolValue::Known(rs.SystemManaged.value_or(false));
  if (rs.AliasTarget) {
    m.AliasTarget = resource_dns_record_set::NewAliasTargetValue(
        AliasTargetValue::AttributeTypes(),
        {{"id", types::StringValue::Known(rs.AliasTarget->Id)},
         {"type", types::StringValue::Known(std::string(rs.AliasTarget->Type.Value()))}},
        diags);
  } else {
    m.AliasTarget = AliasTargetValue();
  }
  const bool planned_empty = types::Known(m.Records) && m.Records.Elements().empty();
  if (rs.AliasTarget || !rs.Records) {
    // A configured empty list is never sent and comes back as none: it stays.
    m.Records = planned_empty ? m.Records : types::ListValue::Null(RecordsType());
    return;
  }
  auto elements = inModelOrder(m.Records, *rs.Records, diags);
  if (!elements) {
    elements.emplace();
    for (const auto& r : *rs.Records) elements->push_back(recordValue(r, nullptr, diags));
  }
  m.Records = types::ListValue::New(RecordsType(), std::move(*elements), diags);
}

common::IdempotencyInputs recordSetCreateIdempotency(const DnsRecordSetModel& m) {
  using velmoraclient::Extra;
  const std::string name = StringOrEmpty(m.Name);
  const std::string type = StringOrEmpty(m.Type);
  return {
      .scope = "velmora_dns_record_set/" + StringOrEmpty(m.ZoneId) + "/" + name + "/" + type,
      .fingerprint = velmoraclient::Fingerprint(
          {name, type}, {Extra("project_id", m.ProjectId), Extra("routing_policy", m.RoutingPolicy),
                         Extra("ttl", m.Ttl), Extra("vpc_id", m.VpcId),
                         Extra("alias_target", m.AliasTarget, aliasText(m.AliasTarget))}),
  };
}

namespace {

// What one create under a key came to: the set as read back (none when the
// create was refused, with `error`), whether the set it named is gone, and
// an error beside a set when the read-back failed.
struct created {
  std::optional<gen::RecordSet> set;
  bool gone = false;
  std::string error;
};

class recordSetResource final : public resourceBase, public resource::ResourceWithModifyPlan {
 public:
  using resourceBase::resourceBase;

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_dns_record_set";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_dns_record_set::DnsRecordSetResourceSchema(ctx);
    resp.schema.markdown_description = kMarkdownDescription;
    // No call changes either after the create: only the records are sent
    // by an update.
    common::ReplaceOnChange(resp.schema, {"vpc_id", "alias_target"});
    resp.schema.attributes.at("records").options.plan_modifiers.push_back(std::make_shared<sameRecordsKeepState>());
  }

  void ModifyPlan(const base::Context&, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    keepPriorWhenInputsUnchanged(req, resp, {"alias_target", "name", "project_id", "records", "routing_policy", "ttl",
                                             "type", "vpc_id", "zone_id"});
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    DnsRecordSetModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto records = recordsToInputs(ctx, model.Records, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const auto key = recordSetCreateIdempotency(model);
    const gen::CreateRecordSetRequest body = buildRecordSetCreateBody(model, std::move(records));
    const std::string project = model.ProjectId.ValueString();
    const std::string zone = model.ZoneId.ValueString();
    created got = velmoraclient::SendIdempotent(
        {.what = "velmora_dns_record_set create", .scope = key.scope, .fingerprint = key.fingerprint,
         .revision = {}},
        logger_, [&](const gen::RequestEditorFn& editor) { return createOnce(ctx, project, zone, body, editor); },
        [](const created& c) { return c.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
    if (!got.set) {
      resp.diagnostics.AddError("Create DNS record set", got.error);
      return;
    }
    syncRecordSetState(ctx, model, *got.set, resp.diagnostics);
    if (!got.error.empty()) resp.diagnostics.AddError("Create DNS record set", got.error);
    // The set exists: whatever went wrong after the create, it goes into
    // state with the error, so that Terraform keeps it tracked.
    if (resp.diagnostics.HasError()) {
      model.Id = types::StringValue::Known(got.set->Id);
      common::NullUnknowns(model);
      if (model.Records.IsUnknown()) model.Records = types::ListValue::Null(RecordsType());
      if (model.AliasTarget.IsUnknown()) model.AliasTarget = AliasTargetValue();
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    DnsRecordSetModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->GetRecordSetWithResponse(ctx, model.ProjectId.ValueString(), model.ZoneId.ValueString(),
                                                   model.Id.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Read DNS record set", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404) {
      resp.state.RemoveResource();
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Read DNS record set", client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    syncRecordSetState(ctx, model, *answer->JSON200, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    DnsRecordSetModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto records = recordsToInputs(ctx, model.Records, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::ChangeRecordSetRecordsRequest body;
    if (records) body.Records = gen::List<gen::RecordInput>(std::move(*records));
    auto answer = client->ChangeRecordSetRecordsWithResponse(ctx, model.ProjectId.ValueString(),
                                                             model.ZoneId.ValueString(), model.Id.ValueString(), body);
    if (!answer) {
      resp.diagnostics.AddError("Update DNS record set", answer.error().Text());
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Update DNS record set", client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    syncRecordSetState(ctx, model, *answer->JSON200, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    DnsRecordSetModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->DeleteRecordSetWithResponse(ctx, model.ProjectId.ValueString(), model.ZoneId.ValueString(),
                                                      model.Id.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Delete DNS record set", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 200 || status == 204 || status == 404) return;
    resp.diagnostics.AddError("Delete DNS record set", client->HTTPError(status, answer->Body).Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(),
                                  {"zone_id", "id"});
  }

 private:
  // One create under `editor`'s key and the read-back of the set it names.
  created createOnce(const base::Context& ctx, const std::string& project, const std::string& zone,
                     const gen::CreateRecordSetRequest& body, const gen::RequestEditorFn& editor) const {
    created out;
    auto answer = client->CreateRecordSetWithResponse(ctx, project, zone, body, {editor});
    // An answer that came but cannot be read: the same request under the
    // same key gets the answer the platform kept, and makes nothing more.
    if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
      answer = client->CreateRecordSetWithResponse(ctx, project, zone, body, {editor});
    }
    if (!answer) {
      out.error = answer.error().Text();
      return out;
    }
    if (!answer->JSON201) {
      out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
      return out;
    }
    out.set = *answer->JSON201;
    auto read = client->GetRecordSetWithResponse(ctx, project, zone, out.set->Id);
    if (!read) {
      out.error = read.error().Text();
    } else if (read->StatusCode() == 404) {
      out.gone = true;
      out.error = "DNS record set " + out.set->Id + " is gone after its create";
      out.set.reset();
    } else if (!read->JSON200) {
      out.error = client->HTTPError(read->StatusCode(), read->Body).Text();
    } else {
      out.set = *read->JSON200;
    }
    return out;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewDNSRecordSetResource() { return std::make_unique<recordSetResource>(); }

std::unique_ptr<resource::Resource> NewDNSRecordSetResourceForTest(std::shared_ptr<const clientAPI> client,
                                                                   const velmoraclient::WaitClock& clock) {
  return std::make_unique<recordSetResource>(std::move(client), clock);
}

}  // namespace dns
