// velmora_compute_snapshot's idempotency inputs, fixed.
#include "codegen/generated/resource_compute_snapshot_api.h"

#include <gtest/gtest.h>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace storage {
namespace {

namespace types = tf::types;
using types::StringValue;

// Pins the exact text the keys are derived from. Reordering the fields or changing how an empty
// one is written would make a repeated request look like a new one.
TEST(SnapshotIdempotency, ScopesAndFingerprintsAreFixed) {
  resource_compute_snapshot::ComputeSnapshotModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.Id = StringValue::Known("snap-1");
  m.Name = StringValue::Known("nightly");
  m.SourceVolumeId = StringValue::Known("vol-1");
  m.DisplayName = StringValue::Known("Nightly");
  // An unknown value is written like an unset one, as the empty field between the two bars in the
  // update's fingerprint.
  m.Description = StringValue::Unknown();
  m.Tags = types::MapValue::Must(types::StringType(), {{"k", StringValue::Known("v")}});
  const common::IdempotencyInputs create = resource_compute_snapshot::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_compute_snapshot/p-a/vol-1/nightly");
  EXPECT_EQ(create.fingerprint, "nightly|vol-1");
  const common::IdempotencyInputs update = resource_compute_snapshot::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_compute_snapshot/update/snap-1");
  EXPECT_EQ(update.fingerprint, R"(Nightly||{"k":"v"})");
  // Null tags leave the last field empty, without braces, and the bar before it stays: "Nightly||"
  // is still three fields.
  m.Tags = types::MapValue::Null(types::StringType());
  EXPECT_EQ(resource_compute_snapshot::UpdateKey(m).fingerprint, "Nightly||");
}

}  // namespace
}  // namespace storage
