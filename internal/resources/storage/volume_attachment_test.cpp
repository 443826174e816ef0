// What velmora_compute_volume_attachment does without a platform: the
// import identifier, the idempotency inputs and the hot-unplug advice.
#include "internal/resources/storage/volume_attachment.h"

#include <gtest/gtest.h>

#include <memory>

#include "codegen/generated/resource_compute_volume_attachment_api.h"
#include "codegen/generated/resource_compute_volume_attachment_resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/over_http_test_support.h"

namespace storage {
namespace {

using tf::tftypes::Value;
using tf::types::StringValue;

// Runs a table of identifiers through ImportState. The import hook takes no client and only works
// on the text, so no server has to listen at the address given here.
TEST(VolumeAttachmentImport, SplitsAtTheFirstSlashAndTakesTheDefaultProject) {
  auto built = common::testing::NewTestClient("http://127.0.0.1:9", {.project = "p-a", .retry_max = std::nullopt});
  ASSERT_TRUE(built);
  auto with_project = *built;
  // An empty default project stands for a provider that has none, where a bare pair must be
  // refused.
  auto without = common::testing::WithDefaultProject(*with_project, "");
  const tf::schema::Schema schema = resource_compute_volume_attachment::ComputeVolumeAttachmentResourceSchema(base::Context::Background());
  // One identifier with its expected outcome. A null instance marks a refusal, and a refusal with
  // a null detail is checked by its summary alone. project defaults to the client's own "p-a", so
  // a row names it only when the identifier does.
  struct Case {
    const char* id;
    bool default_project;
    const char* instance;  // nullptr: refused
    const char* volume;
    const char* detail = nullptr;
    const char* project = "p-a";
    const char* pair = nullptr;  // the id, when not the identifier
  };
  // Three parts do not always start with a project: "p-b/i-1/vol-1" gives project p-b, while
  // "i-1/vol-1/x" is cut at its first slash into i-1 and "vol-1/x". An empty part on either side
  // is refused.
  const Case cases[] = {
      {"i-1/vol-1", true, "i-1", "vol-1"},
      // A project in front is the attachment's, with a default or without.
      {"p-b/i-1/vol-1", true, "i-1", "vol-1", nullptr, "p-b", "i-1/vol-1"},
      {"p-b/i-1/vol-1", false, "i-1", "vol-1", nullptr, "p-b", "i-1/vol-1"},
      {"p-b/i-1/", true, nullptr, nullptr, "expected `<instance_id>/<volume_id>`, got \"p-b/i-1/\""},
      {"i-1/vol-1/x", true, "i-1", "vol-1/x"},
      {"i-1", true, nullptr, nullptr, "expected `<instance_id>/<volume_id>`, got \"i-1\""},
      {"i-1/", true, nullptr, nullptr, "expected `<instance_id>/<volume_id>`, got \"i-1/\""},
      {"/vol-1", true, nullptr, nullptr, "expected `<instance_id>/<volume_id>`, got \"/vol-1\""},
      {"i-1/vol-1", false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case gets its own resource, so no row depends on the one before. The real clock will
    // do, because an import has no wait.
    auto r = resource_compute_volume_attachment::NewResourceForTest(
        common::NewClientAPI(c.default_project ? with_project : without), velmoraclient::SystemWaitClock());
    tf::resource::ImportStateRequest req{c.id};
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
    // The cast to a reference throws if the resource has no import, so the test fails there
    // instead of going on with a null pointer.
    dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(base::Context::Background(), req, resp);
    if (c.instance == nullptr) {
      ASSERT_TRUE(resp.diagnostics.HasError());
      EXPECT_EQ(resp.diagnostics[0].summary, "Import volume attachment");
      if (c.detail != nullptr) {
        EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
      }
      // A refused identifier has no imported values to compare.
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    // The id is the whole identifier unless the row gives a pair, as it does where a project in
    // front is left out of the id.
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(c.pair != nullptr ? c.pair : c.id));
    EXPECT_EQ(resp.state.Raw().Attribute("instance_id"), Value::String(c.instance));
    EXPECT_EQ(resp.state.Raw().Attribute("volume_id"), Value::String(c.volume));
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(c.project));
  }
}

// The scope says which attachment is meant, and the fingerprint what was asked of it. Changing the
// mode must therefore alter the second and leave the first alone.
TEST(VolumeAttachmentIdempotency, ModeChangesTheFingerprintNotTheScope) {
  volumeAttachmentModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.VolumeId = StringValue::Known("vol-1");
  m.InstanceId = StringValue::Known("i-1");
  m.Mode = StringValue::Unknown();
  const common::IdempotencyInputs unset = resource_compute_volume_attachment::CreateKey(m);
  EXPECT_EQ(unset.scope, "velmora_compute_volume_attachment/p-a/vol-1/i-1");
  // An unknown mode leaves an empty part after the bar, so "i-1|" stays distinct from "i-1|rwx".
  EXPECT_EQ(unset.fingerprint, "i-1|");
  m.Mode = StringValue::Known("rwx");
  const common::IdempotencyInputs shared = resource_compute_volume_attachment::CreateKey(m);
  EXPECT_EQ(shared.scope, unset.scope);
  EXPECT_EQ(shared.fingerprint, "i-1|rwx");
}

// Changes one condition at a time: 409 with the code gets the advice, while 409 with another code
// and 500 with the same text come back as they were.
TEST(VolumeAttachmentDetach, AdvisesStoppingOnlyForARefusedHotUnplug) {
  const std::string hot = "409 Conflict: HOT_PLUG_NOT_SUPPORTED: stop the instance";
  EXPECT_EQ(detachRefusedDetail(409, hot, "i-1"),
            "There is no hot-unplug, so the instance must be stopped first: set desired_state = \"stopped\" on i-1, "
            "apply, then run this again.\n\n" + hot);
  EXPECT_EQ(detachRefusedDetail(409, "409 Conflict: VOLUME_BUSY", "i-1"), "409 Conflict: VOLUME_BUSY");
  EXPECT_EQ(detachRefusedDetail(500, hot, "i-1"), hot);
}

}  // namespace
}  // namespace storage
