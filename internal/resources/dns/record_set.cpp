#include "internal/resources/dns/record_set.h"

namespace dns {

tf::schema::Schema recordSetSchema(const base::Context& ctx) {
  auto schema = resource_dns_record_set::DnsRecordSetResourceSchema(ctx);
  schema.attributes.at("records").options.plan_modifiers.push_back(recordsKeepStoredOrder());
  return schema;
}

}  // namespace dns
