// velmora_storage_class under the real CLI against the fake platform:
// create, a plan that finds nothing to do, limits and options changed in
// place, a removed qos clearing the limits, a replacing change, import by
// name, a class that vanished, and destroy.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string StorageClass(std::string_view pool, std::string_view extra) {
  return fmt::format(R"(resource "velmora_storage_class" "fast" {{
  name   = "fast"
  driver = "ceph-rbd"
  pool   = "{}"
{}
}}
)",
                     pool, extra);
}

class StorageClassE2E : public VelmoraTest {};

TEST_F(StorageClassE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(StorageClass("rbd-fast", "  description = \"\"\n  options = {}"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_storage_class.fast");
  EXPECT_EQ(created["description"], "");
  EXPECT_EQ(created["options"], nlohmann::json::object());
  EXPECT_TRUE(created["qos"]["max_iops_limit"].is_null());

  Configure(StorageClass("rbd-fast", R"(  display_name = "Fast"
  is_default   = true
  options      = { replicas = "3" }
  qos          = { default_iops_limit = 500, max_iops_limit = 5000 })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_storage_class.fast");
  EXPECT_EQ(updated["id"], created["id"]);
  EXPECT_EQ(updated["qos"]["max_iops_limit"], 5000);
  EXPECT_TRUE(updated["qos"]["max_throughput_limit_mbps"].is_null());
  EXPECT_EQ(updated["options"], nlohmann::json({{"replicas", "3"}}));
  EXPECT_EQ(updated["is_default"], true);

  // Without qos an update sends an empty one: the limits are cleared with
  // the next change.
  Configure(StorageClass("rbd-fast", "  display_name = \"Fast 2\"\n  is_default = true\n  options = { replicas = \"3\" }"));
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_TRUE(State("velmora_storage_class.fast")["qos"]["max_iops_limit"].is_null());
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  Configure(StorageClass("rbd-other", "  display_name = \"Fast 2\"\n  is_default = true\n  options = { replicas = \"3\" }"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_storage_class.fast")["pool"], "rbd-other");

  ASSERT_TRUE(StateRemove("velmora_storage_class.fast"));
  ASSERT_TRUE(Import("velmora_storage_class.fast", "fast")) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(fake().RemoveObject("/v1/storage-classes/fast"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_storage_class.fast will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
