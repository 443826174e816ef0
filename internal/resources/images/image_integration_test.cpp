// velmora_compute_image against the fake platform over loopback HTTP, with a
// clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_compute_image_resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/images/image.h"
#include "internal/resources/images/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/test_clock.h"
#include "tests/fakeapi/fake_platform.h"

namespace images {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using tf::tftypes::Value;
using types::StringValue;

// Exercises the image resource from create to delete against an in-process platform, for images
// made from a snapshot and for those captured from an instance. Tests build a plan with Plan, pass
// it to Create, and feed the model decoded from the resulting state into Update or the state
// itself into Delete and Read. They then compare three things: the returned state, the requests
// the fake recorded, and the records the fake holds. Recorded requests accumulate, so tests clear
// them before the call they want to look at. Controls and handlers set on the fake steer how the
// platform answers from then on.
class ImageAgainstFake : public common::testing::AgainstFake {
 protected:
  // Seeds the two sources an image can come from: the snapshot Plan names by default and the
  // instance the capture tests switch to. The check after the base set-up is needed because a
  // fatal failure there does not stop this function by itself.
  void SetUp() override {
    AgainstFake::SetUp();
    if (HasFatalFailure()) return;
    resource_ = resource_compute_image::NewResourceForTest(client_, clock_);
    fake_.Put("/v1/projects/p-one/compute/snapshots/snap-src",
              {{"availabilityZone", "z"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"createdBy", "u"},
               {"displayName", "src"}, {"id", "snap-src"}, {"name", "src"}, {"projectId", "p-one"},
               {"quiesced", false}, {"region", "r"}, {"sizeBytes", 1LL << 30}, {"sourceVolumeId", "vol-1"},
               {"state", "available"}, {"storageClass", "standard"}, {"updatedAt", "2026-01-01T00:00:00Z"}});
    // The record has no architecture of its own but names an arm64 image, so a capture that ends
    // up as arm64 cannot have taken the amd64 Plan fills in.
    fake_.Put("/v1/projects/p-one/compute/instances/i-arm",
              {{"id", "i-arm"}, {"projectId", "p-one"}, {"name", "arm"}, {"state", "running"},
               {"imageId", "img-ubuntu-24-04-arm64"}, {"rootVolumeId", "vol-root"}});
  }

  // A plan for a new image: computed attributes unknown, the rest null, the
  // schema's defaults in place; the caller sets the source.
  imageModel Plan(std::string name) {
    std::map<std::string, Value> attrs;
    for (const auto& [n, a] : schema_.attributes) {
      // The default is tried first because an attribute with a default may also be computed;
      // testing IsComputed first would leave such an attribute unknown in the plan.
      if (a.options.default_value) {
        attrs.emplace(n, *a.options.default_value);
      } else {
        attrs.emplace(n, a.IsComputed() ? Value::Unknown(a.GetType()) : Value::Null(a.GetType()));
      }
    }
    // Goes through a schema-typed plan so that the model's fields get their null, unknown or
    // default values from the schema, and a new attribute needs no change here.
    tf::tfsdk::Plan blank(&schema_, Value::Object(schema_.GetType(), attrs));
    imageModel m;
    EXPECT_FALSE(blank.Get(m).HasError());
    m.Name = StringValue::Known(std::move(name));
    m.SourceSnapshotId = StringValue::Known("snap-src");
    m.Architecture = StringValue::Known("amd64");  // as planned on the snapshot path
    return m;
  }

  tf::tfsdk::State StateOf(const imageModel& m) { return common::testing::StateOf(schema_, m); }

  tf::resource::CreateResponse Create(const imageModel& m) {
    return common::testing::CreateWith(*resource_, schema_, common::testing::PlanValueOf(schema_, m));
  }

  tf::resource::UpdateResponse Update(const imageModel& prior, const imageModel& planned) {
    return common::testing::UpdateWith(*resource_, schema_, StateOf(prior),
                                       common::testing::PlanValueOf(schema_, planned));
  }

  tf::resource::DeleteResponse Delete(const tf::tfsdk::State& state) {
    return common::testing::DeleteWith(*resource_, state);
  }

  tf::resource::ReadResponse Read(const tf::tfsdk::State& state) {
    return common::testing::ReadWith(*resource_, state);
  }

  // Non-fatal on purpose, since ASSERT cannot be used in a function that returns a value.
  static imageModel ModelOf(const tf::tfsdk::State& state) {
    imageModel m;
    EXPECT_FALSE(state.Get(m).HasError());
    return m;
  }

  // The lifecycle actions called, in order ("publish", "deprecate", ...).
  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    for (const auto& r : fake_.Requests()) {
      const auto at = r.path.find("/actions/");
      // The "/images/" test keeps out the capture call, which is also a POST to an action but on
      // an instance: ".../instances/i-arm/actions/create-image".
      if (r.method == "POST" && at != std::string::npos && r.path.find("/images/") != std::string::npos) {
        // "/actions/" is 9 characters long, so ".../images/img-1/actions/publish" gives "publish".
        out.push_back(r.path.substr(at + 9));
      }
    }
    return out;
  }

  // States and plans in the tests point to this schema, so it has to outlive them.
  const tf::schema::Schema schema_ = imageSchema();
  std::unique_ptr<tf::resource::Resource> resource_;
};

// Creates one image and walks it through three updates, each starting from the state the one
// before returned. The lifecycle actions must follow from the difference between prior and planned
// values, in a fixed order.
TEST_F(ImageAgainstFake, SnapshotCreateThenLifecycleInOrder) {
  auto created = Create(Plan("golden"));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  EXPECT_EQ(Actions(), std::vector<std::string>{});  // a new private image needs no action
  const auto first = fake_.Requests().front();
  EXPECT_EQ(first.JsonBody()->at("architecture"), "amd64");
  // The key is derived from the plan after the project is filled in, so the expected key is
  // rebuilt from an equal plan with p-one set.
  imageModel keyed = Plan("golden");
  keyed.ProjectId = StringValue::Known("p-one");
  const auto key = imageCreateIdempotency(keyed);
  EXPECT_EQ(first.Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));
  // Only the first pause is pinned down, at 2 seconds; later ones are left open.
  EXPECT_EQ(clock_.Sleeps().front(), std::chrono::seconds(2));
  imageModel state = ModelOf(created.state);
  EXPECT_EQ(state.Visibility, StringValue::Known("private"));

  struct Step {
    const char* name;
    StringValue visibility;
    StringValue deprecate_at;
    bool disabled;
    std::vector<std::string> actions;
  };
  // 01:00 at +01:00 is 00:00 UTC, so the second row changes the text of the deprecation time but
  // not the instant, and no action may be sent. The third row reverses all three settings at once.
  const Step steps[] = {
      {"publish, deprecate, disable", StringValue::Known("public"), StringValue::Known("2020-01-01T01:00:00+01:00"),
       true, {"publish", "deprecate", "disable"}},
      {"the same instant: nothing", StringValue::Known("public"), StringValue::Known("2020-01-01T00:00:00Z"), true,
       {}},
      {"everything back", StringValue::Known("private"), StringValue::Null(), false,
       {"unpublish", "undeprecate", "enable"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // Without this, Actions() would also list what earlier steps sent.
    fake_.ClearRequests();
    imageModel next = state;
    next.Visibility = s.visibility;
    next.DeprecateAt = s.deprecate_at;
    next.Disabled = types::BoolValue::Known(s.disabled);
    // State and UpdatedAt change on the platform as a result of the update, so they are planned as
    // unknown, not as their old values.
    next.State = StringValue::Unknown();
    next.UpdatedAt = StringValue::Unknown();
    auto updated = Update(state, next);
    ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
    EXPECT_EQ(Actions(), s.actions);
    imageModel got = ModelOf(updated.state);
    EXPECT_EQ(got.DeprecateAt, s.deprecate_at);  // the configured text, whatever its offset
    EXPECT_EQ(got.Visibility, s.visibility);
    EXPECT_EQ(got.Disabled, types::BoolValue::Known(s.disabled));
    // The next row's expected actions assume this result as their prior state.
    state = got;
  }
}

// An update that fails halfway must still record what did take effect; otherwise the next plan
// would compare against values the platform no longer holds.
TEST_F(ImageAgainstFake, AFailedActionStopsTheRestAndTheStateIsWritten) {
  auto created = Create(Plan("held"));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  const imageModel state = ModelOf(created.state);
  // Overrides the publish action alone, so the create above and the plain update of the
  // description still succeed.
  fake_.Handle("POST", "/v1/projects/p-one/compute/images/{id}/actions/publish", [](const fakeapi::Request& r) {
    return std::optional<fakeapi::Reply>(fakeapi::ProblemReply(409, "CONFLICT", "publishing is off", r.path));
  });
  fake_.ClearRequests();
  // Asks for three changes: the description goes in with the update, publishing is refused, and
  // disabling comes after publishing in the order and so must not be tried.
  imageModel next = state;
  next.Visibility = StringValue::Known("public");
  next.Disabled = types::BoolValue::Known(true);
  next.Description = StringValue::Known("changed");
  auto updated = Update(state, next);
  ASSERT_TRUE(updated.diagnostics.HasError());
  EXPECT_EQ(updated.diagnostics[0].summary, "Publish image");
  EXPECT_NE(updated.diagnostics[0].detail.find("http 409"), std::string::npos) << updated.diagnostics[0].detail;
  EXPECT_EQ(Actions(), std::vector<std::string>{"publish"});  // no disable after the failure
  imageModel got = ModelOf(updated.state);
  EXPECT_EQ(got.Description, StringValue::Known("changed"));  // the update's answer
  // Visibility and Disabled stay at what the platform holds, not at what was planned, so the next
  // plan shows both changes again.
  EXPECT_EQ(got.Visibility, StringValue::Known("private"));
  EXPECT_EQ(got.Disabled, types::BoolValue::Known(false));
}

// A description removed from the configuration is sent "" (the platform
// keeps what a PATCH leaves out), and what the platform then holds is none.
TEST_F(ImageAgainstFake, ARemovedDescriptionIsSentEmpty) {
  imageModel plan = Plan("described");
  plan.Description = StringValue::Known("first");
  auto created = Create(plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  const imageModel state = ModelOf(created.state);
  fake_.ClearRequests();
  imageModel next = state;
  next.Description = StringValue::Null();
  next.UpdatedAt = StringValue::Unknown();
  auto updated = Update(state, next);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  // Counted because the check inside the loop would pass unnoticed if no PATCH were sent.
  int patches = 0;
  for (const auto& r : fake_.Requests()) {
    if (r.method != "PATCH") continue;
    ++patches;
    EXPECT_EQ((*r.JsonBody())["description"], "") << r.body;
  }
  EXPECT_EQ(patches, 1);
  EXPECT_TRUE(ModelOf(updated.state).Description.IsNull());
  const auto image = fake_.Get("/v1/projects/p-one/compute/images/" + state.Id.ValueString());
  ASSERT_TRUE(image.has_value());
  // Accepts a record with an empty description as well as one without any.
  EXPECT_EQ(image->value("description", ""), "");
}

TEST_F(ImageAgainstFake, CaptureTakesTheInstancesArchitectureAndItsSnapshotsGoWithIt) {
  // The expected query is compared as a whole: keeping the snapshots sends exactly
  // "keepSnapshots=true", and not keeping them sends no query at all.
  struct Case {
    const char* name;
    bool keep;
    const char* query;
    bool snapshot_left;
  };
  const Case cases[] = {
      {"defaults", false, "", false},
      {"kept", true, "keepSnapshots=true", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row an image name of its own, cap-gone and cap-kept.
    imageModel plan = Plan(std::string("cap-") + (c.keep ? "kept" : "gone"));
    // Turns the snapshot plan into a capture: the source moves to the instance, and the
    // architecture becomes unknown because it is to come from there.
    plan.SourceSnapshotId = StringValue::Null();
    plan.SourceInstanceId = StringValue::Known("i-arm");
    plan.Architecture = StringValue::Unknown();
    plan.DeregisterKeepSnapshots = types::BoolValue::Known(c.keep);
    fake_.ClearRequests();
    auto created = Create(plan);
    ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    const imageModel got = ModelOf(created.state);
    EXPECT_EQ(got.Architecture, StringValue::Known("arm64"));
    const auto body = *fake_.Requests().front().JsonBody();
    EXPECT_EQ(fake_.Requests().front().path, "/v1/projects/p-one/compute/instances/i-arm/actions/create-image");
    EXPECT_EQ(body.at("noReboot"), false);
    // The architecture is unknown and the OS family not configured in this plan, so neither may
    // appear in the request.
    EXPECT_FALSE(body.contains("architecture"));
    EXPECT_FALSE(body.contains("osFamily"));
    const auto image = fake_.Get("/v1/projects/p-one/compute/images/" + got.Id.ValueString());
    ASSERT_TRUE(image.has_value());
    // Read before the delete, since the image's record is the only place the test can learn this
    // id from.
    const std::string snapshot = (*image)["blockDeviceMappings"][0]["snapshotId"];

    fake_.ClearRequests();
    auto deleted = Delete(created.state);
    ASSERT_FALSE(deleted.diagnostics.HasError()) << deleted.diagnostics[0].detail;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "DELETE") {
        EXPECT_EQ(r.query, c.query);
      }
    }
    // Looks at the platform itself: the query shows what was asked for, this shows what became of
    // the snapshot.
    EXPECT_EQ(fake_.Get("/v1/projects/p-one/compute/snapshots/" + snapshot).has_value(), c.snapshot_left);
  }
}

// The OS fields of a captured image are set by one PATCH after the capture, within the same
// Create. The state and the platform's record are both checked, so a value merely copied from the
// plan would not pass.
TEST_F(ImageAgainstFake, ACapturesConfiguredOSFieldsGoInByAnUpdate) {
  imageModel plan = Plan("cap-os");
  plan.SourceSnapshotId = StringValue::Null();
  plan.SourceInstanceId = StringValue::Known("i-arm");
  plan.Architecture = StringValue::Unknown();
  plan.OsFamily = StringValue::Known("linux");
  plan.OsVersion = StringValue::Known("12");
  fake_.ClearRequests();
  auto created = Create(plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  const imageModel got = ModelOf(created.state);
  EXPECT_EQ(got.OsFamily, StringValue::Known("linux"));
  EXPECT_EQ(got.OsVersion, StringValue::Known("12"));
  const auto image = fake_.Get("/v1/projects/p-one/compute/images/" + got.Id.ValueString());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ((*image)["osFamily"], "linux");
  EXPECT_EQ((*image)["osVersion"], "12");
  int patches = 0;
  for (const auto& r : fake_.Requests()) patches += r.method == "PATCH" ? 1 : 0;
  EXPECT_EQ(patches, 1);
}

// Covers a create that ends in error, deletes that do not finish, and images that are gone when
// they are read or deleted.
TEST_F(ImageAgainstFake, FailuresAndVanishedImages) {
  // Set before the create, so that the new image ends up in error with this reason.
  Control("compute/image-outcomes", {{"outcome", "error"}, {"stateReason", "bad qcow2"}});
  auto failed = Create(Plan("broken"));
  ASSERT_TRUE(failed.diagnostics.HasError());
  // The image exists although it failed, so its state has to be kept for Terraform to be able to
  // delete it later.
  ASSERT_FALSE(failed.state.IsNull()) << failed.diagnostics[0].summary << ": " << failed.diagnostics[0].detail;  // tracked
  EXPECT_TRUE(failed.state.Raw().IsWhollyKnown());
  const std::string id = failed.state.Raw().Attribute("id").AsString();
  EXPECT_EQ(failed.diagnostics[0].summary, "Create image");
  EXPECT_EQ(failed.diagnostics[0].detail, "image " + id + " image entered `error` state: bad qcow2 during reconciliation");

  // A delete whose image turns "error", one that never ends, one answered 404.
  struct Case {
    const char* name;
    Json outcome;
    std::string detail;
  };
  // With a reported reason the message ends in it; without one it says "no reason reported". The
  // stuck row runs into the 15-minute limit on the test clock.
  const Case cases[] = {
      {"error with a reason", {{"outcome", "delete-error"}, {"stateReason", "busy"}},
       " entered state \"error\" during delete: busy"},
      {"error without one", {{"outcome", "delete-error"}}, " entered state \"error\" during delete: no reason reported"},
      {"stuck", {{"outcome", "delete-blocked"}}, " did not reach deletion within 15m0s"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new image for each row, named held-0 to held-2, because the delete of the row before did
    // not go through.
    auto created = Create(Plan("held-" + std::to_string(n++)));
    ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    // Set after the create, as it is the delete that should go wrong.
    Control("compute/image-outcomes", c.outcome);
    auto held = Delete(created.state);
    ASSERT_TRUE(held.diagnostics.HasError());
    EXPECT_EQ(held.diagnostics[0].summary, "Delete image");
    EXPECT_EQ(held.diagnostics[0].detail, "image " + created.state.Raw().Attribute("id").AsString() + c.detail);
  }

  auto live = Create(Plan("vanishing"));
  ASSERT_FALSE(live.diagnostics.HasError());
  const std::string path = "/v1/projects/p-one/compute/images/" + live.state.Raw().Attribute("id").AsString();
  // An image still on record but in one of these states counts as gone, so Read drops it from the
  // state. Each pass reads from the same live.state, which stays as Create returned it.
  for (const char* state : {"deleting", "deleted"}) {
    Json image = *fake_.Get(path);
    image["state"] = state;
    fake_.Put(path, image);
    EXPECT_TRUE(Read(live.state).state.IsNull()) << state;
  }
  // From here on the record itself is missing, and both Read and Delete must take that as the
  // image being gone.
  fake_.Delete(path);
  EXPECT_TRUE(Read(live.state).state.IsNull());
  EXPECT_FALSE(Delete(live.state).diagnostics.HasError());  // 404: done
}

TEST_F(ImageAgainstFake, ImportNeedsBothParts) {
  struct Case {
    const char* id;
    bool ok;
    const char* project;
    const char* image;
  };
  // The id is split at the first slash, so "p-a/img/1" gives project "p-a" and image "img/1". An
  // id with no slash or with an empty part is refused.
  const Case cases[] = {
      {"p-a/img-1", true, "p-a", "img-1"}, {"p-a/img/1", true, "p-a", "img/1"}, {"img-1", false, "", ""},
      {"/img-1", false, "", ""},           {"p-a/", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateRequest req{c.id};
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
    auto* importer = dynamic_cast<tf::resource::ResourceWithImportState*>(resource_.get());
    ASSERT_NE(importer, nullptr);
    // The test puts none of these images into the fake, so an import that succeeds did not need
    // the image to exist.
    importer->ImportState(base::Context::Background(), req, resp);
    ASSERT_EQ(!resp.diagnostics.HasError(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Import image");
      EXPECT_EQ(resp.diagnostics[0].detail, "import id must be <project-id>/<img-id>");
      continue;
    }
    EXPECT_EQ(resp.state.Raw().Attribute("project_id").AsString(), c.project);
    EXPECT_EQ(resp.state.Raw().Attribute("id").AsString(), c.image);
    // Already set by the import, before any Read has run.
    EXPECT_EQ(resp.state.Raw().Attribute("architecture").AsString(), "amd64");
  }
}

}  // namespace
}  // namespace images
