// velmora_dns_record_set: one record set of a hosted zone. The resource is
// the generated unit (resource_dns_record_set::NewResource); these are its
// hooks and what they are made of, declared for tests too.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_

#include <string>

#include "api/gen/dns.gen.h"
#include "codegen/generated/resource_dns_record_set.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "internal/resources/common/kept_values.h"

namespace dns {

using resource_dns_record_set::DnsRecordSetModel;
using resource_dns_record_set::RecordsValue;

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

// The alias target in the create's key: its type and id, each quoted,
// joined by ":"; "" while the target is null or unknown.
std::string recordSetKeyAlias(const DnsRecordSetModel& m);

// The records' plan modifier: a configuration that holds the stored
// records (by content and the routing fields it sets) in another order plans
// the stored list, as the platform keeps an order of its own.
tf::planmodifier::ModifierPtr recordsKeepStoredOrder();

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_RECORD_SET_H_
