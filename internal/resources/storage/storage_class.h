// velmora_storage_class: a storage class of the install (global, by name):
// the tier name volumes ask for, over a driver, a pool and driver options,
// with optional per-volume I/O limits. The resource is the generated unit
// (resource_storage_class::NewResource); these are its hooks and what they
// are made of.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_CLASS_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_CLASS_H_

#include <optional>
#include <string>

#include "api/gen/storage.api.gen.h"
#include "api/gen/storage.gen.h"
#include "codegen/generated/resource_storage_class.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/storage/volume.h"

namespace storage {

// The planned limits as a record (each known limit present); none when the
// planned object is null or unknown.
std::optional<gen::StorageClassQoS> qosFromPlan(const resource_storage_class::QosValue& qos);

// "default IOPS,max IOPS,default MB/s,max MB/s", "-" for an absent limit.
std::string qosKey(const gen::StorageClassQoS& qos);

// The update's key (the create's is the description's,
// resource_storage_class::CreateKey): scope
// "velmora_storage_class/update/<name>", fingerprint
// display_name|description|is_default|qosKey of `sent`, then the other
// input the update sends: options.
IdempotencyInputs storageClassUpdateIdempotency(const resource_storage_class::StorageClassModel& model,
                                                const gen::StorageClassQoS& sent);
// The update (the frame's Update): the generated body with the limits,
// always sent, under the key of those limits at the class's update time.
base::Result<gen::UpdateStorageClassResponse> updateStorageClass(const common::frameTools& t, const base::Context& ctx,
                                                                 const resource_storage_class::StorageClassModel& plan,
                                                                 const resource_storage_class::StorageClassModel& prior,
                                                                 tf::diag::Diagnostics& diags);

// Copies the class into `model`: the generated copy (`qos` always a known
// object, absent limits null), then the options (empty ones the record
// leaves out stay as `model` holds them).
void syncStorageClassState(resource_storage_class::StorageClassModel& model, const gen::StorageClass& sc,
                           tf::diag::Diagnostics& diags);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_CLASS_H_
