// The object storage resources against the fake platform over loopback
// HTTP, with a clock that only moves when the waits sleep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_s3_access_key_api.h"
#include "codegen/generated/resource_s3_access_key_resource.h"
#include "codegen/generated/resource_s3_bucket_api.h"
#include "codegen/generated/resource_s3_bucket_resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/objectstorage/access_key.h"
#include "internal/resources/objectstorage/bucket.h"
#include "internal/velmoraclient/idempotency.h"

namespace objectstorage {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using types::StringValue;
using ::testing::HasSubstr;
using ::testing::Not;

// Adds a bucket resource to the base fixture's fake platform, client and clock. gtest builds a new
// fixture object for each test, so these members carry nothing from one test to the next. The
// access key test uses the same fake but makes its own resource and schema.
class ObjectStorageAgainstFake : public common::testing::AgainstFake {
 protected:
  // The base's SetUp has to run first, because the bucket resource is built from the client_ and
  // clock_ that the base holds. Sharing that clock is what lets a test count the sleeps of the
  // resource's waits.
  void SetUp() override {
    AgainstFake::SetUp();
    bucket_ = resource_s3_bucket::NewResourceForTest(client_, clock_);
  }

  // Reads a whole state into a model of type M. A failed conversion marks the test as failed but
  // does not stop it, since gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  template <typename M>
  M StateModel(const tf::tfsdk::State& state) {
    M m;
    EXPECT_FALSE(state.Get(m).HasError());
    return m;
  }

  // The smallest bucket plan the tests use. force_destroy is set by hand, so deletes that start
  // from such a create check for objects first; a test that wants tags or the flag changes the
  // model afterwards.
  s3BucketModel Plan(const std::string& name) {
    s3BucketModel m = NewPlan<s3BucketModel>(schema_);
    m.Name = StringValue::Known(name);
    m.ForceDestroy = types::BoolValue::Known(false);
    return m;
  }

  // Filters the fake's request record by exact method and by a part of the path, keeping the
  // record's order. "/buckets" also matches the path of a single bucket, while "/buckets/" leaves
  // out the collection itself. The record grows until ClearRequests, so a count covers everything
  // since the last clear.
  std::vector<fakeapi::Request> Sent(std::string_view method, std::string_view path_part) {
    std::vector<fakeapi::Request> out;
    for (const auto& r : fake_.Requests()) {
      // "/objects" ends a path: "/objectstorage" holds it too.
      const bool match = path_part == "/objects" ? r.path.ends_with(path_part) : r.path.find(path_part) != std::string::npos;
      if (r.method == method && match) out.push_back(r);
    }
    return out;
  }

  // Serves both as the path a request is expected to have and as the key under which the fake
  // stores the bucket, so tests can read, change or remove a bucket without going through the
  // resource.
  std::string BucketPath(const std::string& id) { return "/v1/projects/p-one/objectstorage/buckets/" + id; }

  // Initialised with the fixture, before SetUp runs. Tests pass its address to the states they
  // build, so it has to outlive them, which a fixture member does.
  const tf::schema::Schema schema_ = resource_s3_bucket::S3BucketResourceSchema(base::Context::Background());
  std::unique_ptr<tf::resource::Resource> bucket_;
};

TEST_F(ObjectStorageAgainstFake, BucketCreateWaitsThroughAnUnseenStartAndKeepsEmptyTags) {
  Control("objectstorage/settings", {{"readsPerStep", 2}, {"notFoundReads", 2}}, "PUT");
  s3BucketModel plan = Plan("logs");
  // A known empty map, not a null one: it has to reach the platform as "tags":{} and come back as
  // the same empty map, because Terraform rejects an apply whose result differs from a known
  // planned value.
  plan.Tags = types::MapValue::Must(types::StringType(), {});
  auto created = Create(*bucket_, schema_, plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  auto got = StateModel<s3BucketModel>(created.state);
  EXPECT_EQ(got.Status, StringValue::Known("available"));
  EXPECT_EQ(got.Tags, plan.Tags);
  EXPECT_EQ(got.Region, StringValue::Known("region-1"));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.Endpoint, StringValue::Known("s3.region-1.velmora.test"));
  EXPECT_EQ(got.ForceDestroy, types::BoolValue::Known(false));
  // Two 404s, then "creating" twice, then "available".
  EXPECT_EQ(Sent("GET", "/buckets/").size(), 5u);
  // Five reads need only four pauses of one second each. The parentheses matter: they pick the
  // vector constructor that takes a count and a value.
  EXPECT_EQ(clock_.Sleeps(), std::vector<std::chrono::nanoseconds>(4, std::chrono::seconds(1)));
  auto posts = Sent("POST", "/buckets");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, R"({"name":"logs","tags":{}})");
  // The plan left the project to the provider, but the key's scope contains it. It is filled in
  // here so that CreateKey works on the same inputs as the create did, which gives the scope
  // "velmora_s3_bucket/p-one/logs".
  plan.ProjectId = StringValue::Known("p-one");
  const common::IdempotencyInputs key = resource_s3_bucket::CreateKey(plan);
  EXPECT_EQ(posts[0].Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));

  // Tags change with one PATCH; force_destroy alone only reads.
  fake_.ClearRequests();
  s3BucketModel changed = got;
  changed.Tags = types::MapValue::Must(types::StringType(), {{"team", StringValue::Known("ops")}});
  auto updated = Update(*bucket_, schema_, got, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  EXPECT_EQ(StateModel<s3BucketModel>(updated.state).Tags, changed.Tags);
  s3BucketModel forced = StateModel<s3BucketModel>(updated.state);
  // Starts from the state of the tag update, so force_destroy is the one difference between the
  // prior state and the new plan.
  forced.ForceDestroy = types::BoolValue::Known(true);
  auto flagged = Update(*bucket_, schema_, StateModel<s3BucketModel>(updated.state), forced);
  ASSERT_FALSE(flagged.diagnostics.HasError());
  EXPECT_EQ(StateModel<s3BucketModel>(flagged.state).ForceDestroy, types::BoolValue::Known(true));
  // The record was cleared before both updates, so a single PATCH here proves that the second one
  // changed nothing on the platform.
  EXPECT_EQ(Changes(), std::vector<std::string>{"PATCH " + BucketPath(got.BucketId.ValueString())});
}

// Once the platform has accepted the POST, a bucket exists even if the wait for it fails. The
// create must then return an error together with a state that holds the bucket's identifier;
// without that state Terraform would lose track of the bucket.
TEST_F(ObjectStorageAgainstFake, FailedCreateWaitsLeaveTheBucketTracked) {
  struct Case {
    std::string outcome;
    std::string status;
    std::string detail;  // with "<id>" for the bucket's identifier
  };
  // The two ways a wait can fail: the bucket reports a final `error` status, or it stays in
  // `creating` until the limit of two minutes. Those minutes pass on the fixture's clock, not in
  // real time. Both cases set the same status message, but only the first error text repeats it.
  const std::vector<Case> cases = {
      {"error", "error", "bucket entered `error` state during create reconciliation: quota exceeded"},
      {"stuck", "creating",
       "bucket <id> never reached `available` (last seen: creating) within 2m0s; the bucket is recorded in state as "
       "tainted, so the next apply replaces it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    Control("objectstorage/bucket-outcomes", {{"outcome", c.outcome}, {"statusMessage", "quota exceeded"}});
    auto failed = Create(*bucket_, schema_, Plan("b-" + c.outcome));
    ASSERT_TRUE(failed.diagnostics.HasError());
    ASSERT_FALSE(failed.state.IsNull());
    // Terraform accepts no unknown values after an apply, so even a failed create has to replace
    // every planned unknown with a known or null value.
    EXPECT_TRUE(failed.state.Raw().IsWhollyKnown());
    auto m = StateModel<s3BucketModel>(failed.state);
    EXPECT_EQ(m.Status, StringValue::Known(c.status));
    std::string want = c.detail;
    // The identifier exists only after the create, so the expected text takes it from the returned
    // state; 4 is the length of "<id>". The "error" text has no placeholder and stays as it is.
    if (auto at = want.find("<id>"); at != std::string::npos) want.replace(at, 4, m.BucketId.ValueString());
    EXPECT_EQ(failed.diagnostics[0].summary, "Create bucket");
    EXPECT_EQ(failed.diagnostics[0].detail, want);
  }
}

TEST_F(ObjectStorageAgainstFake, ACreateAnsweredForABucketThatIsGoneIsSentAgain) {
  // The platform never shows the first bucket (every read 404): after a few
  // reads the answer counts as naming a gone bucket, and a fresh key makes
  // a new one.
  Control("objectstorage/bucket-outcomes", {{"outcome", "missing"}});
  auto created = Create(*bucket_, schema_, Plan("again"));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  EXPECT_EQ(StateModel<s3BucketModel>(created.state).Status, StringValue::Known("available"));
  auto posts = Sent("POST", "/buckets");
  ASSERT_EQ(posts.size(), 2u);
  // Under the first key the platform would replay its first answer and name the same bucket again,
  // so the second POST only helps if its key differs.
  EXPECT_NE(posts[0].Header("Idempotency-Key"), posts[1].Header("Idempotency-Key"));

  // Deleted, then made again with the same inputs: the first answer is
  // replayed for the same key and names the deleted bucket.
  ASSERT_FALSE(Delete(*bucket_, created.state).diagnostics.HasError());
  fake_.ClearRequests();
  auto recreated = Create(*bucket_, schema_, Plan("again"));
  ASSERT_FALSE(recreated.diagnostics.HasError()) << recreated.diagnostics[0].detail;
  // Two successful creates with equal inputs must not end on the same identifier, since the first
  // bucket was deleted in between.
  EXPECT_NE(StateModel<s3BucketModel>(recreated.state).BucketId, StateModel<s3BucketModel>(created.state).BucketId);
  ASSERT_EQ(Sent("POST", "/buckets").size(), 2u);

  // The same when the bucket the replay names is still on its way out.
  auto leaving_one = Create(*bucket_, schema_, Plan("leaving"));
  ASSERT_FALSE(leaving_one.diagnostics.HasError());
  const std::string old_id = StateModel<s3BucketModel>(leaving_one.state).BucketId.ValueString();
  // Works on a copy of the stored bucket: the status moves to "deleting" and the name changes,
  // then Put stores it back under the same path. After that no bucket called "leaving" is left,
  // while the identifier in the replayed answer still leads to this one.
  Json leaving = *fake_.Get(BucketPath(old_id));
  leaving["status"] = "deleting";
  leaving["name"] = "leaving-old";
  fake_.Put(BucketPath(old_id), leaving);
  fake_.ClearRequests();
  // The clock's list of sleeps covers the whole test, so the count is taken before the create and
  // subtracted afterwards.
  const std::size_t sleeps = clock_.Sleeps().size();
  auto third = Create(*bucket_, schema_, Plan("leaving"));
  ASSERT_FALSE(third.diagnostics.HasError()) << third.diagnostics[0].detail;
  EXPECT_NE(StateModel<s3BucketModel>(third.state).BucketId.ValueString(), old_id);
  ASSERT_EQ(Sent("POST", "/buckets").size(), 2u);
  // One read of the leaving bucket, then the new one's wait (unseen, creating).
  EXPECT_LE(clock_.Sleeps().size() - sleeps, 3u);
}

// Takes one bucket through each outcome of a delete in turn. The steps build on each other: the
// refused deletes must leave the bucket in place for the forced one, and the last checks need it
// gone.
TEST_F(ObjectStorageAgainstFake, BucketDeleteChecksEmptinessAndWaitsForRemoval) {
  auto created = Create(*bucket_, schema_, Plan("data"));
  ASSERT_FALSE(created.diagnostics.HasError());
  const std::string id = StateModel<s3BucketModel>(created.state).BucketId.ValueString();
  // Stored straight in the fake under the bucket's own path, which is enough for the object
  // listing to return it.
  fake_.Put(BucketPath(id) + "/objects/a.txt", {{"key", "a.txt"}, {"size", 3}});

  // Not empty: refused, nothing deleted.
  fake_.ClearRequests();
  auto refused = Delete(*bucket_, created.state);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Delete bucket");
  EXPECT_THAT(refused.diagnostics[0].detail, HasSubstr("bucket " + id + " is not empty. Nothing was deleted"));
  auto listed = Sent("GET", "/objects");
  ASSERT_EQ(listed.size(), 1u);
  // One object is enough to show that a bucket is not empty, so the check asks for no more than
  // one.
  EXPECT_EQ(listed[0].query, "maxKeys=1");
  EXPECT_TRUE(Sent("DELETE", "/buckets/").empty());

  // A listing that fails is no proof of emptiness.
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "GET", .path_prefix = BucketPath(id) + "/objects",
                  .times = 1, .status = 403});
  auto unchecked = Delete(*bucket_, created.state);
  ASSERT_TRUE(unchecked.diagnostics.HasError());
  EXPECT_THAT(unchecked.diagnostics[0].detail, HasSubstr("could not check that bucket " + id + " is empty"));
  // Nothing has cleared the record since before the first refusal, so this covers both refused
  // deletes.
  EXPECT_TRUE(Sent("DELETE", "/buckets/").empty());

  // Objects that arrive after the check: the wait ends on delete_blocked.
  fake_.Delete(BucketPath(id) + "/objects/a.txt");
  Control("objectstorage/blocked-deletes", Json::object());
  auto blocked = Delete(*bucket_, created.state);
  ASSERT_TRUE(blocked.diagnostics.HasError());
  EXPECT_THAT(blocked.diagnostics[0].detail, HasSubstr("is not empty (status delete_blocked)"));

  // force_destroy: no listing, `force=true`, and the wait to 404.
  fake_.Put(BucketPath(id) + "/objects/b.txt", {{"key", "b.txt"}, {"size", 1}});
  auto model = StateModel<s3BucketModel>(created.state);
  // A delete gets no plan, only the prior state, so the flag has to be in the state to take
  // effect. That is why the model is changed and turned back into a state.
  model.ForceDestroy = types::BoolValue::Known(true);
  fake_.ClearRequests();
  auto forced = Delete(*bucket_, StateOf(schema_, model));
  ASSERT_FALSE(forced.diagnostics.HasError()) << forced.diagnostics[0].detail;
  EXPECT_TRUE(Sent("GET", "/objects").empty());
  auto deletes = Sent("DELETE", "/buckets/");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].query, "force=true");
  EXPECT_FALSE(fake_.Get(BucketPath(id)).has_value());

  // Already gone: done at once. Another answer than 202 or 404 is an error.
  EXPECT_FALSE(Delete(*bucket_, StateOf(schema_, model)).diagnostics.HasError());
  // Success is tied to the exact statuses, not to the 2xx range: a 200 does not say that the
  // removal was accepted. With an empty body the status is all the error text can give.
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "DELETE", .times = 1, .status = 200,
                  .body = std::string()});
  auto odd = Delete(*bucket_, StateOf(schema_, model));
  ASSERT_TRUE(odd.diagnostics.HasError());
  EXPECT_EQ(odd.diagnostics[0].detail, "http 200");
}

TEST_F(ObjectStorageAgainstFake, BucketImportAndRead) {
  auto created = Create(*bucket_, schema_, Plan("imported"));
  ASSERT_FALSE(created.diagnostics.HasError());
  const std::string id = StateModel<s3BucketModel>(created.state).BucketId.ValueString();
  // An import starts from a null state of the schema's type, which ImportState then fills with the
  // identifiers.
  tf::resource::ImportStateResponse imported{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
  // Import support is a separate interface. A cast to a reference throws std::bad_cast if the
  // resource does not implement it, so the test fails instead of using a null pointer. The
  // identifier has no slash, so the project comes from the provider, and the spaces around it are
  // dropped.
  dynamic_cast<tf::resource::ResourceWithImportState&>(*bucket_).ImportState(base::Context::Background(),
                                                                   {"  " + id + " "}, imported);
  ASSERT_FALSE(imported.diagnostics.HasError());
  auto read = Read(*bucket_, imported.state);
  ASSERT_FALSE(read.diagnostics.HasError()) << read.diagnostics[0].detail;
  auto m = StateModel<s3BucketModel>(read.state);
  EXPECT_EQ(m.Name, StringValue::Known("imported"));
  EXPECT_EQ(m.ProjectId, StringValue::Known("p-one"));
  // The platform is never told about force_destroy, so a read cannot get it from there; an
  // imported bucket has to end up with false and not null.
  EXPECT_EQ(m.ForceDestroy, types::BoolValue::Known(false));

  // "p-one/a/b" splits into project "p-one" and id "a/b", and the second slash makes it invalid.
  // The error quotes the identifier and names both accepted forms.
  tf::resource::ImportStateResponse bad{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
  dynamic_cast<tf::resource::ResourceWithImportState&>(*bucket_).ImportState(base::Context::Background(),
                                                                   {"p-one/a/b"}, bad);
  ASSERT_TRUE(bad.diagnostics.HasError());
  EXPECT_EQ(bad.diagnostics[0].summary, "Import bucket");
  EXPECT_EQ(bad.diagnostics[0].detail,
            "expected `<project_id>/<bucket_id>` (or `<bucket_id>` when the provider has a `project`), got "
            "\"p-one/a/b\"");

  fake_.Delete(BucketPath(id));
  // A null state after a read tells Terraform that the bucket is gone, so the next plan creates it
  // again.
  EXPECT_TRUE(Read(*bucket_, read.state).state.IsNull());
}

TEST_F(ObjectStorageAgainstFake, AccessKeysFoundMissingAndInATruncatedListing) {
  // The fixture's schema_ describes buckets, so keys need their own. It is declared before the
  // states built from it and so outlives them.
  const tf::schema::Schema schema = resource_s3_access_key::S3AccessKeyResourceSchema(base::Context::Background());
  auto keys = resource_s3_access_key::NewResource();
  tf::resource::ConfigureResponse configured;
  // The bucket in SetUp gets its client directly; this resource goes through Configure, the way a
  // provider hands over its client.
  keys->Configure(base::Context::Background(), {.provider_data = inner_}, configured);
  ASSERT_FALSE(configured.diagnostics.HasError());
  auto plan = NewPlan<s3AccessKeyModel>(schema);
  // The states of both creates are used to the end of the test. The first key stays on the
  // platform; the second is deleted, and its inputs are used again in the last step.
  auto first = Create(*keys, schema, plan);
  ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
  auto made = StateModel<s3AccessKeyModel>(first.state);
  // No display name was planned: the body leaves the field out, and the state holds "" so that no
  // unknown value remains.
  EXPECT_EQ(made.DisplayName, StringValue::Known(""));
  EXPECT_EQ(made.ProjectId, StringValue::Known("p-one"));
  EXPECT_FALSE(made.SecretAccessKey.ValueString().empty());
  EXPECT_EQ(Sent("POST", "/access-keys")[0].body, "{}");
  plan.DisplayName = StringValue::Known("ci");
  auto second = Create(*keys, schema, plan);
  ASSERT_FALSE(second.diagnostics.HasError());

  // Listed: the secret stays as the create gave it.
  auto read = Read(*keys, first.state);
  ASSERT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.diagnostics.empty());
  // A read that lost the secret would take it out of the Terraform state, so the value must be
  // carried over from the prior state.
  EXPECT_EQ(StateModel<s3AccessKeyModel>(read.state).SecretAccessKey, made.SecretAccessKey);

  // A listing cut short before the second key: it stays, with a warning.
  Control("objectstorage/settings", {{"keysPageSize", 1}}, "PUT");
  // With one key per page the listing holds one key and is marked as cut short. Being absent from
  // it proves nothing; dropping the key from the state would make Terraform create another one
  // while this one still works.
  auto unsure = Read(*keys, second.state);
  ASSERT_FALSE(unsure.diagnostics.HasError());
  ASSERT_EQ(unsure.diagnostics.size(), 1u);
  EXPECT_EQ(unsure.diagnostics[0].summary, "Access key not in a complete listing");
  EXPECT_EQ(StateModel<s3AccessKeyModel>(unsure.state).AccessKeyId, StateModel<s3AccessKeyModel>(second.state).AccessKeyId);
  // Zero ends the paging, so the next listing is complete and the removal check below can rely on
  // it.
  Control("objectstorage/settings", {{"keysPageSize", 0}}, "PUT");

  // Deleted: a complete listing without it removes it; a 403 is an error.
  ASSERT_FALSE(Delete(*keys, second.state).diagnostics.HasError());
  EXPECT_TRUE(Read(*keys, second.state).state.IsNull());
  EXPECT_FALSE(Delete(*keys, second.state).diagnostics.HasError()) << "404 is done";
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "DELETE", .times = 1, .status = 403});
  // Uses the first key, which still exists, so the refusal is about the answer and not about a
  // missing key.
  auto denied = Delete(*keys, first.state);
  ASSERT_TRUE(denied.diagnostics.HasError());
  EXPECT_EQ(denied.diagnostics[0].summary, "Delete access key");
  // The 404 answers the request for the whole list and so says nothing about this one key. Taking
  // it as a removal would drop a key that still exists from the state.
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "GET", .times = 1, .status = 404});
  auto lost = Read(*keys, first.state);
  ASSERT_TRUE(lost.diagnostics.HasError()) << "a listing answered 404 is no removal";
  EXPECT_EQ(lost.diagnostics[0].summary, "Read access key");

  // A create answered in an undeclared way never shows the body.
  fake_.AddFault({.action = fakeapi::Fault::Action::kStatus, .method = "POST", .times = 1, .status = 200,
                  .body = std::string(R"({"accessKeyId":"AKX","secretAccessKey":"wJalrXUtnFEMI-leaked"})")});
  auto odd = Create(*keys, schema, plan);
  ASSERT_TRUE(odd.diagnostics.HasError());
  // Diagnostics are printed and often end up in logs, so a body that may hold a secret must not be
  // quoted in them.
  EXPECT_THAT(odd.diagnostics[0].detail, Not(HasSubstr("wJalrXUtnFEMI")));
  // An answer that cannot be read is asked for again under the same key, and
  // the same inputs once more (a create repeated after a lost answer) find
  // the key the platform made, its secret included.
  plan.DisplayName = StringValue::Known("ci-again");
  fake_.ClearRequests();
  fake_.AddFault({.action = fakeapi::Fault::Action::kContentType, .method = "POST", .times = 1});
  auto again = Create(*keys, schema, plan);
  ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
  auto posts = Sent("POST", "/access-keys");
  ASSERT_EQ(posts.size(), 2u);
  // The platform may already have made a key for the first POST. The same idempotency key makes it
  // return that one; a fresh one could leave a second key that no state knows about.
  EXPECT_EQ(posts[0].Header("Idempotency-Key"), posts[1].Header("Idempotency-Key"));
  // In the next provider process, as a create repeated after a lost answer
  // is: in this one the key is the first resource's.
  auto next = resource_s3_access_key::NewResource();
  tf::resource::ConfigureResponse next_configured;
  next->Configure(base::Context::Background(), {.provider_data = AnotherProcess()}, next_configured);
  ASSERT_FALSE(next_configured.diagnostics.HasError());
  // The plan has not changed since the last create, so another process derives the same
  // idempotency key from it and gets the same access key back, with its secret.
  auto found = Create(*next, schema, plan);
  ASSERT_FALSE(found.diagnostics.HasError()) << found.diagnostics[0].detail;
  EXPECT_EQ(StateModel<s3AccessKeyModel>(found.state).AccessKeyId,
            StateModel<s3AccessKeyModel>(again.state).AccessKeyId);
  EXPECT_EQ(StateModel<s3AccessKeyModel>(found.state).SecretAccessKey,
            StateModel<s3AccessKeyModel>(again.state).SecretAccessKey);

  // The inputs of the deleted key: its key's answer names a key a complete
  // listing lacks, so the create goes once more under a fresh key.
  plan.DisplayName = StringValue::Known("ci");
  fake_.ClearRequests();
  auto recreated = Create(*keys, schema, plan);
  ASSERT_FALSE(recreated.diagnostics.HasError()) << recreated.diagnostics[0].detail;
  EXPECT_NE(StateModel<s3AccessKeyModel>(recreated.state).AccessKeyId,
            StateModel<s3AccessKeyModel>(second.state).AccessKeyId);
  posts = Sent("POST", "/access-keys");
  ASSERT_EQ(posts.size(), 2u);
  // The key derived from the deleted key's state equals the one its create used, because it
  // depends on inputs that the state keeps. The first POST must carry it, and the second must not.
  const common::IdempotencyInputs key = resource_s3_access_key::CreateKey(StateModel<s3AccessKeyModel>(second.state));
  EXPECT_EQ(posts[0].Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));
  EXPECT_NE(posts[1].Header("Idempotency-Key"), posts[0].Header("Idempotency-Key"));
}

}  // namespace
}  // namespace objectstorage
