// velmora_asg_attachment under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/asg_support.h"

namespace e2e {
namespace {

// Takes one attachment through its whole life in a single test: attach, change of flag, import,
// replacement, loss of the member and destroy. The steps build on each other, since each starts
// from the Terraform state and the platform objects the one before left behind. Checks look at
// three places: the state, the objects the fake holds, and the request bodies recorded since the
// last ClearRequests.
constexpr const char* kAttachment = "velmora_asg_attachment.a";

// `extra` goes verbatim into the attachment block. The template's text is joined on outside
// fmt::format, so its braces need no doubling, while those in the literal here do.
std::string Attachment(std::string_view instance, std::string_view extra = "") {
  return AsgE2E::Template("web-lt", "") + fmt::format(R"(
resource "velmora_asg_auto_scaling_group" "g" {{
  name               = "web"
  launch_template_id = velmora_asg_launch_template.lt.id
  min_size           = 0
  max_size           = 3
  subnet_ids         = ["subnet-a"]
}}

resource "velmora_asg_attachment" "a" {{
  auto_scaling_group_id = velmora_asg_auto_scaling_group.g.id
  instance_id           = "{}"
{}
}}
)",
                                                      instance, extra);
}

TEST_F(AsgE2E, AttachmentLifecycleImportAndAGoneMember) {
  Configure(Attachment("i-one"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto a = State(kAttachment);
  const std::string group = State("velmora_asg_auto_scaling_group.g")["id"];
  EXPECT_EQ(a["id"], group + "/i-one");
  EXPECT_EQ(a["lifecycle_state"], "InService");
  EXPECT_EQ(a["decrement_desired_on_detach"], false);
  EXPECT_EQ(a["project_id"], kProject);
  // The group's desired size grew, which its own plan takes without a diff.
  EXPECT_EQ(Object(AsgPath("groups/" + group))["desiredSize"], 1);

  // The flag changes in place, with no call.
  Configure(Attachment("i-one", "  decrement_desired_on_detach = true"));
  // Drops the record of the first attach, which would otherwise make the check for no attach calls
  // fail.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Bodies("POST", "/actions/attach-instances").empty());
  EXPECT_TRUE(Bodies("POST", "/actions/detach-instances").empty());

  // Imported as <project>/<group>/<instance>.
  ASSERT_TRUE(StateRemove(kAttachment)) << LastOutput();
  ASSERT_TRUE(Import(kAttachment, fmt::format("{}/{}/i-one", kProject, group))) << LastOutput();
  EXPECT_EQ(State(kAttachment)["id"], group + "/i-one");
  // The import cannot know the flag and stores false, though the configuration at this point says
  // true. The next configuration leaves the flag out, so that the plan is clean.
  EXPECT_EQ(State(kAttachment)["decrement_desired_on_detach"], false);
  Configure(Attachment("i-one"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another instance replaces the attachment: a detach, then an attach.
  Configure(Attachment("i-two", "  decrement_desired_on_detach = true"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto detaches = Bodies("POST", "/actions/detach-instances");
  ASSERT_EQ(detaches.size(), 1u);
  // The flag sent is the one in the old state, false since the import, and not the true of the new
  // configuration: a replacement destroys the old object with its stored values.
  EXPECT_EQ(detaches[0], (nlohmann::json{{"decrementDesiredCapacity", false}, {"instanceIds", {"i-one"}}}));
  EXPECT_EQ(State(kAttachment)["instance_id"], "i-two");

  // A member that is no longer live is planned again.
  auto members = Object(AsgPath("groups/" + group + "/members"));
  members["items"][0]["lifecycleState"] = "Terminating";
  ASSERT_TRUE(fake().PutObject(AsgPath("groups/" + group + "/members"), members));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(std::string(kAttachment) + " will be created"), std::string::npos) << LastOutput();
  // Standby still counts as attached, so the same member plans no change once it leaves
  // Terminating.
  members["items"][0]["lifecycleState"] = "Standby";
  ASSERT_TRUE(fake().PutObject(AsgPath("groups/" + group + "/members"), members));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Detached outside Terraform: the destroy's 409 is a warning.
  ASSERT_TRUE(fake().PutObject(AsgPath("groups/" + group + "/members"), {{"items", nlohmann::json::array()}}));
  // Without a refresh the attachment stays in the state, so the destroy really sends the detach
  // that is answered with a 409. A refresh would find the member gone and drop it first.
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve", "-refresh=false"}))
      << LastOutput();
  EXPECT_NE(LastOutput().find("Instance no longer attached"), std::string::npos) << LastOutput();
  EXPECT_TRUE(Object(AsgPath("groups/" + group)).is_null());
}

}  // namespace
}  // namespace e2e
