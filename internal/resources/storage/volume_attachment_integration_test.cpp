// velmora_compute_volume_attachment against the fake platform over loopback
// HTTP, with a clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "framework/types/primitive.h"
#include "codegen/generated/resource_compute_volume_attachment_resource.h"
#include "internal/resources/storage/volume_attachment.h"
#include "internal/resources/storage/test_support.h"

namespace storage {
namespace {

using fakeapi::Json;
using tf::tftypes::Value;
using tf::types::StringValue;

// Both prefixes end in a slash, so adding an id gives the full path. They name p-one because it is
// the fixture's default project.
constexpr const char* kVolumes = "/v1/projects/p-one/compute/volumes/";
constexpr const char* kInstances = "/v1/projects/p-one/compute/instances/";

// Drives the generated resource through its framework calls against the fake. Tests seed the
// volume and instance, act through the short wrappers below, then look at the returned state or at
// the fake's own records.
class AttachmentAgainstFake : public testing::AgainstFake {
 protected:
  void SetUp() override {
    // Has to run first, as the resource is built over the client_ and clock_ that the base fixture
    // prepares.
    AgainstFake::SetUp();
    resource_ = resource_compute_volume_attachment::NewResourceForTest(client_, clock_);
  }

  // A volume and an instance in the given states, as the platform keeps them.
  void Seed(const std::string& volume, const std::string& instance, const std::string& instance_state) {
    // Neither attachedTo nor attachmentMode is given, so the volume starts out detached.
    fake_.Put(kVolumes + volume, {{"availabilityZone", "region-1a"}, {"createdAt", "2026-01-01T00:00:00Z"},
                                  {"createdBy", "user:fake"}, {"displayName", volume}, {"id", volume},
                                  {"name", volume}, {"projectId", "p-one"}, {"region", "region-1"},
                                  {"sizeBytes", 1LL << 30}, {"state", "available"}, {"storageClass", "standard"},
                                  {"updatedAt", "2026-01-01T00:00:00Z"}});
    // The instance's state decides the outcome: the fake refuses to attach to or detach from a
    // running one.
    fake_.Put(kInstances + instance, {{"id", instance}, {"projectId", "p-one"}, {"state", instance_state}});
  }

  // The id and project are unknown, as in a plan before its apply, so the create has to fill them.
  // A null mode, the default argument, becomes unknown and stands for a configuration that sets
  // none.
  volumeAttachmentModel Planned(std::string volume, std::string instance, StringValue mode = StringValue()) {
    volumeAttachmentModel m;
    m.Id = StringValue::Unknown();
    m.ProjectId = StringValue::Unknown();
    m.VolumeId = StringValue::Known(std::move(volume));
    m.InstanceId = StringValue::Known(std::move(instance));
    m.Mode = mode.IsNull() ? StringValue::Unknown() : mode;
    return m;
  }

  tf::resource::CreateResponse Create(const volumeAttachmentModel& m) {
    // The qualified name is needed: this one-argument Create hides the base's version inside the
    // class.
    return AgainstFake::Create(*resource_, schema_, m);
  }
  tf::resource::DeleteResponse Delete(const tf::tfsdk::State& state) { return AgainstFake::Delete(*resource_, state); }
  tf::resource::ReadResponse Read(const tf::tfsdk::State& state) { return AgainstFake::Read(*resource_, state); }

  const tf::schema::Schema schema_ = resource_compute_volume_attachment::ComputeVolumeAttachmentResourceSchema(base::Context::Background());
  std::unique_ptr<tf::resource::Resource> resource_;
};

// Follows one attachment through its whole life. The steps share one volume in the fake, each
// relying on the state the last one left, so their order matters.
TEST_F(AttachmentAgainstFake, AttachWaitsReadsAndDetaches) {
  Seed("vol-a", "i-a", "stopped");
  auto created = Create(Planned("vol-a", "i-a"));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  EXPECT_EQ(created.state.Raw().Attribute("id"), Value::String("i-a/vol-a"));
  EXPECT_EQ(created.state.Raw().Attribute("project_id"), Value::String("p-one"));
  EXPECT_EQ(created.state.Raw().Attribute("mode"), Value::String("rw"));  // none sent, none reported
  // This comes before any detach, so the POSTs seen here belong to the create. An unset mode must
  // be absent from the body, not sent as a default.
  for (const auto& r : fake_.Requests()) {
    if (r.method == "POST") {
      EXPECT_FALSE(r.JsonBody()->contains("mode"));
    }
  }
  // A recorded sleep shows that the create really polled and did not settle on its first answer.
  EXPECT_GE(clock_.Sleeps().size(), 1u);

  auto read = Read(created.state);
  ASSERT_FALSE(read.diagnostics.HasError());
  // A read straight after the create must change nothing, or the next plan would show a difference
  // nobody made.
  EXPECT_EQ(read.state.Raw(), created.state.Raw());

  auto deleted = Delete(created.state);
  ASSERT_FALSE(deleted.diagnostics.HasError()) << deleted.diagnostics[0].detail;
  // Detached: a Read drops the attachment quietly.
  auto after = Read(created.state);
  EXPECT_FALSE(after.diagnostics.HasError());
  // A null state without an error tells Terraform that the object is gone, so that it can plan a
  // new one.
  EXPECT_TRUE(after.state.IsNull());
  // Attached again after the detach, with the same inputs: the key covers
  // the volume's update time, so the platform attaches it again instead of
  // replaying the first attach's answer.
  auto again = Create(Planned("vol-a", "i-a"));
  ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
  // Asks the fake instead of the returned state: a replayed answer would have left the volume
  // detached.
  EXPECT_EQ((*fake_.Get(std::string(kVolumes) + "vol-a"))["attachedTo"], "i-a");
  ASSERT_FALSE(Delete(again.state).diagnostics.HasError());

  // The volume gone: detach counts as done.
  fake_.Delete(std::string(kVolumes) + "vol-a");
  // The old state still names the volume, so the detach is sent, meets a 404 and ends without
  // waiting.
  EXPECT_FALSE(Delete(created.state).diagnostics.HasError());
}

// The attach is made while the instance is stopped, and only then is the instance switched to
// running, because a hot attach would be refused before there was anything to detach.
TEST_F(AttachmentAgainstFake, ARunningInstanceGetsTheHotUnplugAdvice) {
  Seed("vol-b", "i-b", "stopped");
  auto created = Create(Planned("vol-b", "i-b", StringValue::Known("rwx")));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  EXPECT_EQ(created.state.Raw().Attribute("mode"), Value::String("rwx"));
  Json instance = {{"id", "i-b"}, {"projectId", "p-one"}, {"state", "running"}};
  fake_.Put(std::string(kInstances) + "i-b", instance);
  auto refused = Delete(created.state);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Detach volume");
  const std::string& detail = refused.diagnostics[0].detail;
  // Only the start is compared in full, since the platform's own text follows the blank line. The
  // next check finds the code in that remainder.
  EXPECT_TRUE(detail.starts_with("There is no hot-unplug, so the instance must be stopped first: set desired_state = "
                                 "\"stopped\" on i-b, apply, then run this again.\n\n"))
      << detail;
  EXPECT_NE(detail.find("HOT_PLUG_NOT_SUPPORTED"), std::string::npos) << detail;

  // Attaching to a running instance is refused too, with the platform's text.
  Seed("vol-c", "i-c", "running");
  auto hot = Create(Planned("vol-c", "i-c"));
  ASSERT_TRUE(hot.diagnostics.HasError());
  EXPECT_EQ(hot.diagnostics[0].summary, "Attach volume");
  EXPECT_NE(hot.diagnostics[0].detail.find("HOT_PLUG_NOT_SUPPORTED"), std::string::npos);
  // A refused attach returns no object, so nothing is saved and there is nothing to detach later.
  EXPECT_TRUE(hot.state.IsNull());
}

// The attach is accepted but its end never shows. The five minutes pass on the fixture's clock,
// through its sleeps, so the test does not really wait that long.
TEST_F(AttachmentAgainstFake, AnAttachThatNeverSettlesStaysTracked) {
  Seed("vol-d", "i-d", "stopped");
  // The volume stays "attaching" on every read.
  fake_.Handle("GET", std::string(kVolumes) + "vol-d", [](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
    // The same reply serves the read made before the attach, which is why it carries updatedAt as
    // well as the state.
    return fakeapi::Reply::JSON(200, {{"availabilityZone", "z"}, {"createdAt", "2026-01-01T00:00:00Z"},
                                      {"createdBy", "u"}, {"displayName", "d"}, {"id", "vol-d"}, {"name", "d"},
                                      {"projectId", "p-one"}, {"region", "r"}, {"sizeBytes", 1LL << 30},
                                      {"state", "attaching"}, {"storageClass", "standard"},
                                      {"updatedAt", "2026-01-01T00:00:00Z"}});
  });
  auto resp = Create(Planned("vol-d", "i-d"));
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Attach volume");
  // The message gives the last state read and the limit, so it fixes both the "attaching" of the
  // handler and the five minutes of the wait.
  EXPECT_EQ(resp.diagnostics[0].detail,
            "volume_attachment vol-d never reached \"attached\" (last seen: attaching) within 5m0s");
  ASSERT_FALSE(resp.state.IsNull());
  // Terraform accepts no unknown values after an apply, even a failed one. The plan left the id,
  // project and mode unknown, so each needs a settled value before the state is saved.
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String("i-d/vol-d"));
  EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String("p-one"));
}

}  // namespace
}  // namespace storage
