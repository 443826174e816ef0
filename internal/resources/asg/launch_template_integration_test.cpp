// The launch template and its version resource against the fake platform
// over loopback HTTP.
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_asg_launch_template_resource.h"
#include "codegen/generated/resource_asg_launch_template_version_resource.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/asg/launch_template.h"
#include "internal/resources/asg/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {
namespace {

namespace types = tf::types;
using resource_asg_launch_template::MetadataOptionsValue;
using resource_asg_launch_template::VersionValue;
using fakeapi::Json;
using types::StringValue;

// Supplies both resources as test subjects, with builders for the models they start from.
// PlannedTemplate gives a plan that has not been applied, while MadeVersion runs a create and
// returns the stored result, so it needs a template that already exists.
class LaunchTemplateOverHTTP : public testing::AsgOverHTTP {
 protected:
  Subject Template() { return Make(resource_asg_launch_template::NewResource()); }
  Subject Version() { return Make(resource_asg_launch_template_version::NewResource()); }

  // A planned template named `name` whose blueprint sets the image, the
  // type and `key_pair`, the rest open.
  AsgLaunchTemplateModel PlannedTemplate(const Subject& s, const std::string& name, const std::string& root_class = "") {
    auto m = s.NewPlan<AsgLaunchTemplateModel>();
    m.Name = StringValue::Known(name);
    // A known empty text, unlike an unknown one, is sent and has to survive the round trip.
    m.Description = StringValue::Known("");
    // As the framework plans a new blueprint: what is not set is open.
    VersionValue f = testing::NullVersionBlock();
    // The null block is turned to unknown here because null would mean a settled absence, while
    // unknown leaves the value to the platform and out of the create's body.
    for (auto* open : {&f.Description, &f.FloatingIpPool, &f.IamInstanceProfileId, &f.PlacementGroupName,
                       &f.SubnetId, &f.SubnetIdStrategy, &f.UserData}) {
      *open = StringValue::Unknown();
    }
    f.RootVolumeSizeBytes = types::Int64Value::Unknown();
    f.AgentEnabled = types::BoolValue::Known(true);
    f.ImageId = StringValue::Known("img-1");
    f.InstanceType = StringValue::Known("m1.small");
    f.KeyPairName = StringValue::Known("ops");
    f.Description = StringValue::Unknown();
    // An empty `root_class` leaves the storage class open. A test that wants a refusal passes a
    // name instead.
    f.RootStorageClass = root_class.empty() ? StringValue::Unknown() : StringValue::Known(root_class);
    // A known empty list is sent as [], which the create test looks for in the body.
    f.SecurityGroupIds = stringList({});
    f.MetadataOptions = types::ObjectValue::Unknown(MetadataOptionsValue::AttributeTypes());
    f.TagsAtLaunch = types::MapValue::Unknown(types::StringType());
    m.Version = f;
    return m;
  }

  // A version of the template `stored` made on the platform.
  versionModel MadeVersion(Subject& v, const AsgLaunchTemplateModel& stored) {
    auto m = v.NewPlan<versionModel>();
    // The id ties the version to its template, so `stored` must come from an applied create and
    // not from a plan.
    m.LaunchTemplateId = stored.Id;
    m.ImageId = StringValue::Known("img-2");
    m.InstanceType = StringValue::Known("m1.large");
    // False and "" are set on purpose: both are known values that could be mistaken for absent
    // ones.
    m.AgentEnabled = types::BoolValue::Known(false);
    m.UserData = StringValue::Known("");
    return Stored<versionModel>(v.Create(m));
  }
};

// Follows one create from the planned model to the stored state, then checks the request that
// carried it.
TEST_F(LaunchTemplateOverHTTP, CreateSendsTheBlueprintUnderTheNameKeyAndKeepsConfiguredEmptyValues) {
  auto s = Template();
  auto resp = s.Create(PlannedTemplate(s, "web"));
  auto got = Stored<AsgLaunchTemplateModel>(resp);
  EXPECT_TRUE(got.Id.ValueString().starts_with("lt-"));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  // A new template has a single version, which is both its latest and its default.
  EXPECT_EQ(got.LatestVersionId, got.DefaultVersionId);
  // "" and [] come back absent from the platform and stay as configured.
  EXPECT_EQ(got.Description, StringValue::Known(""));
  EXPECT_EQ(got.Version.SecurityGroupIds, stringList({}));
  EXPECT_EQ(got.Version.KeyPairName, StringValue::Known("ops"));
  // This attribute was open in the plan, so the value is the platform's own choice.
  EXPECT_EQ(got.Version.SubnetIdStrategy, StringValue::Known("inherited"));
  // The blueprint's description was unknown and is absent from the answer, so it ends null,
  // whereas the template's own description was planned as "" and stays "".
  EXPECT_TRUE(got.Version.Description.IsNull());
  EXPECT_TRUE(got.Version.MetadataOptions.IsNull());

  auto creates = Sent("POST", "/asg/launch-templates");
  ASSERT_EQ(creates.size(), 1u);
  // The body holds the known values alone: none of the attributes planned as unknown appears,
  // while the empty description and the empty list do.
  EXPECT_EQ(Json::parse(creates[0].body),
            Json::parse(R"({"description":"","name":"web","version":{"agentEnabled":true,"imageId":"img-1",)"
                        R"("instanceType":"m1.small","keyPairName":"ops","securityGroupIds":[]}})"));
  // The key depends on the resource type, the project and the name, so repeating the same create
  // gives the same key.
  EXPECT_EQ(creates[0].Header("Idempotency-Key"),
            velmoraclient::DeterministicKey("velmora_asg_launch_template/p-one/web", "web"));
}

// A create under a name whose template was deleted gets the old answer replayed for its key. The
// read after the create finds that template gone, which leads to another attempt.
TEST_F(LaunchTemplateOverHTTP, ACreateReplayedForADeletedTemplateIsSentAgainWithAFreshKey) {
  auto s = Template();
  auto first = Stored<AsgLaunchTemplateModel>(s.Create(PlannedTemplate(s, "web")));
  EXPECT_FALSE(s.Delete(first).diagnostics.HasError());
  auto again = Stored<AsgLaunchTemplateModel>(s.Create(PlannedTemplate(s, "web")));
  EXPECT_NE(again.Id, first.Id);
  auto creates = Sent("POST", "/asg/launch-templates");
  // One request belongs to the first create. The second create sends two: the replayed one under
  // the same key, and then one under a fresh key.
  ASSERT_EQ(creates.size(), 3u);
  EXPECT_EQ(creates[1].Header("Idempotency-Key"), creates[0].Header("Idempotency-Key"));
  EXPECT_NE(creates[2].Header("Idempotency-Key"), creates[0].Header("Idempotency-Key"));
}

// The storage class is planted through the builder's last argument, and the refusal must reach the
// user with the platform's problem code in its detail.
TEST_F(LaunchTemplateOverHTTP, ARefusedStorageClassReportsTheProblemBody) {
  auto s = Template();
  auto resp = s.Create(PlannedTemplate(s, "web", "nolaunch-cold"));
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create launch template");
  EXPECT_TRUE(resp.diagnostics[0].detail.starts_with("http 409: {")) << resp.diagnostics[0].detail;
  EXPECT_NE(resp.diagnostics[0].detail.find("IMAGE_POOL_MISMATCH"), std::string::npos);
  // Nothing was made, so no state may be recorded for the template.
  EXPECT_TRUE(resp.state.Raw().IsNull());
}

// Plans and applies two changes against the same stored template: first the tags alone, then the
// key pair. The first must leave the versions alone, and the second must make exactly one.
TEST_F(LaunchTemplateOverHTTP, AnUnchangedBlueprintIsPlannedWholeAndAChangedOneOpensTheLatestVersion) {
  auto s = Template();
  auto stored = Stored<AsgLaunchTemplateModel>(s.Create(PlannedTemplate(s, "web")));
  // The configuration: only what PlannedTemplate sets, the rest null.
  auto config = PlannedTemplate(s, "web");
  // These are filled in by the create, so a configuration never holds them.
  config.Id = config.Arn = config.LatestVersionId = config.DefaultVersionId = config.ProjectId = StringValue::Null();
  config.Tags = types::MapValue::Must(types::StringType(), {{"team", StringValue::Known("web")}});
  VersionValue cf = config.Version;
  for (auto* unset : {&cf.Description, &cf.FloatingIpPool, &cf.IamInstanceProfileId, &cf.PlacementGroupName,
                      &cf.RootStorageClass, &cf.SubnetId, &cf.SubnetIdStrategy, &cf.UserData}) {
    *unset = StringValue::Null();
  }
  cf.RootVolumeSizeBytes = types::Int64Value::Null();
  cf.MetadataOptions = types::ObjectValue::Null(MetadataOptionsValue::AttributeTypes());
  cf.TagsAtLaunch = types::MapValue::Null(types::StringType());
  config.Version = cf;
  // The framework's plan of a tags change: the blueprint's open attributes unknown.
  auto plan = stored;
  plan.Tags = config.Tags;
  // A freshly built block has its open attributes unknown where the stored one has values, such as
  // "inherited" for the subnet strategy. Compared whole, the two would differ.
  plan.Version = PlannedTemplate(s, "web").Version;

  auto modified = s.ModifyPlan(stored, plan, config);
  ASSERT_FALSE(modified.diagnostics.HasError());
  AsgLaunchTemplateModel planned;
  ASSERT_FALSE(modified.plan.Get(planned).HasError());
  EXPECT_TRUE(planned.Version.Equal(stored.Version));
  // The id stays known because the plan hook opens it only when a version is to be made.
  EXPECT_EQ(planned.LatestVersionId, stored.LatestVersionId);

  auto updated = s.Update(stored, planned);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  // The tags travel in the template's own PATCH, and no version request goes with them.
  EXPECT_TRUE(Sent("POST", "/versions").empty());
  EXPECT_EQ(Json::parse(Sent("PATCH", stored.Id.ValueString())[0].body), Json::parse(R"({"description":"","tags":{"team":"web"}})"));

  // Another key pair: a new version, and latest_version_id moves to it.
  config.Version.KeyPairName = StringValue::Known("ops2");
  // The configuration and the plan change together, as they do when a user edits a configured
  // attribute.
  plan.Version.KeyPairName = StringValue::Known("ops2");
  modified = s.ModifyPlan(stored, plan, config);
  ASSERT_FALSE(modified.plan.Get(planned).HasError());
  EXPECT_TRUE(planned.LatestVersionId.IsUnknown());
  updated = s.Update(stored, planned);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  AsgLaunchTemplateModel after;
  ASSERT_FALSE(updated.state.Get(after).HasError());
  // Two updates have run by now, so a count of one also shows that the tags update sent none.
  ASSERT_EQ(Sent("POST", "/versions").size(), 1u);
  EXPECT_NE(after.LatestVersionId, stored.LatestVersionId);
  // A new version moves the latest id and leaves the default where it was.
  EXPECT_EQ(after.DefaultVersionId, stored.DefaultVersionId);
  EXPECT_EQ(after.Version.KeyPairName, StringValue::Known("ops2"));
}

// Deletes the default version, which the platform refuses, and then another version, which goes
// through. The two cases differ in whether the version still exists afterwards.
TEST_F(LaunchTemplateOverHTTP, AVersionThePlatformStillNeedsIsKeptWithAWarning) {
  auto t = Template();
  auto stored = Stored<AsgLaunchTemplateModel>(t.Create(PlannedTemplate(t, "web")));
  auto v = Version();
  auto made = MadeVersion(v, stored);
  EXPECT_TRUE(made.Id.ValueString().starts_with("ltv-"));
  // The template's create already made version 1, so the first version made on its own is number
  // 2.
  EXPECT_EQ(made.VersionNumber, types::Int64Value::Known(2));
  EXPECT_EQ(made.UserData, StringValue::Known(""));

  // The template's first version is its default: refused, kept, warned.
  versionModel first = made;
  // Only the id is swapped in, which is enough to aim the delete at the default version.
  first.Id = stored.DefaultVersionId;
  auto kept = v.Delete(first);
  EXPECT_FALSE(kept.diagnostics.HasError());
  // One diagnostic without an error means that the refusal was reported as a warning.
  ASSERT_EQ(kept.diagnostics.size(), 1u);
  EXPECT_EQ(kept.diagnostics[0].summary, "Launch template version kept");
  // The fake platform is asked directly, to show that the version really stayed.
  EXPECT_TRUE(fake_.Get("/v1/projects/p-one/asg/launch-templates/" + stored.Id.ValueString() + "/versions/" +
                           stored.DefaultVersionId.ValueString()).has_value());

  EXPECT_FALSE(v.Delete(made).diagnostics.HasError());
  auto gone = v.Read(made);
  EXPECT_FALSE(gone.diagnostics.HasError());
  // Reading a deleted version clears the state without an error, so a later plan can make it
  // again.
  EXPECT_TRUE(gone.state.Raw().IsNull());
  EXPECT_FALSE(v.Delete(made).diagnostics.HasError());  // already gone
}

// No plan reaches a version's update (every input replaces it): one that
// still comes is refused as a provider bug, and nothing is sent.
TEST_F(LaunchTemplateOverHTTP, AnUpdateOfAVersionIsRefusedAndSendsNothing) {
  auto t = Template();
  auto stored = Stored<AsgLaunchTemplateModel>(t.Create(PlannedTemplate(t, "web")));
  auto v = Version();
  auto made = MadeVersion(v, stored);
  // Making the template and the version has already sent requests. Without this reset the final
  // check for an empty list would fail.
  fake_.ClearRequests();
  versionModel planned = made;
  planned.ImageId = StringValue::Known("img-3");
  auto refused = v.Update(made, planned);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Update launch template version");
  EXPECT_EQ(refused.diagnostics[0].detail, "versions are immutable; this is a provider bug");
  EXPECT_TRUE(fake_.Requests().empty());
}

}  // namespace
}  // namespace asg
