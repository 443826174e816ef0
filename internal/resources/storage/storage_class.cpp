/*
 * Sends a storage class's update and copies the platform's answer back into the model. The planned
 * limits are converted once and then used twice, in the request's body and in its idempotency key,
 * so the two cannot disagree. The send first reads the class, as its update time goes into the
 * key. Copying an answer runs the generated sync first and settles the options after it.
 */
#include "internal/resources/storage/storage_class.h"

#include "api/gen/storage.api.gen.h"
#include "codegen/generated/resource_storage_class_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace types = tf::types;
using resource_storage_class::QosValue;
using resource_storage_class::StorageClassModel;
using velmoraclient::StringOrEmpty;

namespace {

// Writes a missing limit as "-", so that it differs from a limit of 0, which is written "0".
std::string Limit(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "-"; }

}  // namespace

// A null or unknown block gives nullopt, while a configured block gives a value even if each of
// its limits is unset.
std::optional<gen::StorageClassQoS> qosFromPlan(const QosValue& qos) {
  if (qos.IsNull() || qos.IsUnknown()) return std::nullopt;
  gen::StorageClassQoS out;
  out.DefaultIopsLimit = common::OptionalInt64(qos.DefaultIopsLimit);
  out.DefaultThroughputLimitMbps = common::OptionalInt64(qos.DefaultThroughputLimitMbps);
  out.MaxIopsLimit = common::OptionalInt64(qos.MaxIopsLimit);
  out.MaxThroughputLimitMbps = common::OptionalInt64(qos.MaxThroughputLimitMbps);
  return out;
}

// The order is part of the key: default and maximum IOPS, then default and maximum throughput.
// Limits of 500 and 1000 IOPS without throughput give "500,1000,-,-".
std::string qosKey(const gen::StorageClassQoS& q) {
  return Limit(q.DefaultIopsLimit) + "," + Limit(q.MaxIopsLimit) + "," + Limit(q.DefaultThroughputLimitMbps) + "," +
         Limit(q.MaxThroughputLimitMbps);
}

// Takes the limits as sent, not the plan's block, so an unconfigured block counts as "-,-,-,-",
// just like the empty limits in the body.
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
  // The model's own options go in as well, since the answer alone cannot tell a configured empty
  // map from none.
  m.Options = common::TagsKeepingEmpty(m.Options, answered ? std::optional<gen::Tags>(sc.Options) : std::nullopt, diags);
}

base::Result<gen::UpdateStorageClassResponse> updateStorageClass(const common::frameTools& t, const base::Context& ctx,
                                                                 const StorageClassModel& plan, const StorageClassModel&,
                                                                 tf::diag::Diagnostics& diags) {
  gen::UpdateStorageClassRequest body = resource_storage_class::UpdateBody(plan, diags);
  if (diags.HasError()) return base::Fail("the update's body does not convert");
  // Always sent: an unconfigured qos clears the limits.
  body.Qos = qosFromPlan(plan.Qos).value_or(gen::StorageClassQoS{});
  // Has to follow the assignment of body.Qos, which makes sure the optional holds a value before
  // it is dereferenced here.
  const IdempotencyInputs key = storageClassUpdateIdempotency(plan, *body.Qos);
  // A storage class is addressed by its name alone; no project or id goes into the request.
  const std::string name = plan.Name.ValueString();
  return velmoraclient::SendAtUpdateTime(
      {.what = "velmora_storage_class update", .scope = key.scope, .fingerprint = key.fingerprint}, t.logger,
      [&] { return t.client.storage->GetStorageClassWithResponse(ctx, name); },
      [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return t.client.storage->UpdateStorageClassWithResponse(ctx, name, body, {editor});
      });
}

}  // namespace storage
