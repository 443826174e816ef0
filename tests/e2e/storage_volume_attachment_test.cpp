// velmora_compute_volume_attachment under the real CLI against the fake
// platform: a volume attached to a stopped instance, a plan that finds
// nothing to do, a replacing change of mode, import (by the identifier
// alone in the provider's project, and with a project in front, with a
// default project or none), the hot-unplug advice for a running instance,
// a detach done elsewhere, and destroy.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string ConfigStorageVolumeAttachment(std::string_view desired_state, std::string_view mode_line) {
  return fmt::format(R"(resource "velmora_instance" "vm" {{
  name          = "vm"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
  desired_state = "{}"
}}

resource "velmora_volume" "data" {{
  name          = "data"
  size_bytes    = 1073741824
  storage_class = "standard"
}}

resource "velmora_compute_volume_attachment" "a" {{
  volume_id   = velmora_volume.data.id
  instance_id = velmora_instance.vm.id
{}
}}
)",
                     desired_state, mode_line);
}

class AttachmentE2E : public VelmoraTest {};

TEST_F(AttachmentE2E, AttachReplaceImportAdviseDetach) {
  Configure(ConfigStorageVolumeAttachment("stopped", ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto attached = State("velmora_compute_volume_attachment.a");
  const std::string instance = State("velmora_instance.vm")["id"];
  const std::string volume = State("velmora_volume.data")["id"];
  EXPECT_EQ(attached["id"], instance + "/" + volume);
  EXPECT_EQ(attached["mode"], "rw");
  EXPECT_EQ(attached["project_id"], kProject);

  // Another mode is another attachment.
  Configure(ConfigStorageVolumeAttachment("stopped", "  mode = \"rwx\""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_volume_attachment.a")["mode"], "rwx");

  // Forgotten, then imported by <instance_id>/<volume_id>: the project is
  // the provider's.
  ASSERT_TRUE(StateRemove("velmora_compute_volume_attachment.a"));
  ASSERT_TRUE(Import("velmora_compute_volume_attachment.a", instance + "/" + volume)) << LastOutput();
  EXPECT_EQ(State("velmora_compute_volume_attachment.a")["project_id"], kProject);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A running instance keeps its volume: the destroy explains what to do.
  auto vm = fake().Object(fmt::format("/v1/projects/{}/compute/instances/{}", kProject, instance));
  ASSERT_TRUE(vm && vm->has_value());
  nlohmann::json running = **vm;
  running["state"] = "running";
  ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/compute/instances/{}", kProject, instance), running));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve",
                           "-target=velmora_compute_volume_attachment.a"},
                          1))
      << LastOutput();
  EXPECT_NE(LastOutput().find("There is no hot-unplug, so the instance must be stopped first: set desired_state = "
                              "\"stopped\" on " + instance),
            std::string::npos)
      << LastOutput();
  running["state"] = "stopped";
  ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/compute/instances/{}", kProject, instance), running));

  // Detached behind Terraform's back: the next plan attaches it again.
  auto path = fmt::format("/v1/projects/{}/compute/volumes/{}", kProject, volume);
  auto v = fake().Object(path);
  ASSERT_TRUE(v && v->has_value());
  nlohmann::json detached = **v;
  detached.erase("attachedTo");
  detached["state"] = "available";
  ASSERT_TRUE(fake().PutObject(path, detached));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_compute_volume_attachment.a will be created"), std::string::npos)
      << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
}

// An attachment in another project than the provider's: the short
// identifier looks in the provider's project and finds none; the one with
// the project in front imports it, whether the provider has a default
// project or not, its mode the platform's default that the answer leaves
// out, and the plan after it finds nothing to do, the default mode
// configured or not.
TEST_F(AttachmentE2E, ImportWithTheProjectInFront) {
  constexpr std::string_view kOther = "p-other";
  const std::string config = fmt::format(R"(resource "velmora_instance" "vm" {{
  project_id    = "{0}"
  name          = "vm"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
  desired_state = "stopped"
}}

resource "velmora_volume" "data" {{
  project_id    = "{0}"
  name          = "data"
  size_bytes    = 1073741824
  storage_class = "standard"
}}

resource "velmora_compute_volume_attachment" "a" {{
  project_id  = "{0}"
  volume_id   = velmora_volume.data.id
  instance_id = velmora_instance.vm.id
}}
)",
                                         kOther);
  Configure(config);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string pair = State("velmora_compute_volume_attachment.a")["id"];

  ASSERT_TRUE(StateRemove("velmora_compute_volume_attachment.a"));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_compute_volume_attachment.a", pair}, 1))
      << LastOutput();
  EXPECT_NE(LastOutput().find("non-existent remote object"), std::string::npos) << LastOutput();

  for (const bool default_project : {true, false}) {
    SCOPED_TRACE(default_project ? "with a default project" : "without one");
    if (default_project) {
      Configure(config);
    } else {
      ConfigureWithoutProject(config);
    }
    ASSERT_TRUE(Import("velmora_compute_volume_attachment.a", std::string(kOther) + "/" + pair)) << LastOutput();
    auto imported = State("velmora_compute_volume_attachment.a");
    EXPECT_EQ(imported["project_id"], kOther);
    EXPECT_EQ(imported["id"], pair);
    EXPECT_EQ(imported["mode"], "rw");
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
    const std::string with_mode = std::string(config).insert(config.rfind("}"), "  mode        = \"rw\"\n");
    if (default_project) {
      Configure(with_mode);
    } else {
      ConfigureWithoutProject(with_mode);
    }
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
    ASSERT_TRUE(StateRemove("velmora_compute_volume_attachment.a"));
  }
  ASSERT_TRUE(Import("velmora_compute_volume_attachment.a", std::string(kOther) + "/" + pair)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
