#include "internal/resources/dns/record_set.h"

#include <string>
#include <utility>

#include "codegen/generated/resource_dns_record_set_api.h"

namespace dns {

tf::schema::Schema recordSetSchema(const base::Context& ctx) {
  auto schema = resource_dns_record_set::DnsRecordSetResourceSchema(ctx);
  schema.attributes.at("records").options.plan_modifiers.push_back(recordsKeepStoredOrder());
  return schema;
}

void syncRecordSetRead(const base::Context& ctx, DnsRecordSetModel& m, const gen::RecordSet& rs,
                       tf::diag::Diagnostics& diags) {
  syncRecordSetState(ctx, m, rs, diags, common::AnswerTo::kRead);
}

void syncRecordSetWritten(const base::Context& ctx, DnsRecordSetModel& m, const gen::RecordSet& rs,
                          tf::diag::Diagnostics& diags) {
  syncRecordSetState(ctx, m, rs, diags, common::AnswerTo::kWrite);
}

common::CreatedObject<gen::RecordSet> createRecordSet(const common::frameTools& t, const base::Context& ctx,
                                                      DnsRecordSetModel& m, tf::diag::Diagnostics& diags) {
  auto records = recordsToInputs(ctx, m.Records, diags);
  if (diags.HasError()) return {};
  const gen::CreateRecordSetRequest body = buildRecordSetCreateBody(m, std::move(records));
  const std::string project = m.ProjectId.ValueString();
  const std::string zone = m.ZoneId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_dns_record_set create",
       .key = recordSetCreateIdempotency(m),
       .noun = "DNS record set",
       .status = 201,
       .gone = "DNS record set {id} is gone after its create",
       .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.dns->CreateRecordSetWithResponse(ctx, project, zone, body, {editor});
      },
      &gen::CreateRecordSetResponse::JSON201,
      common::ReadBackBy(t.client, &gen::RecordSet::Id, [&](const std::string& id) {
        return t.client.dns->GetRecordSetWithResponse(ctx, project, zone, id);
      }));
}

base::Result<gen::ChangeRecordSetRecordsResponse> updateRecordSet(const common::frameTools& t,
                                                                  const base::Context& ctx,
                                                                  const DnsRecordSetModel& plan,
                                                                  const DnsRecordSetModel&,
                                                                  tf::diag::Diagnostics& diags) {
  auto records = recordsToInputs(ctx, plan.Records, diags);
  // The records' error is in `diags`: nothing is sent.
  if (diags.HasError()) return base::Fail("the records did not convert");
  gen::ChangeRecordSetRecordsRequest body;
  if (records) body.Records = gen::List<gen::RecordInput>(std::move(*records));
  return t.client.dns->ChangeRecordSetRecordsWithResponse(ctx, plan.ProjectId.ValueString(),
                                                          plan.ZoneId.ValueString(), plan.Id.ValueString(), body);
}

}  // namespace dns
