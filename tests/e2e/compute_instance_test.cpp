// velmora_instance under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

// The instance block with `extra` lines inside it.
std::string Instance(std::string_view image, std::string_view extra) {
  return fmt::format(R"(resource "velmora_instance" "web" {{
  name          = "web"
  image_id      = "{}"
  instance_type = "m1.small"
{}
}}
)",
                     image, extra);
}

constexpr const char* kUbuntu = "img-ubuntu-24-04-amd64";
constexpr const char* kDebian = "img-debian-12-amd64";

class InstanceE2E : public VelmoraTest {
 protected:
  std::string InstancePath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/compute/instances/{}", kProject, id);
  }
  // How many logged requests end with `suffix`.
  int Count(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests) << requests.error().Text();
    int n = 0;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      const std::string path = r.value("path", "");
      n += r.value("method", "") == method && path.ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(InstanceE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(Instance(kUbuntu, R"(  display_name       = "Web"
  tags               = { env = "test" }
  security_group_ids = ["sg-a"])"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_instance.web");
  EXPECT_EQ(created["state"], "running");
  EXPECT_EQ(created["project_id"], kProject);
  const std::string first_id = created["id"];
  const std::int64_t size = created["root_volume_size_bytes"];
  EXPECT_GT(Count("GET", "/instances/" + first_id), 1);  // the wait saw more than one state

  // In place: names, tags, power state, security groups, a larger root
  // volume and metadata options.
  const std::string changed = fmt::format(R"(  display_name           = "Web 2"
  tags                   = {{ env = "prod", team = "a" }}
  desired_state          = "stopped"
  security_group_ids     = ["sg-b", "sg-a"]
  root_volume_size_bytes = {}
  metadata_options       = {{ http_tokens = "optional" }})",
                                          size + kGiB);
  Configure(Instance(kUbuntu, changed));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_instance.web");
  EXPECT_EQ(updated["id"], first_id);
  EXPECT_EQ(updated["state"], "stopped");
  EXPECT_EQ(updated["display_name"], "Web 2");
  EXPECT_EQ(updated["security_group_ids"], nlohmann::json::array({"sg-b", "sg-a"}));
  EXPECT_EQ(updated["root_volume_size_bytes"], size + kGiB);
  EXPECT_EQ(updated["metadata_options"]["http_tokens"], "optional");
  EXPECT_EQ(updated["metadata_options"]["http_endpoint"], "enabled");
  EXPECT_EQ(Count("POST", "/actions/resize"), 1);
  EXPECT_EQ(Count("POST", "/actions/modify-metadata-options"), 1);
  EXPECT_EQ(Count("POST", "/actions/replace-instance-profile"), 0);

  // A new image replaces the instance.
  Configure(Instance(kDebian, changed));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_instance.web");
  const std::string second_id = replaced["id"];
  EXPECT_NE(second_id, first_id);
  EXPECT_EQ(replaced["image_id"], kDebian);
  EXPECT_EQ(replaced["state"], "stopped");

  // Forgotten and imported by its identifier alone (the provider's project).
  // The import reads the security groups in the platform's (sorted) order:
  // the configured groups are the same, nothing to change.
  ASSERT_TRUE(StateRemove("velmora_instance.web")) << LastOutput();
  ASSERT_TRUE(Import("velmora_instance.web", second_id)) << LastOutput();
  EXPECT_EQ(State("velmora_instance.web")["security_group_ids"], nlohmann::json::array({"sg-a", "sg-b"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(InstancePath(second_id));
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_FALSE(gone->has_value());
}

// Imported, an instance reads its subnet from its primary interface, as it
// reads its security groups: the configured subnet is no change, so neither
// the instance nor the volume attached to it is replaced. An instance that
// names no subnet holds the one it landed in, and a plan finds nothing.
TEST_F(InstanceE2E, ImportedWithItsSubnetAndAttachmentPlansNothing) {
  const std::string config = Instance(kUbuntu, R"(  subnet_ids    = ["subnet-a"]
  desired_state = "stopped")") + R"(
resource "velmora_instance" "plain" {
  name          = "plain"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
}

resource "velmora_volume" "data" {
  name          = "data"
  size_bytes    = 1073741824
  storage_class = "standard"
}

resource "velmora_compute_volume_attachment" "data" {
  volume_id   = velmora_volume.data.id
  instance_id = velmora_instance.web.id
}
)";
  Configure(config);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_instance.web")["subnet_ids"], nlohmann::json::array({"subnet-a"}));
  EXPECT_EQ(State("velmora_instance.plain")["subnet_ids"], nlohmann::json::array({"subnet-default"}));
  const std::string id = State("velmora_instance.web")["id"];
  const std::string plain = State("velmora_instance.plain")["id"];
  const std::string volume = State("velmora_volume.data")["id"];

  for (const char* address : {"velmora_compute_volume_attachment.data", "velmora_instance.web",
                              "velmora_instance.plain"}) {
    ASSERT_TRUE(StateRemove(address)) << LastOutput();
  }
  ASSERT_TRUE(Import("velmora_instance.web", id)) << LastOutput();
  ASSERT_TRUE(Import("velmora_instance.plain", plain)) << LastOutput();
  ASSERT_TRUE(Import("velmora_compute_volume_attachment.data", id + "/" + volume)) << LastOutput();
  EXPECT_EQ(State("velmora_instance.web")["subnet_ids"], nlohmann::json::array({"subnet-a"}));
  EXPECT_EQ(State("velmora_instance.plain")["subnet_ids"], nlohmann::json::array({"subnet-default"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another subnet configured is another instance.
  Configure(std::string(config).replace(config.find("subnet-a"), 8, "subnet-b"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_instance.web must be replaced"), std::string::npos) << LastOutput();
}

TEST_F(InstanceE2E, AgentTurnedOffAgainstATersePlatformPlansNothing) {
  // The terse platform leaves a false agent flag out of its answers.
  ASSERT_TRUE(fake().SetTerse(true));
  Configure(Instance(kUbuntu, "  agent_enabled = false"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_instance.web")["agent_enabled"], false);

  // Turned on, then off again in place: one disable-agent, and each plan
  // after settles.
  Configure(Instance(kUbuntu, "  agent_enabled = true"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  Configure(Instance(kUbuntu, "  agent_enabled = false"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(Count("POST", "/disable-agent"), 1);
  EXPECT_EQ(State("velmora_instance.web")["agent_enabled"], false);
}

TEST_F(InstanceE2E, CreateThatEndsInErrorLeavesATaintedInstance) {
  auto set = fake().Control("POST", "compute/instance-outcomes",
                            {{"outcome", "error"}, {"stateReason", "no capacity on any node"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Instance(kUbuntu, ""));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("instance entered `error` state during create reconciliation: no capacity on any node"),
            std::string::npos)
      << LastOutput();
  auto tracked = State("velmora_instance.web");
  EXPECT_EQ(tracked["state"], "error");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(InstanceE2E, ShrinkIsRefusedAndAVanishedInstanceIsPlannedAgain) {
  Configure(Instance(kUbuntu, ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_instance.web")["id"];
  const std::int64_t size = State("velmora_instance.web")["root_volume_size_bytes"];

  Configure(Instance(kUbuntu, fmt::format("  root_volume_size_bytes = {}", size - kGiB)));
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("Root volume cannot shrink"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find(fmt::format("root_volume_size_bytes is {} and the configuration asks for {}", size,
                                          size - kGiB)),
            std::string::npos)
      << LastOutput();

  Configure(Instance(kUbuntu, ""));
  ASSERT_TRUE(fake().RemoveObject(InstancePath(id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_instance.web will be created"), std::string::npos) << LastOutput();
}

TEST_F(InstanceE2E, ValidatorErrorIsShownAtItsAttribute) {
  Configure(Instance("bad", ""));
  ASSERT_TRUE(Plan(1));
  const std::string out = LastOutput();
  EXPECT_NE(out.find("Invalid Attribute Value Match"), std::string::npos) << out;
  EXPECT_NE(out.find("image_id"), std::string::npos) << out;
  EXPECT_NE(out.find("\"bad\""), std::string::npos) << out;

  // A custom shape next to an instance type is refused before any call.
  Configure(Instance(kUbuntu, "  vcpus = 8"));
  ASSERT_TRUE(Plan(1));
  const std::string shape = LastOutput();
  EXPECT_NE(shape.find("Custom shape with an instance type"), std::string::npos) << shape;
  EXPECT_NE(shape.find("with velmora_instance.web, on main.tf"), std::string::npos) << shape;
  EXPECT_NE(shape.find("`vcpus` belongs to a custom shape"), std::string::npos) << shape;
}

}  // namespace
}  // namespace e2e
