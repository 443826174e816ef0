#include "internal/resources/storage/storage_class.h"

#include "api/gen/storage.api.gen.h"
#include "codegen/generated/resource_storage_class_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace storage {

namespace types = tf::types;
using resource_storage_class::QosValue;
using resource_storage_class::StorageClassModel;
using velmoraclient::StringOrEmpty;

namespace {

std::string Limit(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "-"; }

}  // namespace

std::optional<gen::StorageClassQoS> qosFromPlan(const QosValue& qos) {
  if (qos.IsNull() || qos.IsUnknown()) return std::nullopt;
  gen::StorageClassQoS out;
  out.DefaultIopsLimit = common::OptionalInt64(qos.DefaultIopsLimit);
  out.DefaultThroughputLimitMbps = common::OptionalInt64(qos.DefaultThroughputLimitMbps);
  out.MaxIopsLimit = common::OptionalInt64(qos.MaxIopsLimit);
  out.MaxThroughputLimitMbps = common::OptionalInt64(qos.MaxThroughputLimitMbps);
  return out;
}

std::string qosKey(const gen::StorageClassQoS& q) {
  return Limit(q.DefaultIopsLimit) + "," + Limit(q.MaxIopsLimit) + "," + Limit(q.DefaultThroughputLimitMbps) + "," +
         Limit(q.MaxThroughputLimitMbps);
}

IdempotencyInputs storageClassUpdateIdempotency(const StorageClassModel& m, const gen::StorageClassQoS& sent) {
  return {.scope = "velmora_storage_class/update/" + StringOrEmpty(m.Name),
          .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description),
                                                     velmoraclient::BoolToStr(m.IsDefault), qosKey(sent),
                                                     common::TagsFingerprint(m.Options)})};
}

void syncStorageClassState(StorageClassModel& m, const gen::StorageClass& sc, tf::diag::Diagnostics& diags) {
  resource_storage_class::Sync(m, sc, diags);
  // Options the answer leaves out or answers empty are none: a configured
  // empty map stays, else they are null.
  const bool answered = !sc.Options.IsNull() && !sc.Options.empty();
  m.Options = common::TagsKeepingEmpty(m.Options, answered ? std::optional<gen::Tags>(sc.Options) : std::nullopt, diags);
}

IdempotencyInputs storageClassUpdateKey(const StorageClassModel& m) {
  return storageClassUpdateIdempotency(m, qosFromPlan(m.Qos).value_or(gen::StorageClassQoS{}));
}

gen::UpdateStorageClassRequest storageClassUpdateBody(const StorageClassModel& plan, tf::diag::Diagnostics& diags) {
  gen::UpdateStorageClassRequest body = resource_storage_class::UpdateBody(plan, diags);
  // Always sent: an unconfigured qos clears the limits.
  body.Qos = qosFromPlan(plan.Qos).value_or(gen::StorageClassQoS{});
  return body;
}

}  // namespace storage
