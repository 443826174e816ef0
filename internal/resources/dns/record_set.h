// velmora_dns_record_set: one record set of a hosted zone. The resource is
// the generated unit (resource_dns_record_set::NewResource); these are its
// hooks and what they are made of, declared for tests too.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_

#include <optional>
#include <string>
#include <vector>

#include "api/gen/dns.api.gen.h"
#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_dns_record_set.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/resource_frame.h"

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
// platform keeps no empty one). The frame's copy after a read and after a
// write.
void syncRecordSetAnswer(DnsRecordSetModel& model, const gen::RecordSet& set, common::AnswerTo to,
                         tf::diag::Diagnostics& diags);

// The records' plan modifier: a configuration that holds the stored
// records (by content and the routing fields it sets) in another order plans
// the stored list, as the platform keeps an order of its own.
tf::planmodifier::ModifierPtr recordsKeepStoredOrder();

// Create: scope "velmora_dns_record_set/<zone_id>/<name>/<type>",
// fingerprint name|type, then the other inputs that decide the set and are
// sent: project_id, routing_policy, ttl, vpc_id, alias_target.
common::IdempotencyInputs recordSetCreateIdempotency(const DnsRecordSetModel& plan);

// The frame's other hooks: the description's schema with the records' plan
// modifier last; the create's body, its records converted (with the
// records' error in `diags`, nothing is sent); the update, one PUT of the
// records alone (nothing is sent when they do not convert).
tf::schema::Schema recordSetSchema(const base::Context& ctx);
gen::CreateRecordSetRequest recordSetCreateBody(const DnsRecordSetModel& plan, tf::diag::Diagnostics& diags);
base::Result<gen::ChangeRecordSetRecordsResponse> updateRecordSet(const common::frameTools& t,
                                                                  const base::Context& ctx,
                                                                  const DnsRecordSetModel& plan,
                                                                  const DnsRecordSetModel& prior,
                                                                  tf::diag::Diagnostics& diags);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_
