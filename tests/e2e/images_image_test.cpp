// velmora_compute_image under the real CLI against the fake platform: a
// promoted snapshot through its lifecycle actions (a deprecation written
// with another offset than the platform's), a replacing change, import, an
// image gone behind Terraform's back, the renamed snapshot switch, a failed
// create and a failed action left tainted, and an arm64 instance capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Builds a chain of volume, snapshot and image whose references fix the order of creation and,
// reversed, of destruction. The first two blocks are constant, so changes between two calls
// concern the image alone. `name` is put between quotes unescaped and must hold no quote or
// backslash; `extra` is finished HCL lines.
std::string FromSnapshot(std::string_view name, std::string_view extra) {
  return fmt::format(R"(resource "velmora_volume" "src" {{
  name          = "src"
  size_bytes    = 1073741824
  storage_class = "standard"
}}

resource "velmora_compute_snapshot" "s" {{
  name             = "src"
  source_volume_id = velmora_volume.src.id
}}

resource "velmora_compute_image" "img" {{
  name               = "{}"
  source_snapshot_id = velmora_compute_snapshot.s.id
  tags               = {{ tier = "base" }}
{}
}}
)",
                     name, extra);
}

class ImageE2E : public VelmoraTest {
 protected:
  // Serves both as the key of the image in the fake platform's store and as the path prefix when
  // its requests are picked out.
  std::string ImagePath(const std::string& id) { return fmt::format("/v1/projects/{}/compute/images/{}", kProject, id); }
};

// The steps share one image until the name change, and `id` and `second` tell which image is
// meant. An equal id after an apply means a change in place, a different one a replacement.
TEST_F(ImageE2E, SnapshotLifecycleReplaceImportGoneDestroy) {
  Configure(FromSnapshot("golden", ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_compute_image.img");
  const std::string id = created["id"];
  EXPECT_EQ(created["architecture"], "amd64");
  EXPECT_EQ(created["visibility"], "private");

  // In place: published, deprecated at an instant written with an offset
  // (the platform answers in UTC), disabled; then all undone.
  Configure(FromSnapshot("golden", R"(  description  = "golden base"
  visibility   = "public"
  deprecate_at = "2020-01-01T01:00:00+01:00"
  disabled     = true)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto changed = State("velmora_compute_image.img");
  EXPECT_EQ(changed["id"], id);
  // 01:00 at +01:00 is midnight UTC, so the platform's text differs from the configured one for
  // the same instant. State has to keep the configured spelling, or each plan would show a
  // difference.
  EXPECT_EQ(changed["deprecate_at"], "2020-01-01T01:00:00+01:00");
  // The instant lies in the past, so the deprecation has already taken effect and the time is
  // filled in.
  EXPECT_FALSE(changed["deprecated_at"].is_null());
  auto image = fake().Object(ImagePath(id));
  // Two layers are checked: whether the query worked, and whether the image exists. Hence the
  // double dereference below.
  ASSERT_TRUE(image && image->has_value());
  EXPECT_EQ((**image)["visibility"], "public");
  EXPECT_TRUE((**image).contains("disabledAt"));
  // An unconfigured visibility stays as it is; a removed deprecate_at
  // undeprecates, an unconfigured disabled is false.
  Configure(FromSnapshot("golden", "  description = \"golden base\"\n  visibility = \"private\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  image = fake().Object(ImagePath(id));
  EXPECT_FALSE((**image).contains("deprecateAt"));
  EXPECT_FALSE((**image).contains("disabledAt"));
  EXPECT_EQ(State("velmora_compute_image.img")["visibility"], "private");

  Configure(FromSnapshot("golden-2", "  description = \"golden base\""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_compute_image.img")["id"];
  EXPECT_NE(second, id);

  ASSERT_TRUE(StateRemove("velmora_compute_image.img"));
  // The import identifier is project and image joined by a slash. The empty plan after it shows
  // that the platform returned enough to match the name, source, tags and description configured.
  ASSERT_TRUE(Import("velmora_compute_image.img", std::string(kProject) + "/" + second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(fake().RemoveObject(ImagePath(second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_compute_image.img will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ImageE2E, ARemovedDescriptionIsClearedOnThePlatform) {
  Configure(FromSnapshot("golden", "  description = \"Golden image\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_compute_image.img")["id"];
  Configure(FromSnapshot("golden", ""));
  // Cleared after the create and before the change, so the PATCH counted below belongs to the
  // second apply.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", ImagePath(id));
  ASSERT_EQ(patches.size(), 1u);
  // A removed description takes three forms: "" in the request, no field on the platform, and null
  // in state. Omitting it from the PATCH would leave "Golden image" in place.
  EXPECT_EQ(patches[0]["description"], "") << patches[0];
  auto image = fake().Object(ImagePath(id));
  ASSERT_TRUE(image && image->has_value());
  EXPECT_FALSE((**image).contains("description")) << **image;
  EXPECT_TRUE(State("velmora_compute_image.img")["description"].is_null());
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The renamed snapshot switch warns where it is set, on every plan, and
// still does what it did: false keeps the image's snapshots on destroy.
TEST_F(ImageE2E, TheRenamedSnapshotSwitchWarnsAtItselfAndStillWorks) {
  Configure(FromSnapshot("golden", "  deregister_delete_snapshots = false"));
  // Validation needs the provider's schema, so the workspace is initialised before the warnings
  // are asked for.
  ASSERT_TRUE(Init()) << LastOutput();
  auto warnings = ws().ValidationWarnings();
  ASSERT_TRUE(warnings) << warnings.error().Text();
  // Comparing the whole list also proves that there is just one warning. The part after the bar is
  // the configuration line it points at.
  EXPECT_EQ(*warnings, std::vector<std::string>{
                           "Attribute Deprecated: Renamed to deregister_keep_snapshots (VLM-1674); the default "
                           "inverted, so an image's own snapshots now go with it. Set deregister_keep_snapshots = "
                           "true to keep them. | deregister_delete_snapshots = false"});
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(LastOutput().find("Warning: Attribute Deprecated"), std::string::npos) << LastOutput();
  // Read before Destroy, since the state no longer holds the image afterwards.
  const std::string id = State("velmora_compute_image.img")["id"];
  ASSERT_TRUE(Destroy()) << LastOutput();
  auto deletes = Calls("DELETE", ImagePath(id));
  ASSERT_EQ(deletes.size(), 1u);
  // The old switch has the opposite sense of the query: delete = false becomes keepSnapshots=true.
  EXPECT_EQ(deletes[0].value("query", ""), "keepSnapshots=true");
}

TEST_F(ImageE2E, FailedCreateAndFailedActionAreTainted) {
  // The outcome has to be set before the apply that creates the image. It does not carry over: the
  // later creates in this test get past it without a reset.
  auto set = fake().Control("POST", "compute/image-outcomes", {{"outcome", "error"}, {"stateReason", "bad qcow2"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(FromSnapshot("golden", ""));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("image entered `error` state: bad qcow2 during reconciliation"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();

  // Published at create: the publish fails, the image stays tracked.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "POST"},
                               {"pathPrefix", fmt::format("/v1/projects/{}/compute/images/", kProject)},
                               {"times", -1},
                               {"status", 409}}));
  Configure(FromSnapshot("golden", "  visibility = \"public\""));
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("Publish image"), std::string::npos) << LastOutput();
  // The fault must be lifted first, or publishing the replacement for the tainted image would fail
  // in the same way.
  ASSERT_TRUE(fake().ClearFaults());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image.img")["visibility"], "public");
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ImageE2E, Arm64CaptureKeepsItsArchitecture) {
  // The instance is placed straight into the fake platform and is not a Terraform resource, so the
  // configuration names it by a literal id and Destroy leaves it alone.
  ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/compute/instances/i-arm", kProject),
                               {{"id", "i-arm"},
                                {"projectId", kProject},
                                {"name", "arm"},
                                {"state", "running"},
                                {"imageId", "img-ubuntu-24-04-arm64"}}));
  auto capture = [](std::string_view description) {
    return fmt::format(R"(resource "velmora_compute_image" "cap" {{
  name               = "captured"
  source_instance_id = "i-arm"
  description        = "{}"
}}
)",
                       description);
  };
  Configure(capture("first"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto st = State("velmora_compute_image.cap");
  // The configuration gives no architecture, so "arm64" has to come from the captured instance. It
  // must not then count as a difference that forces a replacement when the description changes.
  EXPECT_EQ(st["architecture"], "arm64");
  EXPECT_EQ(st["no_reboot"], false);
  const std::string id = st["id"];
  Configure(capture("second"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image.cap")["id"], id);  // in place, not replaced
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
