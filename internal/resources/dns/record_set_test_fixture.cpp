// The members of velmora_dns_record_set's test fixture against the fake
// platform (record_set_test_fixture.h): the zone and the resource it makes
// through the resources' own constructors, and the records and plans.
#include "internal/resources/dns/record_set_test_fixture.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/resource_dns_record_set_resource.h"
#include "codegen/generated/resource_dns_zone_resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/dns/record_set.h"
#include "internal/resources/dns/zone.h"

namespace dns::testing {

void RecordSetOverHTTP::SetUp() {
  using tf::types::Int64Value;
  using tf::types::StringValue;
  // The base set-up runs first, as the lines below use the client, clock and fake platform
  // inherited from it.
  DNSOverHTTP::SetUp();
  Subject zones = Make(resource_dns_zone::NewResourceForTest(client_, clock_));
  DnsZoneModel z = zones.NewPlan<DnsZoneModel>();
  z.Name = StringValue::Known("example.com");
  z.Visibility = StringValue::Known("public");
  z.DefaultTtl = Int64Value::Known(3600);
  // The id is the one the platform answered. Plan and SetPath both build on it, so they give
  // usable results only after this step.
  zone_ = Stored<DnsZoneModel>(zones.Create(z)).Id.ValueString();
  fake_.ClearRequests();
}

RecordSetOverHTTP::Subject RecordSetOverHTTP::sets(std::shared_ptr<const common::clientAPI> client) const {
  return Make(resource_dns_record_set::NewResourceForTest(std::move(client), clock_));
}

tf::types::AnyValue RecordSetOverHTTP::Rec(const std::string& content, std::optional<std::int64_t> weight) {
  using tf::types::AnyValue;
  using tf::types::Int64Value;
  using tf::types::StringValue;
  tf::types::AttrValues attrs;
  // Starting from the record's own attribute types gives each attribute a value, unknown at first.
  // Whatever is not text is taken for an integer, so an attribute of a third type would need a
  // branch of its own here.
  for (const auto& [name, type] : RecordsValue::AttributeTypes()) {
    attrs[name] = type.As<tf::types::StringType>() ? AnyValue(StringValue::Unknown())
                                                     : AnyValue(Int64Value::Unknown());
  }
  attrs["content"] = StringValue::Known(content);
  // Without a weight the member stays unknown, not null, as a plan shows a computed member that is
  // not configured.
  if (weight) attrs["weight"] = Int64Value::Known(*weight);
  return resource_dns_record_set::NewRecordsValueMust(RecordsValue::AttributeTypes(), attrs);
}

DnsRecordSetModel RecordSetOverHTTP::Plan(const Subject& s, std::vector<tf::types::AnyValue> records,
                                          const std::string& ttl) {
  using tf::types::Int64Value;
  using tf::types::StringValue;
  DnsRecordSetModel m = s.NewPlan<DnsRecordSetModel>();
  m.ZoneId = StringValue::Known(zone_);
  m.Name = StringValue::Known("www");
  m.Type = StringValue::Known("A");
  m.RoutingPolicy = StringValue::Known("weighted");
  // The text must begin with a number: "60" gives 60, and std::stoll throws when there is none to
  // read.
  m.Ttl = Int64Value::Known(std::stoll(ttl));
  m.Records = tf::types::ListValue::Must(resource_dns_record_set::RecordsType(), std::move(records));
  return m;
}

std::string RecordSetOverHTTP::SetPath(const std::string& id) const {
  // The project is fixed here, so it must be the one the fixture's client works in.
  return "/v1/projects/p-one/dns/zones/" + zone_ + "/recordsets/" + id;
}

std::vector<std::string> RecordSetOverHTTP::Contents(const tf::types::ListValue& list) {
  std::vector<std::string> out;
  for (const auto& e : list.Elements()) out.push_back(e.As<RecordsValue>()->Content.ValueString());
  return out;
}

}  // namespace dns::testing
