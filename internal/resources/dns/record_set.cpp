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

gen::CreateRecordSetRequest recordSetCreateBody(const DnsRecordSetModel& plan, tf::diag::Diagnostics& diags) {
  // The records' conversion reads no context.
  auto records = recordsToInputs(base::Context::Background(), plan.Records, diags);
  return buildRecordSetCreateBody(plan, std::move(records));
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
