// velmora_dns_record_set: one record set of a hosted zone. Create is one
// POST under a deterministic key (read back to catch a stale replay); the
// records change in place by one PUT of the whole list; every other input
// replaces the set; Delete is one DELETE. ImportState takes
// "<project_id>/<zone_id>/<id>" (or "<zone_id>/<id>" with a default project).
// The steps below are declared for tests.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_dns_record_set.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/kept_values.h"
#include "internal/velmoraclient/wait_clock.h"

namespace dns {

using resource_dns_record_set::DnsRecordSetModel;
using resource_dns_record_set::RecordsValue;

// The records of a list value as sent, one per element in order; none (an
// absent list, not an empty one) for a null or unknown list. content is
// always sent, each routing field when known (an empty text included); the
// computed members never. An element that is no record adds an error.
std::optional<std::vector<gen::RecordInput>> recordsToInputs(const base::Context& ctx,
                                                             const tf::types::ListValue& records,
                                                             tf::diag::Diagnostics& diags);

// The create body: name and type; routingPolicy, ttl and vpcId when known;
// records only when there is at least one; aliasTarget when known.
gen::CreateRecordSetRequest buildRecordSetCreateBody(const DnsRecordSetModel& plan,
                                                     std::optional<std::vector<gen::RecordInput>> records);

// Copies the platform's record set into `model`. The records keep the
// model's order while the answer holds the same records (by content and the
// routing fields the model knows), each taking its computed members from
// the answer; otherwise they are the answer's, in its order. A known empty
// list stays when the answer has none; an alias set's records are null.
// vpc_id, routing_policy and the records' routing fields are as keptString
// gives them after `to` (a held "" vpc_id stays after a read too: the
// platform keeps no empty one).
void syncRecordSetState(const base::Context& ctx, DnsRecordSetModel& model, const gen::RecordSet& set,
                        tf::diag::Diagnostics& diags, common::AnswerTo to);

// The records' plan modifier: a configuration that holds the stored
// records (by content and the routing fields it sets) in another order plans
// the stored list, as the platform keeps an order of its own.
tf::planmodifier::ModifierPtr recordsKeepStoredOrder();

// Create: scope "velmora_dns_record_set/<zone_id>/<name>/<type>",
// fingerprint name|type, then the other inputs that decide the set and are
// sent: project_id, routing_policy, ttl, vpc_id, alias_target.
common::IdempotencyInputs recordSetCreateIdempotency(const DnsRecordSetModel& plan);

std::unique_ptr<tf::resource::Resource> NewDNSRecordSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                       const velmoraclient::WaitClock& clock);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_
