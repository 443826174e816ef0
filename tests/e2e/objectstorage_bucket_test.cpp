// velmora_s3_bucket under the real CLI against the fake platform: a create
// that waits over several reads (the bucket unseen at first), a plan with
// nothing to do, tags changed in place, force_destroy changed without a
// call, a replacement, import, a bucket gone behind Terraform's back; a
// bucket that fails left tainted and replaced; a non-empty bucket refused,
// then destroyed with force_destroy; a delete blocked on the platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

std::string Bucket(std::string_view extra, std::string_view name = "logs") {
  return fmt::format(R"(resource "velmora_s3_bucket" "b" {{
  name = "{}"
{}
}}
)",
                     name, extra);
}

class BucketE2E : public VelmoraTest {
 protected:
  std::string BucketPath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/objectstorage/buckets/{}", kProject, id);
  }
  testing::AssertionResult Fails(std::vector<std::string> args) {
    if (auto r = Init(); !r) return r;
    args.insert(args.end(), {"-input=false", "-no-color", "-auto-approve"});
    return ws().Expect(args, 1);
  }
  int Count(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests);
    int n = 0;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      n += r.value("method", "") == method && r.value("path", "").ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(BucketE2E, LifecycleTagsForceDestroyReplaceImportGone) {
  auto slow = fake().Control("PUT", "objectstorage/settings", {{"readsPerStep", 2}, {"notFoundReads", 2}});
  ASSERT_TRUE(slow && slow->status == 200);
  Configure(Bucket("  tags = {}"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_s3_bucket.b");
  const std::string id = created["bucket_id"];
  EXPECT_EQ(created["status"], "available");
  EXPECT_EQ(created["tags"], nlohmann::json::object());
  EXPECT_EQ(created["region"], "region-1");
  EXPECT_EQ(created["force_destroy"], false);
  EXPECT_EQ(created["path_style_url"], "https://s3.region-1.velmora.test/logs");
  EXPECT_GE(Count("GET", "/buckets/" + id), 5);  // unseen twice, creating twice, available

  // Tags in place; then force_destroy alone, which sends nothing.
  Configure(Bucket("  tags = { team = \"ops\" }"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_s3_bucket.b")["tags"], nlohmann::json({{"team", "ops"}}));
  EXPECT_EQ(Count("PATCH", "/buckets/" + id), 1);
  Configure(Bucket("  tags = { team = \"ops\" }\n  force_destroy = true"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_s3_bucket.b")["force_destroy"], true);
  EXPECT_EQ(Count("PATCH", "/buckets/" + id), 0);

  // Tags no longer configured: kept, nothing to do.
  Configure(Bucket("  force_destroy = true"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another region is another bucket.
  Configure(Bucket("  tags = { team = \"ops\" }\n  region = \"region-2\""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_s3_bucket.b")["bucket_id"];
  EXPECT_NE(second, id);
  EXPECT_EQ(State("velmora_s3_bucket.b")["endpoint"], "s3.region-2.velmora.test");
  auto first = fake().Object(BucketPath(id));
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->has_value());

  // Forgotten, then imported by its identifier alone.
  ASSERT_TRUE(StateRemove("velmora_s3_bucket.b"));
  ASSERT_TRUE(Import("velmora_s3_bucket.b", second)) << LastOutput();
  EXPECT_EQ(State("velmora_s3_bucket.b")["force_destroy"], false);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Gone behind Terraform's back: planned again, and made again with the
  // same inputs although the platform still holds the first answer.
  ASSERT_TRUE(fake().RemoveObject(BucketPath(second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_s3_bucket.b will be created"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_s3_bucket.b")["bucket_id"], second);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(BucketE2E, AFailedBucketIsTaintedAndReplaced) {
  auto failing = fake().Control("POST", "objectstorage/bucket-outcomes",
                                {{"outcome", "error"}, {"statusMessage", "placement failed"}});
  ASSERT_TRUE(failing && failing->status == 201);
  Configure(Bucket(""));
  ASSERT_TRUE(Fails({"apply"})) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Create bucket"));
  EXPECT_THAT(LastOutput(), HasSubstr("bucket entered `error` state during create reconciliation: placement failed"));
  EXPECT_EQ(State("velmora_s3_bucket.b")["status"], "error");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("is tainted, so it must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_s3_bucket.b")["status"], "available");
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(BucketE2E, ANonEmptyBucketIsRefusedUntilForceDestroy) {
  // An empty region, which the platform would replace with its own, is
  // refused before anything is sent.
  Configure(Bucket("  region = \"\""));
  EXPECT_FALSE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("region"));
  EXPECT_EQ(Count("POST", "/buckets"), 0);

  Configure(Bucket(""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_s3_bucket.b")["bucket_id"];
  ASSERT_TRUE(fake().PutObject(BucketPath(id) + "/objects/report.csv", {{"key", "report.csv"}, {"size", 42}}));

  ASSERT_TRUE(Fails({"destroy"})) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr(fmt::format("bucket {} is not empty. Nothing was deleted", id)));
  EXPECT_EQ(Count("DELETE", "/buckets/" + id), 0);

  // A listing that fails refuses too: it proves nothing.
  ASSERT_TRUE(fake().AddFault({{"method", "GET"}, {"pathPrefix", BucketPath(id) + "/objects"}, {"status", 403}}));
  ASSERT_TRUE(Fails({"destroy"})) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr(fmt::format("could not check that bucket {} is empty", id)));

  Configure(Bucket("  force_destroy = true"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(BucketPath(id));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());

  // Objects that arrive after the check: the platform blocks the delete.
  Configure(Bucket("", "late"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto blocked = fake().Control("POST", "objectstorage/blocked-deletes", nlohmann::json::object());
  ASSERT_TRUE(blocked && blocked->status == 201);
  ASSERT_TRUE(Fails({"destroy"})) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("is not empty (status delete_blocked)"));
}

}  // namespace
}  // namespace e2e
