// The storage data sources under the real CLI against the fake platform: a
// volume and its snapshot looked up by id, a storage class by name, and a
// lookup of something missing failing the plan.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Passes values from existing objects through data sources into resources and back within one
// configuration. The storage class is put into the fake directly, its name feeds the volume, the
// volume's id feeds the snapshot, and the two compute lookups take their ids from those resources,
// so the references set the order. A second configuration then replaces the first and holds just a
// lookup that must fail.
class StorageDataSourcesE2E : public VelmoraTest {};

TEST_F(StorageDataSourcesE2E, LookUpsFindWhatExistsAndFailOnWhatDoesNot) {
  // No resource in the configuration creates this class, so it has to be in the fake before the
  // CLI runs. The replicas entry is what the last output indexes.
  ASSERT_TRUE(fake().PutObject("/v1/storage-classes/fast",
                               {{"createdAt", "2026-03-01T10:00:00Z"}, {"displayName", "Fast"}, {"driver", "ceph-rbd"},
                                {"id", "sc-1"}, {"isDefault", false}, {"name", "fast"}, {"options", {{"replicas", "3"}}},
                                {"pool", "rbd-fast"}, {"state", "active"}, {"updatedAt", "2026-03-01T10:00:00Z"}}));
  // Doubled braces come out of fmt as single ones, and {0} puts the same kProject into both
  // lookups.
  Configure(fmt::format(R"(data "velmora_storage_class" "fast" {{
  name = "fast"
}}

resource "velmora_volume" "data" {{
  name          = "data"
  size_bytes    = 1073741824
  storage_class = data.velmora_storage_class.fast.name
}}

resource "velmora_compute_snapshot" "s" {{
  name             = "nightly"
  source_volume_id = velmora_volume.data.id
}}

data "velmora_compute_volume" "v" {{
  id         = velmora_volume.data.id
  project_id = "{0}"
}}

data "velmora_compute_snapshot" "s" {{
  id         = velmora_compute_snapshot.s.id
  project_id = "{0}"
}}

output "volume_class" {{ value = data.velmora_compute_volume.v.storage_class }}
output "snapshot_source" {{ value = data.velmora_compute_snapshot.s.source_volume_id }}
output "replicas" {{ value = data.velmora_storage_class.fast.options["replicas"] }}
)",
                        kProject));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string volume = State("velmora_volume.data")["id"];
  EXPECT_EQ(State("data.velmora_compute_volume.v")["storage_class"], "fast");
  EXPECT_EQ(State("data.velmora_compute_snapshot.s")["source_volume_id"], volume);
  EXPECT_EQ(State("data.velmora_storage_class.fast")["pool"], "rbd-fast");

  Configure(fmt::format(R"(data "velmora_compute_volume" "gone" {{
  id         = "vol-none"
  project_id = "{}"
}}
)",
                        kProject));
  // The id is a literal, so the lookup runs while planning and no apply is needed; 1 is the exit
  // code for an error.
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("Read volume"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("http 404"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
