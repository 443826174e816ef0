// velmora_compute_image_from_snapshot's idempotency inputs and record copy.
#include "codegen/generated/resource_compute_image_from_snapshot_api.h"

#include <gtest/gtest.h>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace storage {
namespace {

namespace types = tf::types;
using resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel;
using types::StringValue;

// The expected strings are written out in full because idempotency keys are derived from them: any
// change in order or separator would give the same request a different key.
TEST(ImageFromSnapshotIdempotency, ScopesAndFingerprintsAreFixed) {
  ComputeImageFromSnapshotModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.Id = StringValue::Known("img-1");
  m.Name = StringValue::Known("golden");
  m.SourceSnapshotId = StringValue::Known("snap-1");
  m.Architecture = StringValue::Known("arm64");
  m.DisplayName = StringValue::Known("Golden");
  m.OsFamily = StringValue::Known("linux");
  const common::IdempotencyInputs create = resource_compute_image_from_snapshot::CreateKey(m);
  // Type, project, source snapshot and name, in that order; the id is left out, as it is not known
  // before a create.
  EXPECT_EQ(create.scope, "velmora_compute_image_from_snapshot/p-a/snap-1/golden");
  EXPECT_EQ(create.fingerprint, "golden|snap-1|arm64");
  const common::IdempotencyInputs update = resource_compute_image_from_snapshot::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_compute_image_from_snapshot/update/img-1");
  // Six fields joined by "|": "Golden", an empty description, "linux" and three more unset ones.
  // Unset fields keep their place, so a value cannot move into its neighbour's position.
  EXPECT_EQ(update.fingerprint, "Golden||linux|||");
}

// Copies a record that has neither a source snapshot nor tags into a model holding both, to show
// which of the two survives.
TEST(ImageFromSnapshotSync, KeepsTheSnapshotAndTagsTheRecordLacks) {
  gen::Image image;
  image.Id = "img-1";
  image.ProjectId = "p-a";
  image.Name = "golden";
  image.DisplayName = "golden";
  image.Architecture = gen::ImageArchitecture("amd64");
  image.ClassCopies = gen::List<gen::ImageClassCopy>{gen::ImageClassCopy{}, gen::ImageClassCopy{}};
  ComputeImageFromSnapshotModel m;
  m.SourceSnapshotId = StringValue::Known("snap-1");
  // Stands for tags still undecided in a plan. As the record has none, they must end as null,
  // since an unknown value may not stay in a state.
  m.Tags = types::MapValue::Unknown(types::StringType());
  tf::diag::Diagnostics diags;
  resource_compute_image_from_snapshot::Sync(m, image, diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(m.SourceSnapshotId, StringValue::Known("snap-1"));
  EXPECT_TRUE(m.Tags.IsNull());
  EXPECT_EQ(m.ClassCopies.Elements().size(), 2u);
  EXPECT_TRUE(m.SourceUploadNode.IsNull());
}

}  // namespace
}  // namespace storage
