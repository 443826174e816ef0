// The fixture of velmora_dns_record_set's tests against the fake platform
// (record_set_integration_test.cpp): the DNS fixture (test_support.h) with a
// zone made through its own resource, the record set resource over a client
// view, and the records and plans the tests build. Its members are defined
// in record_set_test_fixture.cpp, the one test unit that sees the resources'
// headers and with them the area's generated operations; a unit that
// includes this header sees only the record set's model.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_TEST_FIXTURE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_TEST_FIXTURE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_dns_record_set.h"
#include "framework/types/attr.h"
#include "framework/types/collection.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/dns/test_support.h"

namespace dns::testing {

class RecordSetOverHTTP : public DNSOverHTTP {
 protected:
  // Makes the public zone "example.com" the sets go in (zone_), then
  // forgets the requests that made it.
  void SetUp() override;

  // The record set resource over the fixture's client view, or over
  // `client`.
  Subject sets() const { return sets(client_); }
  Subject sets(std::shared_ptr<const common::clientAPI> client) const;
  // A record as configured: content and weight, the rest open.
  static tf::types::AnyValue Rec(const std::string& content, std::optional<std::int64_t> weight = {});
  // The plan of a weighted "www" A set in zone_ with `records`.
  resource_dns_record_set::DnsRecordSetModel Plan(const Subject& s, std::vector<tf::types::AnyValue> records,
                                                  const std::string& ttl = "60");
  // Where the fake keeps set `id` of zone_.
  std::string SetPath(const std::string& id) const;
  // The records' contents, in the list's order.
  static std::vector<std::string> Contents(const tf::types::ListValue& list);

  std::string zone_;
};

}  // namespace dns::testing

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_TEST_FIXTURE_H_
