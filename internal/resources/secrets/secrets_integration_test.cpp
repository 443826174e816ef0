// The secrets resources against the fake platform over loopback HTTP.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_secrets_rotation_schedule.h"
#include "codegen/generated/resource_secrets_rotation_schedule_resource.h"
#include "codegen/generated/resource_secrets_secret_api.h"
#include "codegen/generated/resource_secrets_secret_resource.h"
#include "codegen/generated/resource_secrets_secret_version_api.h"
#include "codegen/generated/resource_secrets_secret_version_resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/secrets/secret.h"
#include "internal/resources/secrets/secret_version.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace secrets {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using resource_secrets_rotation_schedule::SecretsRotationScheduleModel;
using types::StringValue;
using ::testing::HasSubstr;
using ::testing::Not;

// Shared ground of the tests below: it configures resources with the fake's client, builds plans
// from the schemas and reads back the requests the fake recorded. The schemas are members because
// states and plans are made against them, and the import case keeps a pointer to one; they must
// live as long as those objects do. GoogleTest builds a new fixture for each test, so no secret
// carries over.
class SecretsAgainstFake : public common::testing::AgainstFake {
 protected:
  // Decodes a state into the model type the caller names. A failed decode is reported but does not
  // stop the test, and the model is returned in whatever condition it was left.
  template <typename M>
  M StateModel(const tf::tfsdk::State& state) {
    M m;
    EXPECT_FALSE(state.Get(m).HasError());
    return m;
  }

  // A resource configured with the fake's client.
  std::unique_ptr<tf::resource::Resource> Configured(std::unique_ptr<tf::resource::Resource> r) {
    tf::resource::ConfigureResponse resp;
    // Configure has to come before the first operation, as it hands the resource the client it
    // sends through. The resource is taken and returned by value of its owning pointer, so the
    // caller stays the single owner.
    r->Configure(base::Context::Background(), {.provider_data = inner_}, resp);
    EXPECT_FALSE(resp.diagnostics.HasError());
    return r;
  }

  // Picks requests by method and by the end of the path, in the order they were recorded. The
  // suffix "/secrets" matches a create but not a put to ".../value". The result is a copy: after
  // further operations it must be taken again, as the tests do with posts and puts.
  std::vector<fakeapi::Request> Sent(std::string_view method, std::string_view suffix) {
    std::vector<fakeapi::Request> out;
    for (const auto& r : fake_.Requests()) {
      if (r.method == method && r.path.ends_with(suffix)) out.push_back(r);
    }
    return out;
  }

  // Sets the name alone on a fresh plan, so the create body shows what the resource sends when
  // nothing else is configured.
  SecretsSecretModel NewSecret(const std::string& name) {
    SecretsSecretModel m = NewPlan<SecretsSecretModel>(secret_schema_);
    m.Name = StringValue::Known(name);
    return m;
  }

  // A planned schedule of `secret` for the db_master rotator.
  SecretsRotationScheduleModel RotationPlan(const StringValue& secret) {
    // The project is not set here; the resource has to supply it itself, as the secret and version
    // plans also expect.
    auto plan = NewPlan<SecretsRotationScheduleModel>(rotation_schema_);
    plan.SecretId = secret;
    plan.RotationType = StringValue::Known("db_master");
    plan.RotationTarget = StringValue::Known("db-1");
    plan.ScheduleCron = StringValue::Known("0 3 1 * *");
    plan.Enabled = types::BoolValue::Known(true);
    plan.RotationWindowHours = types::Int64Value::Known(6);
    return plan;
  }

  const tf::schema::Schema secret_schema_ = secretSchema(base::Context::Background());
  const tf::schema::Schema version_schema_ =
      resource_secrets_secret_version::SecretsSecretVersionResourceSchema(base::Context::Background());
  const tf::schema::Schema rotation_schema_ =
      resource_secrets_rotation_schedule::SecretsRotationScheduleResourceSchema(base::Context::Background());
};

// Follows one secret through create, two updates, delete, a read after the delete and a second
// create. The steps build on each other: each one uses the state the step before returned, and the
// final create depends on the first one's key having been used.
TEST_F(SecretsAgainstFake, SecretLifecycleSendsOnlyKnownValues) {
  auto secret = Configured(resource_secrets_secret::NewResource());
  auto created = Create(*secret, secret_schema_, NewSecret("db/password"));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  auto got = StateModel<SecretsSecretModel>(created.state);
  EXPECT_TRUE(got.Id.ValueString().starts_with("s-"));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  // The plan gave no window, so the 30 is the fake's own answer, and the body checked below shows
  // that none was sent.
  EXPECT_EQ(got.RecoveryWindowDays, types::Int64Value::Known(30));
  EXPECT_TRUE(got.Description.IsNull());
  EXPECT_TRUE(got.Tags.IsNull());
  auto posts = Sent("POST", "/secrets");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, R"({"name":"db/password"})");
  SecretsSecretModel planned = NewSecret("db/password");
  // The plan carried no project, but the key's scope includes it. It has to be filled in here as
  // the resource does, giving "velmora_secrets_secret/p-one/db/password"; otherwise the key
  // computed below would differ from the one sent.
  planned.ProjectId = StringValue::Known("p-one");
  const common::IdempotencyInputs key = resource_secrets_secret::CreateKey(planned);
  // Rebuilding the key from its parts pins them down: a change to the operation text, the scope or
  // the fingerprint changes the key, and a create repeated across that change would no longer be
  // recognised.
  EXPECT_EQ(posts[0].Header("Idempotency-Key"),
            velmoraclient::FirstKeyOf({.what = "velmora_secrets_secret create", .scope = key.scope,
                                       .fingerprint = key.fingerprint, .revision = {}}));

  // A change sends what the plan knows; a description the configuration
  // no longer sets (unknown in the plan) is left to the platform.
  SecretsSecretModel changed = got;
  changed.Description = StringValue::Known("the database");
  changed.Tags = types::MapValue::Must(types::StringType(), {{"team", StringValue::Known("db")}});
  changed.RecoveryWindowDays = types::Int64Value::Known(7);
  auto updated = Update(*secret, secret_schema_, got, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  // Starts from the updated state, so the identifier and project stay known, and only the three
  // fields below differ from what is stored.
  SecretsSecretModel kept = StateModel<SecretsSecretModel>(updated.state);
  kept.Description = StringValue::Unknown();
  kept.Tags = types::MapValue::Unknown(types::StringType());
  kept.RecoveryWindowDays = types::Int64Value::Known(14);
  // Drops the first update's requests, so that the single PATCH counted below is the second one.
  fake_.ClearRequests();
  auto again = Update(*secret, secret_schema_, StateModel<SecretsSecretModel>(updated.state), kept);
  ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
  auto patches = Sent("PATCH", got.Id.ValueString());
  ASSERT_EQ(patches.size(), 1u);
  // The unknown description and tags must be absent, not sent as "" or {}, since either would
  // clear what the first update stored.
  EXPECT_EQ(patches[0].body, R"({"recoveryWindowDays":14})");
  auto after = StateModel<SecretsSecretModel>(again.state);
  // The plan left both unknown, so the final state takes them from the answer, which still holds
  // the first update's values.
  EXPECT_EQ(after.Description, StringValue::Known("the database"));
  EXPECT_EQ(after.Tags, changed.Tags);

  // Gone from the platform: the read drops it.
  ASSERT_FALSE(Delete(*secret, again.state).diagnostics.HasError());
  // The state passed in is the one from before the delete and still names the secret, as it would
  // if the secret had been removed outside the provider.
  auto read = Read(*secret, again.state);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.IsNull());

  // Created again with the same inputs: the platform replays the first
  // answer for the same key, which names the deleted secret; the create is
  // sent once more with a fresh key.
  fake_.ClearRequests();
  auto recreated = Create(*secret, secret_schema_, NewSecret("db/password"));
  ASSERT_FALSE(recreated.diagnostics.HasError()) << recreated.diagnostics[0].detail;
  // A new identifier shows that the replayed answer was not accepted as the result.
  EXPECT_NE(StateModel<SecretsSecretModel>(recreated.state).Id, got.Id);
  posts = Sent("POST", "/secrets");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_NE(posts[0].Header("Idempotency-Key"), posts[1].Header("Idempotency-Key"));
}

// The first half imports one secret under three spellings, and the second half gives its delete
// different answers. The deletes come last because the imports need the secret to exist.
TEST_F(SecretsAgainstFake, SecretImportAndDeleteAnswers) {
  auto secret = Configured(resource_secrets_secret::NewResource());
  auto created = Create(*secret, secret_schema_, NewSecret("api-key"));
  ASSERT_FALSE(created.diagnostics.HasError());
  const std::string id = StateModel<SecretsSecretModel>(created.state).Id.ValueString();

  struct Case {
    std::string import_id;
    bool found;
  };
  // Only "p-one/<id>" names a project. The bare identifier has none, and "team/" is no project
  // prefix, so that text is taken whole as an identifier.
  for (const Case& c : std::vector<Case>{{"p-one/" + id, true}, {id, false}, {"team/" + id, false}}) {
    SCOPED_TRACE(c.import_id);
    // An import begins with a null state of the right schema, which ImportState then fills in.
    tf::resource::ImportStateResponse imported{tf::tfsdk::State(&secret_schema_, Value::Null(secret_schema_.GetType())),
                                               nullptr, {}};
    // Import is an optional interface of a resource. The cast to a reference throws if the
    // resource does not offer it, so the test fails at this point instead of going on with a null
    // pointer.
    dynamic_cast<tf::resource::ResourceWithImportState&>(*secret).ImportState(base::Context::Background(),
                                                                               {c.import_id}, imported);
    ASSERT_FALSE(imported.diagnostics.HasError());
    // The import succeeds for all three spellings, since it only records the identifier; whether
    // the secret can be found shows in the read that follows.
    auto read = Read(*secret, imported.state);
    if (c.found) {
      ASSERT_FALSE(read.diagnostics.HasError()) << read.diagnostics[0].detail;
      auto m = StateModel<SecretsSecretModel>(read.state);
      EXPECT_EQ(m.Id, StringValue::Known(id));
      EXPECT_EQ(m.ProjectId, StringValue::Known("p-one"));
    } else {
      // No project to read in: nothing found, and nothing lost.
      EXPECT_TRUE(read.diagnostics.HasError() || read.state.IsNull());
    }
  }

  // Answers one DELETE with 204 and an empty body. For a secret that status is not the expected
  // one, so the delete must fail although 204 is in the success range; a rotation schedule,
  // further down, accepts it.
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "DELETE", .times = 1, .status = 204, .body = std::string()});
  auto refused = Delete(*secret, created.state);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Delete secret");
  EXPECT_EQ(refused.diagnostics[0].detail, "http 204");
  // The fault was good for one request, so this delete reaches the fake's own handling. The same
  // state is then deleted again, and the secret being gone must count as success.
  EXPECT_FALSE(Delete(*secret, created.state).diagnostics.HasError());
  EXPECT_FALSE(Delete(*secret, created.state).diagnostics.HasError()) << "404 is done";
}

// Puts three values and one repeat, and follows the first version as its label moves. The order
// matters: the second value turns the first version from CURRENT to PREVIOUS, and putting the
// first value again takes that label away too, after which its delete goes through.
TEST_F(SecretsAgainstFake, OneValueIsOneVersionAndALabelledOneStays) {
  auto secret = Configured(resource_secrets_secret::NewResource());
  auto created = Create(*secret, secret_schema_, NewSecret("token"));
  ASSERT_FALSE(created.diagnostics.HasError());
  const std::string secret_id = StateModel<SecretsSecretModel>(created.state).Id.ValueString();
  auto version = Configured(resource_secrets_secret_version::NewResource());
  // Builds a new plan for each call that differs only in the value, so a change of key between two
  // puts can only come from the value.
  auto plan = [&](const std::string& value) {
    auto m = NewPlan<SecretsSecretVersionModel>(version_schema_);
    m.SecretId = StringValue::Known(secret_id);
    m.SecretString = StringValue::Known(value);
    m.ValueKind = StringValue::Known("string");
    m.VersionStage = StringValue::Known("CURRENT");
    return m;
  };
  // The same value put again (as after an answer that never came) carries
  // the same key and finds the version it made.
  auto first = Create(*version, version_schema_, plan("hunter2-first"));
  ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
  // In the next provider process, as a create repeated after a lost answer
  // is: in this one the key is the first resource's.
  auto next = resource_secrets_secret_version::NewResource();
  tf::resource::ConfigureResponse configured;
  // Given a client that stands for another provider process, the second resource computes the key
  // with none of the first one's memory. An equal key therefore shows that it depends on the
  // inputs alone.
  next->Configure(base::Context::Background(), {.provider_data = AnotherProcess()}, configured);
  ASSERT_FALSE(configured.diagnostics.HasError());
  auto again = Create(*next, version_schema_, plan("hunter2-first"));
  ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
  auto v1 = StateModel<SecretsSecretVersionModel>(first.state);
  // Two creates but one version: the repeated key made the platform answer with the version it
  // already had.
  EXPECT_EQ(StateModel<SecretsSecretVersionModel>(again.state).Id, v1.Id);
  auto second = Create(*version, version_schema_, plan("hunter2-second"));
  ASSERT_FALSE(second.diagnostics.HasError()) << second.diagnostics[0].detail;
  EXPECT_NE(StateModel<SecretsSecretVersionModel>(second.state).Id, v1.Id);
  auto puts = Sent("POST", "/value");
  // Three puts so far: the first value, its repeat from the other process, and the second value.
  // The first two share a key and the third has its own.
  ASSERT_EQ(puts.size(), 3u);
  EXPECT_EQ(puts[1].Header("Idempotency-Key"), puts[0].Header("Idempotency-Key"));
  EXPECT_NE(puts[2].Header("Idempotency-Key"), puts[0].Header("Idempotency-Key"));
  auto filled = plan("hunter2-first");
  // As with the secret, the plan had no project, and the key includes it, so it is filled in
  // before the key is computed again.
  filled.ProjectId = StringValue::Known("p-one");
  // This key is made with the client as well as the model, unlike the secret's, because its input
  // includes the secret value and is sealed first.
  const common::IdempotencyInputs put_key = resource_secrets_secret_version::SealedCreateKey(*client_, filled);
  EXPECT_EQ(puts[0].Header("Idempotency-Key"),
            velmoraclient::FirstKeyOf({.what = "velmora_secrets_secret_version create", .scope = put_key.scope,
                                       .fingerprint = put_key.fingerprint, .revision = {}}));
  EXPECT_EQ(puts[0].body, R"({"secretString":"hunter2-first","valueKind":"string","versionStage":"CURRENT"})");
  // Thirteen is the length of "hunter2-first" in bytes: 7 for hunter2, 1 for the dash and 5 for
  // first.
  EXPECT_EQ(v1.ValueBytes, types::Int64Value::Known(13));
  EXPECT_EQ(v1.SecretString, StringValue::Known("hunter2-first"));

  // The first is PREVIOUS now: its read shows it, its stage stays; its
  // delete is refused by the platform and only leaves the state.
  auto read = Read(*version, first.state);
  ASSERT_FALSE(read.diagnostics.HasError());
  auto reread = StateModel<SecretsSecretVersionModel>(read.state);
  EXPECT_EQ(reread.VersionStage, StringValue::Known("CURRENT"));
  // The label moved when the second value was put, so a read of the first version reports PREVIOUS
  // in its list while the configured stage above stays CURRENT.
  EXPECT_EQ(reread.VersionStages, types::ListValue::Must(types::StringType(), {StringValue::Known("PREVIOUS")}));
  auto kept = Delete(*version, first.state);
  ASSERT_FALSE(kept.diagnostics.HasError());
  // One diagnostic that is not an error: the user is told the version remains on the platform, yet
  // the resource can leave the state.
  ASSERT_EQ(kept.diagnostics.size(), 1u);
  EXPECT_EQ(kept.diagnostics[0].summary, "Secret version kept on the platform");
  EXPECT_THAT(kept.diagnostics[0].detail, HasSubstr(v1.Id.ValueString()));

  // The first value once more: its key's answer names the first version,
  // which is no longer CURRENT, so the put goes again under a fresh key and
  // a new CURRENT version holds the value. That retires the first:
  // unlabelled, it goes; a 200 is no answer to a delete.
  auto back = Create(*version, version_schema_, plan("hunter2-first"));
  ASSERT_FALSE(back.diagnostics.HasError()) << back.diagnostics[0].detail;
  auto v3 = StateModel<SecretsSecretVersionModel>(back.state);
  EXPECT_NE(v3.Id, v1.Id);
  EXPECT_EQ(v3.VersionStages, types::ListValue::Must(types::StringType(), {StringValue::Known("CURRENT")}));
  puts = Sent("POST", "/value");
  // The three earlier puts plus two for this create: one with the first value's old key, whose
  // answer was turned down, and one with a fresh key.
  ASSERT_EQ(puts.size(), 5u);
  EXPECT_EQ(puts[3].Header("Idempotency-Key"), puts[0].Header("Idempotency-Key"));
  EXPECT_NE(puts[4].Header("Idempotency-Key"), puts[0].Header("Idempotency-Key"));
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "DELETE", .times = 1, .status = 200,
                  .body = std::string()});
  // The injected 200 must be reported as a failure, so that the version is not dropped from the
  // state on an answer that does not confirm its removal.
  auto odd = Delete(*version, first.state);
  ASSERT_TRUE(odd.diagnostics.HasError());
  EXPECT_EQ(odd.diagnostics[0].summary, "Delete secret version");
  EXPECT_EQ(odd.diagnostics[0].detail, "http 200");
  auto gone = Delete(*version, first.state);
  EXPECT_FALSE(gone.diagnostics.HasError());
  // No warning this time either: the version carried no label any more, so it was really deleted,
  // which the read below confirms with a null state.
  EXPECT_TRUE(gone.diagnostics.empty());
  EXPECT_TRUE(Read(*version, first.state).state.IsNull());

  // A refused value: the error never quotes it.
  auto bad = plan("{not json");
  // Create is called directly, without the configuration check, so the text reaches the platform
  // and the refusal carries the put's summary, not "Invalid JSON".
  bad.ValueKind = StringValue::Known("key_value_json");
  auto refused = Create(*version, version_schema_, bad);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Put secret value");
  EXPECT_THAT(refused.diagnostics[0].detail, Not(HasSubstr("not json")));
}

// Runs a schedule through create, read, update, a refused update and three deletes. The fake is
// told to rewrite the target, so the planned text and the platform's text differ and it is visible
// which one each operation stores.
TEST_F(SecretsAgainstFake, RotationPutsKeepThePlanAndReadShowsThePlatform) {
  auto secret = Configured(resource_secrets_secret::NewResource());
  auto created = Create(*secret, secret_schema_, NewSecret("db-master"));
  ASSERT_FALSE(created.diagnostics.HasError());
  auto rotation = Configured(resource_secrets_rotation_schedule::NewResource());
  auto plan = RotationPlan(StateModel<SecretsSecretModel>(created.state).Id);

  Control("secrets/rotation-rewrites", {{"rotationTarget", "arn:velmora:db:region-1:p-one:instance/db-1"}});
  auto put = Create(*rotation, rotation_schema_, plan);
  ASSERT_FALSE(put.diagnostics.HasError()) << put.diagnostics[0].detail;
  auto stored = StateModel<SecretsRotationScheduleModel>(put.state);
  // The state after the put keeps "db-1" as planned, although the fake now holds the ARN; only the
  // read below brings the ARN into the state.
  EXPECT_EQ(stored.RotationTarget, StringValue::Known("db-1"));
  EXPECT_TRUE(stored.Id.ValueString().starts_with("rot-"));
  auto read = Read(*rotation, put.state);
  ASSERT_FALSE(read.diagnostics.HasError());
  EXPECT_EQ(StateModel<SecretsRotationScheduleModel>(read.state).RotationTarget,
            StringValue::Known("arn:velmora:db:region-1:p-one:instance/db-1"));

  // A new cron alone: one whole put, in place.
  fake_.ClearRequests();
  auto changed = stored;
  changed.ScheduleCron = StringValue::Known("0 4 * * 1");
  // The prior state is the one from the put, not from the read, so the cron is the only difference
  // between the two models.
  auto updated = Update(*rotation, rotation_schema_, stored, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  ASSERT_EQ(Changes().size(), 1u);
  // The put replaces the schedule as a whole, so the unchanged fields must be in the body next to
  // the new cron.
  EXPECT_EQ(Sent("POST", "/rotation")[0].body,
            R"({"enabled":true,"rotationTarget":"db-1","rotationType":"db_master","rotationWindowHours":6,"scheduleCron":"0 4 * * 1"})");

  // A refused cron names the put.
  changed.ScheduleCron = StringValue::Known("");
  // The schema lets an empty cron through, so this refusal comes from the platform's answer to the
  // put.
  auto refused = Update(*rotation, rotation_schema_, stored, changed);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Update rotation schedule");

  struct Case {
    int status;
    bool ok;
  };
  // The order of the rows matters: the 200 is injected and must fail, the 204 row then does the
  // real delete, and the 404 row stands for a schedule that is already gone.
  for (const Case& c : std::vector<Case>{{200, false}, {204, true}, {404, true}}) {
    SCOPED_TRACE(c.status);
    // For 204 no fault is set, so the fake itself handles the delete and gives its normal answer.
    if (c.status != 204) {
      fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "DELETE", .times = 1, .status = c.status});
    }
    auto deleted = Delete(*rotation, updated.state);
    EXPECT_EQ(deleted.diagnostics.HasError(), !c.ok);
    // Clears what is left of a fault, so that a row cannot affect the next one.
    fake_.ClearFaults();
  }
}

// An unreadable answer leaves open whether the put took effect. Sending the same body again is
// acceptable because the put sets the whole schedule, and it yields an answer that can be stored.
TEST_F(SecretsAgainstFake, ARotationPutWhoseAnswerCannotBeReadIsSentOnceMore) {
  auto secret = Configured(resource_secrets_secret::NewResource());
  auto created = Create(*secret, secret_schema_, NewSecret("db-rotated"));
  ASSERT_FALSE(created.diagnostics.HasError());
  auto rotation = Configured(resource_secrets_rotation_schedule::NewResource());
  auto plan = RotationPlan(StateModel<SecretsSecretModel>(created.state).Id);
  // The fault matches POST requests whatever their path, so it may only be added once the secret
  // exists; otherwise the secret's own create would use it up. With times at 1, the repeat gets a
  // readable answer.
  const fakeapi::Fault unreadable = {.action = fakeapi::Fault::Action::kMalformedBody, .method = "POST", .times = 1};

  // The create's put, then the update's: each answer that came but cannot be
  // read is asked for once more, with the same body, and the second one is
  // the state.
  fake_.ClearRequests();
  fake_.AddFault(unreadable);
  auto put = Create(*rotation, rotation_schema_, plan);
  ASSERT_FALSE(put.diagnostics.HasError()) << put.diagnostics[0].detail;
  auto puts = Sent("POST", "/rotation");
  ASSERT_EQ(puts.size(), 2u);
  // Equal bodies show that the second request is a plain repeat and not a put built anew from a
  // changed plan.
  EXPECT_EQ(puts[0].body, puts[1].body);
  auto stored = StateModel<SecretsRotationScheduleModel>(put.state);
  EXPECT_TRUE(stored.Id.ValueString().starts_with("rot-"));

  fake_.ClearRequests();
  // The first fault was used up by the create, so the update needs its own.
  fake_.AddFault(unreadable);
  auto changed = stored;
  changed.ScheduleCron = StringValue::Known("0 4 * * 1");
  auto updated = Update(*rotation, rotation_schema_, stored, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  puts = Sent("POST", "/rotation");
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(puts[1].body,
            R"({"enabled":true,"rotationTarget":"db-1","rotationType":"db_master","rotationWindowHours":6,"scheduleCron":"0 4 * * 1"})");
  // The new cron in the state shows that the update finished with the second answer and did not
  // fall back to the stored schedule.
  EXPECT_EQ(StateModel<SecretsRotationScheduleModel>(updated.state).ScheduleCron, StringValue::Known("0 4 * * 1"));
  fake_.ClearFaults();
}

}  // namespace
}  // namespace secrets
