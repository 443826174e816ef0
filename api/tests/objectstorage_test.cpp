// What is particular to the object storage operations
// (api/openapi/objectstorage.yaml): the required query key of the object
// operations and the order of the listing's keys, the raw upload, required
// versus optional body keys, which typed field each declared status fills,
// the enumerations that admit the empty string, and that no error text the
// client makes quotes an access key's secret. Answers come from the fake
// platform over loopback HTTP.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/objectstorage.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

constexpr areatest::Listed kObjectStorageOperations[] = {
    // Access keys and buckets.
    {"ListS3AccessKeys", "GET", "/v1/projects/{projectId}/objectstorage/access-keys"},
    {"CreateS3AccessKey", "POST", "/v1/projects/{projectId}/objectstorage/access-keys"},
    {"DeleteS3AccessKey", "DELETE", "/v1/projects/{projectId}/objectstorage/access-keys/{accessKeyId}"},
    {"GetS3AccessKeySecret", "GET", "/v1/projects/{projectId}/objectstorage/access-keys/{accessKeyId}/secret"},
    {"ListS3Buckets", "GET", "/v1/projects/{projectId}/objectstorage/buckets"},
    {"CreateS3Bucket", "POST", "/v1/projects/{projectId}/objectstorage/buckets"},
    {"DeleteS3Bucket", "DELETE", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}"},
    {"GetS3Bucket", "GET", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}"},
    {"UpdateS3Bucket", "PATCH", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}"},
    // Objects, policies, settings and health.
    {"GetObjectStorageHealth", "GET", "/v1/admin/objectstorage/health"},
    {"DeleteS3Object", "DELETE", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/objects"},
    {"ListS3Objects", "GET", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/objects"},
    {"PutS3Object", "PUT", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/objects"},
    {"PresignS3Object", "POST", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/objects/presign"},
    {"DeleteS3BucketPolicy", "DELETE", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/policy"},
    {"GetS3BucketPolicy", "GET", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/policy"},
    {"PutS3BucketPolicy", "PUT", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/policy"},
    {"GetS3BucketSettings", "GET", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/settings"},
    {"PutS3BucketSettings", "PUT", "/v1/projects/{projectId}/objectstorage/buckets/{bucketId}/settings"},
};

TEST(ObjectStorageOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("objectstorage");
  EXPECT_EQ(described.size(), std::size(kObjectStorageOperations));
  EXPECT_EQ(described.size(), 19u);
  for (const auto& want : kObjectStorageOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in objectstorage.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(ObjectStorageOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kObjectStorageOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

// A fake platform whose every /v1/ request gets the answer set last with
// Answer() (204 without a body until then).
class ObjectStorageApi : public areatest::AnsweringTest {
 protected:
  ObjectStorageApi() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

constexpr const char* kBucket =
    R"({"bucketId":"b-1","name":"logs","projectId":"p1","status":"creating","createdAt":"2024-05-01T10:00:00Z"})";
using areatest::kProblem;

// The required key of the object operations is sent whenever a record is
// given (an empty key as "key="), never without one; the listing's optional
// keys only when set, in the declared order.
TEST_F(ObjectStorageApi, QueryKeysKeepTheirOrderAndTheRequiredKey) {
  DeleteS3BucketParams no_force;
  DeleteS3BucketParams force;
  force.Force = true;
  DeleteS3BucketParams not_forced;
  not_forced.Force = false;
  DeleteS3ObjectParams empty_key;
  DeleteS3ObjectParams reserved_key;
  reserved_key.Key = "dir a/b&c=d+e?.txt";
  ListS3ObjectsParams nothing_set;
  ListS3ObjectsParams one_key;
  one_key.MaxKeys = 1;
  ListS3ObjectsParams all_four;
  all_four.MaxKeys = 100;
  all_four.ContinuationToken = "tok/1=";
  all_four.Delimiter = "/";
  all_four.Prefix = "logs/2024 05";
  ListS3ObjectsParams zero_keys;
  zero_keys.MaxKeys = 0;
  zero_keys.Prefix = "";

  const std::string bucket = "/v1/projects/p1/objectstorage/buckets/b-1";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
    std::string path;
    const char* query;
  } cases[] = {
      {"bucket delete without a record",
       [&] { return bool(client_.DeleteS3BucketWithResponse(ctx_, "p1", "b-1", nullptr)); }, "DELETE", bucket, ""},
      {"bucket delete without force",
       [&] { return bool(client_.DeleteS3BucketWithResponse(ctx_, "p1", "b-1", &no_force)); }, "DELETE", bucket, ""},
      {"bucket delete forced",
       [&] { return bool(client_.DeleteS3BucketWithResponse(ctx_, "p1", "b-1", &force)); }, "DELETE", bucket,
       "force=true"},
      {"bucket delete not forced",
       [&] { return bool(client_.DeleteS3BucketWithResponse(ctx_, "p1", "b-1", &not_forced)); }, "DELETE", bucket,
       "force=false"},
      {"object delete with an empty key",
       [&] { return bool(client_.DeleteS3ObjectWithResponse(ctx_, "p1", "b-1", &empty_key)); }, "DELETE",
       bucket + "/objects", "key="},
      {"object delete with reserved characters",
       [&] { return bool(client_.DeleteS3ObjectWithResponse(ctx_, "p1", "b-1", &reserved_key)); }, "DELETE",
       bucket + "/objects", "key=dir+a%2Fb%26c%3Dd%2Be%3F.txt"},
      {"object delete without a record",
       [&] { return bool(client_.DeleteS3ObjectWithResponse(ctx_, "p1", "b-1", nullptr)); }, "DELETE",
       bucket + "/objects", ""},
      {"listing without a record", [&] { return bool(client_.ListS3ObjectsWithResponse(ctx_, "p1", "b-1", nullptr)); },
       "GET", bucket + "/objects", ""},
      {"listing with nothing set",
       [&] { return bool(client_.ListS3ObjectsWithResponse(ctx_, "p1", "b-1", &nothing_set)); }, "GET",
       bucket + "/objects", ""},
      {"listing of one entry", [&] { return bool(client_.ListS3ObjectsWithResponse(ctx_, "p1", "b-1", &one_key)); },
       "GET", bucket + "/objects", "maxKeys=1"},
      {"listing with all four", [&] { return bool(client_.ListS3ObjectsWithResponse(ctx_, "p1", "b-1", &all_four)); },
       "GET", bucket + "/objects", "prefix=logs%2F2024+05&delimiter=%2F&continuationToken=tok%2F1%3D&maxKeys=100"},
      {"listing with zero and empty",
       [&] { return bool(client_.ListS3ObjectsWithResponse(ctx_, "p1", "b-1", &zero_keys)); }, "GET",
       bucket + "/objects", "prefix=&maxKeys=0"},
      {"health has no project and no query", [&] { return bool(client_.GetObjectStorageHealthWithResponse(ctx_)); },
       "GET", "/v1/admin/objectstorage/health", ""},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
    EXPECT_EQ(r.body, "") << c.name;
    EXPECT_FALSE(HasHeader(r, "Content-Type")) << c.name;
  }
}

// The raw upload sends the caller's bytes as they are, with the caller's
// content type (an empty one as an empty header), and the required key.
TEST_F(ObjectStorageApi, UploadSendsTheCallersBytesAndContentType) {
  Answer(200, "application/json", R"({"key":"a/b.bin","etag":"\"e1\""})");
  const std::string bytes("\x00\x01\xff PK\x03\x04\r\n", 10);
  PutS3ObjectParams key;
  key.Key = "a/b.bin";
  auto rsp = client_.PutS3ObjectWithBodyWithResponse(ctx_, "p1", "b-1", &key, "application/zip",
                                                     base::http::BytesBody(bytes));
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON200);
  EXPECT_EQ(rsp->JSON200->Key, "a/b.bin");
  EXPECT_EQ(rsp->JSON200->Etag, "\"e1\"");
  auto sent = Last();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_EQ(sent.path, "/v1/projects/p1/objectstorage/buckets/b-1/objects");
  EXPECT_EQ(sent.query, "key=a%2Fb.bin");
  EXPECT_EQ(sent.body, bytes);
  EXPECT_EQ(sent.Header("Content-Type"), "application/zip");

  PutS3ObjectParams empty_key;
  ASSERT_TRUE(client_.PutS3ObjectWithBody(ctx_, "p1", "b-1", &empty_key, "", base::http::BytesBody("{\"not\":\"json\"}")));
  sent = Last();
  EXPECT_EQ(sent.query, "key=");
  EXPECT_EQ(sent.Header("Content-Type"), "");
  EXPECT_EQ(sent.body, "{\"not\":\"json\"}");
  // The fake's HTTP server drops header lines without a value, so the empty
  // content type is checked on the request the client hands to its sender.
  auto built = NewPutS3ObjectRequestWithBody("http://h/", "p1", "b-1", &empty_key, "", base::http::BytesBody("x"));
  ASSERT_TRUE(built) << built.error().Text();
  EXPECT_TRUE(built->header.Has("Content-Type"));
  EXPECT_EQ(built->header.Values("Content-Type"), std::vector<std::string>{""});
  EXPECT_EQ(built->url, "http://h/v1/projects/p1/objectstorage/buckets/b-1/objects?key=");

  ASSERT_TRUE(client_.PutS3ObjectWithBody(ctx_, "p1", "b-1", nullptr, "text/plain", base::http::BytesBody("")));
  sent = Last();
  EXPECT_EQ(sent.query, "");
  EXPECT_EQ(sent.body, "");
  EXPECT_EQ(sent.Header("Content-Type"), "text/plain");
}

// Method, path, content type and exact body of each request with a JSON
// body: required keys always (empty too), optional keys only when set.
TEST_F(ObjectStorageApi, RequestsCarryTheirExactBodies) {
  S3AccessKeyCreateRequest empty_display_name;
  empty_display_name.DisplayName = "";
  S3BucketCreateRequest only_empty_name;
  S3BucketCreateRequest bucket_all;
  bucket_all.Name = "logs";
  bucket_all.Region = "r1";
  bucket_all.Tags = Map<std::string>{{"b", "2"}, {"a", "1"}};
  S3BucketUpdateRequest empty_tags;
  empty_tags.Tags = Map<std::string>::Empty();
  S3PresignRequest only_key;
  only_key.Key = "a.txt";
  S3PresignRequest presign_all;
  presign_all.Key = "";
  presign_all.Method = S3PresignRequestMethod::kPUT;
  presign_all.ExpirySeconds = 0;
  S3BucketPolicy policy;
  policy.AllowPublic = false;
  policy.Policy = R"({"Version":"2012-10-17","Statement":[]})";
  S3BucketSettings settings;
  settings.Acl = S3BucketSettingsAcl::kPublicRead;
  settings.Encryption = S3BucketSettingsEncryption::kEmpty;
  settings.Versioning = S3BucketSettingsVersioning::kSuspended;
  settings.Lifecycle = "";

  const std::string bucket = "/v1/projects/p1/objectstorage/buckets/b-1";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
    std::string path;
    const char* body;
  } cases[] = {
      {"key without a display name", [&] { return bool(client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {})); },
       "POST", "/v1/projects/p1/objectstorage/access-keys", "{}"},
      {"key with an empty display name",
       [&] { return bool(client_.CreateS3AccessKeyWithResponse(ctx_, "p1", empty_display_name)); }, "POST",
       "/v1/projects/p1/objectstorage/access-keys", R"({"displayName":""})"},
      {"bucket with an empty name",
       [&] { return bool(client_.CreateS3BucketWithResponse(ctx_, "p1", only_empty_name)); }, "POST",
       "/v1/projects/p1/objectstorage/buckets", R"({"name":""})"},
      {"bucket with every key", [&] { return bool(client_.CreateS3BucketWithResponse(ctx_, "p1", bucket_all)); },
       "POST", "/v1/projects/p1/objectstorage/buckets", R"({"name":"logs","region":"r1","tags":{"a":"1","b":"2"}})"},
      {"bucket update without tags", [&] { return bool(client_.UpdateS3BucketWithResponse(ctx_, "p1", "b-1", {})); },
       "PATCH", bucket, "{}"},
      {"bucket update with empty tags",
       [&] { return bool(client_.UpdateS3BucketWithResponse(ctx_, "p1", "b-1", empty_tags)); }, "PATCH", bucket,
       R"({"tags":{}})"},
      {"presign with the key alone",
       [&] { return bool(client_.PresignS3ObjectWithResponse(ctx_, "p1", "b-1", only_key)); }, "POST",
       bucket + "/objects/presign", R"({"key":"a.txt"})"},
      {"presign with every key",
       [&] { return bool(client_.PresignS3ObjectWithResponse(ctx_, "p1", "b-1", presign_all)); }, "POST",
       bucket + "/objects/presign", R"({"expirySeconds":0,"key":"","method":"PUT"})"},
      {"policy with nothing set", [&] { return bool(client_.PutS3BucketPolicyWithResponse(ctx_, "p1", "b-1", {})); },
       "PUT", bucket + "/policy", "{}"},
      {"policy passed through as text",
       [&] { return bool(client_.PutS3BucketPolicyWithResponse(ctx_, "p1", "b-1", policy)); }, "PUT",
       bucket + "/policy", R"({"allowPublic":false,"policy":"{\"Version\":\"2012-10-17\",\"Statement\":[]}"})"},
      {"settings with nothing set",
       [&] { return bool(client_.PutS3BucketSettingsWithResponse(ctx_, "p1", "b-1", {})); }, "PUT",
       bucket + "/settings", "{}"},
      {"settings with an empty encryption",
       [&] { return bool(client_.PutS3BucketSettingsWithResponse(ctx_, "p1", "b-1", settings)); }, "PUT",
       bucket + "/settings", R"({"acl":"public-read","encryption":"","lifecycle":"","versioning":"Suspended"})"},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), "application/json") << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// The bodyless operations send no body and no Content-Type.
TEST_F(ObjectStorageApi, BodylessOperationsSendNoContentType) {
  const std::string bucket = "/v1/projects/p1/objectstorage/buckets/b-1";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
    std::string path;
  } cases[] = {
      {"keys", [&] { return bool(client_.ListS3AccessKeysWithResponse(ctx_, "p1")); }, "GET",
       "/v1/projects/p1/objectstorage/access-keys"},
      {"key delete", [&] { return bool(client_.DeleteS3AccessKeyWithResponse(ctx_, "p1", "AK1")); }, "DELETE",
       "/v1/projects/p1/objectstorage/access-keys/AK1"},
      {"key secret", [&] { return bool(client_.GetS3AccessKeySecretWithResponse(ctx_, "p1", "AK1")); }, "GET",
       "/v1/projects/p1/objectstorage/access-keys/AK1/secret"},
      {"buckets", [&] { return bool(client_.ListS3BucketsWithResponse(ctx_, "p1")); }, "GET",
       "/v1/projects/p1/objectstorage/buckets"},
      {"bucket", [&] { return bool(client_.GetS3BucketWithResponse(ctx_, "p1", "b-1")); }, "GET", bucket},
      {"policy delete", [&] { return bool(client_.DeleteS3BucketPolicyWithResponse(ctx_, "p1", "b-1")); }, "DELETE",
       bucket + "/policy"},
      {"policy", [&] { return bool(client_.GetS3BucketPolicyWithResponse(ctx_, "p1", "b-1")); }, "GET",
       bucket + "/policy"},
      {"settings", [&] { return bool(client_.GetS3BucketSettingsWithResponse(ctx_, "p1", "b-1")); }, "GET",
       bucket + "/settings"},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.body, "") << c.name;
    EXPECT_FALSE(HasHeader(r, "Content-Type")) << c.name;
  }
}

// An identifier with reserved characters stays one path segment.
TEST(ObjectStorageRequests, IdentifiersAreEscapedAsOneSegment) {
  auto key = NewGetS3AccessKeySecretRequest("http://h/", "p1", "AK/1?x");
  ASSERT_TRUE(key) << key.error().Text();
  EXPECT_EQ(key->url, "http://h/v1/projects/p1/objectstorage/access-keys/AK%2F1%3Fx/secret");
  auto bucket = NewGetS3BucketRequest("http://h/", "p1", "a b#c");
  ASSERT_TRUE(bucket) << bucket.error().Text();
  EXPECT_EQ(bucket->url, "http://h/v1/projects/p1/objectstorage/buckets/a%20b%23c");
}

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(ObjectStorageApi, EachDeclaredStatusFillsItsOwnField) {
#define FILLED(r, f) ((r)->f ? std::string(" " #f) : std::string())
  const std::string created_key =
      R"({"accessKeyId":"AK1","projectId":"p1","secretAccessKey":"sk-123","createdAt":"2024-05-01T10:00:00Z"})";
  struct Case {
    const char* name;
    int status;
    const char* content_type;
    std::string body;
    std::function<std::string()> filled;  // the fields filled, each after a space
    const char* want;
  } cases[] = {
      {"key created 201", 201, "application/json", created_key,
       [&] {
         auto r = client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {});
         return FILLED(r, JSON201) + (r->JSON201 ? " " + r->JSON201->SecretAccessKey : "");
       },
       " JSON201 sk-123"},
      {"key created answered 200", 200, "application/json", created_key,
       [&] { return FILLED(client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {}), JSON201); }, ""},
      {"key create 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {});
         return FILLED(r, JSON201) + FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON503);
       },
       " ApplicationproblemJSON503"},
      {"key secret 200", 200, "application/json", R"({"accessKeyId":"AK1","secretAccessKey":"sk-123"})",
       [&] {
         auto r = client_.GetS3AccessKeySecretWithResponse(ctx_, "p1", "AK1");
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->SecretAccessKey : "");
       },
       " JSON200 sk-123"},
      {"key secret 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetS3AccessKeySecretWithResponse(ctx_, "p1", "AK1");
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON503);
       },
       " ApplicationproblemJSON503"},
      {"key delete 204", 204, "", "",
       [&] {
         auto r = client_.DeleteS3AccessKeyWithResponse(ctx_, "p1", "AK1");
         EXPECT_EQ(r->StatusCode(), 204);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"key delete 404", 404, "application/problem+json", kProblem,
       [&] { return FILLED(client_.DeleteS3AccessKeyWithResponse(ctx_, "p1", "AK1"), ApplicationproblemJSON404); },
       " ApplicationproblemJSON404"},
      {"keys 200", 200, "application/json", R"({"items":[{"accessKeyId":"AK1","projectId":"p1"}]})",
       [&] {
         auto r = client_.ListS3AccessKeysWithResponse(ctx_, "p1");
         return FILLED(r, JSON200) + (r->JSON200 && !r->JSON200->IsTruncated ? " untold" : "");
       },
       " JSON200 untold"},
      {"bucket create 202", 202, "application/json", kBucket,
       [&] {
         auto r = client_.CreateS3BucketWithResponse(ctx_, "p1", {});
         return FILLED(r, JSON202) + (r->JSON202 ? " " + r->JSON202->Status.value : "");
       },
       " JSON202 creating"},
      {"bucket create answered 201", 201, "application/json", kBucket,
       [&] { return FILLED(client_.CreateS3BucketWithResponse(ctx_, "p1", {}), JSON202); }, ""},
      {"bucket create answered 200", 200, "application/json", kBucket,
       [&] { return FILLED(client_.CreateS3BucketWithResponse(ctx_, "p1", {}), JSON202); }, ""},
      {"bucket get 503 undeclared", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetS3BucketWithResponse(ctx_, "p1", "b-1");
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"bucket delete 202", 202, "application/json", kBucket,
       [&] {
         auto r = client_.DeleteS3BucketWithResponse(ctx_, "p1", "b-1", nullptr);
         EXPECT_EQ(r->StatusCode(), 202);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"bucket update 200", 200, "application/json", kBucket,
       [&] { return FILLED(client_.UpdateS3BucketWithResponse(ctx_, "p1", "b-1", {}), JSON200); }, " JSON200"},
      {"object delete 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteS3ObjectWithResponse(ctx_, "p1", "b-1", nullptr);
         return FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON409) +
                FILLED(r, ApplicationproblemJSON503);
       },
       " ApplicationproblemJSON409"},
      {"listing 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListS3ObjectsWithResponse(ctx_, "p1", "b-1", nullptr);
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON409);
       },
       " ApplicationproblemJSON409"},
      {"upload 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PutS3ObjectWithBodyWithResponse(ctx_, "p1", "b-1", nullptr, "", base::http::BytesBody(""));
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON409);
       },
       " ApplicationproblemJSON409"},
      {"presign 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PresignS3ObjectWithResponse(ctx_, "p1", "b-1", {});
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON409);
       },
       " ApplicationproblemJSON409"},
      {"presign 200", 200, "application/json",
       R"({"expiresAt":"2024-05-01T10:15:00Z","method":"GET","url":"https://s3/b-1/a.txt?X-Sig=1"})",
       [&] {
         auto r = client_.PresignS3ObjectWithResponse(ctx_, "p1", "b-1", {});
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->Method.value : "");
       },
       " JSON200 GET"},
      {"policy 409 undeclared", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PutS3BucketPolicyWithResponse(ctx_, "p1", "b-1", {});
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON400) + FILLED(r, ApplicationproblemJSON404) +
                FILLED(r, ApplicationproblemJSON503);
       },
       ""},
      {"policy put 503", 503, "application/problem+json", kProblem,
       [&] { return FILLED(client_.PutS3BucketPolicyWithResponse(ctx_, "p1", "b-1", {}), ApplicationproblemJSON503); },
       " ApplicationproblemJSON503"},
      {"settings 409 undeclared", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PutS3BucketSettingsWithResponse(ctx_, "p1", "b-1", {});
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON400) + FILLED(r, ApplicationproblemJSON404) +
                FILLED(r, ApplicationproblemJSON503);
       },
       ""},
      {"settings 200", 200, "application/json", R"({"versioning":"","encryption":"aws:kms"})",
       [&] {
         auto r = client_.GetS3BucketSettingsWithResponse(ctx_, "p1", "b-1");
         return FILLED(r, JSON200) + (r->JSON200 && r->JSON200->Versioning ? " [" + r->JSON200->Versioning->value + "]" : "");
       },
       " JSON200 []"},
      {"policy delete 204", 204, "", "",
       [&] {
         auto r = client_.DeleteS3BucketPolicyWithResponse(ctx_, "p1", "b-1");
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"health 200", 200, "application/json",
       R"({"buckets":{"available":3,"creating":1},"oldestStuckAgeSeconds":0,"rgwReachable":true,)"
       R"("reconciler":{"lastTickOutcome":"ok","lastTickDurationMs":12}})",
       [&] {
         auto r = client_.GetObjectStorageHealthWithResponse(ctx_);
         if (!r->JSON200) return FILLED(r, ApplicationproblemJSON403);
         const auto& h = *r->JSON200;
         return std::string(" JSON200 ") + std::to_string(h.Buckets.at("available")) + " " +
                h.Reconciler.value_or(ObjectStorageHealthReconciler{}).LastTickOutcome.value_or("") +
                (h.OldestStuckSince ? " stuck" : "");
       },
       " JSON200 3 ok"},
      {"health 403", 403, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetObjectStorageHealthWithResponse(ctx_);
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON403);
       },
       " ApplicationproblemJSON403"},
  };
#undef FILLED
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.name;
  }
}

// A declared answer that does not decode fails the call; the error text
// quotes no part of the answer, so an access key's secret never reaches it.
TEST_F(ObjectStorageApi, AnAnswerThatDoesNotDecodeFailsWithoutQuotingIt) {
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"truncated after the secret", R"({"accessKeyId":"AK1","secretAccessKey":"wJalr-SECRET","projectId")"},
      {"garbage after the secret", R"({"secretAccessKey":"wJalr-SECRET"}})"},
      {"secret of the wrong type", R"({"secretAccessKey":{"v":"wJalr-SECRET"}})"},
      {"secret never closed", R"({"accessKeyId":"AK1","secretAccessKey":"wJalr-SECRET)"},
  };
  for (const auto& c : cases) {
    Answer(201, "application/json", c.body);
    auto r = client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {});
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().Text().find("wJalr"), std::string::npos) << c.name << ": " << r.error().Text();
    Answer(200, "application/json", c.body);
    auto s = client_.GetS3AccessKeySecretWithResponse(ctx_, "p1", "AK1");
    ASSERT_FALSE(s) << c.name;
    EXPECT_EQ(s.error().Text().find("wJalr"), std::string::npos) << c.name << ": " << s.error().Text();
  }
}

// --- Records and enumerations --------------------------------------------------

TEST(ObjectStorageModels, DecodingKeepsAbsentApartFromEmpty) {
  auto keys = DecodeJSONBody<S3AccessKeyList>(R"({"items":[{"accessKeyId":"AK1","secretAccessKey":"sk"}]})");
  ASSERT_TRUE(keys) << keys.error().Text();
  EXPECT_FALSE(keys->IsTruncated);
  ASSERT_TRUE(keys->Items);
  EXPECT_EQ(keys->Items->at(0).AccessKeyId, "AK1");
  EXPECT_EQ(keys->Items->at(0).ProjectId, "");
  auto buckets = DecodeJSONBody<S3BucketList>(R"({"isTruncated":false})");
  ASSERT_TRUE(buckets);
  ASSERT_TRUE(buckets->IsTruncated);
  EXPECT_FALSE(*buckets->IsTruncated);
  EXPECT_FALSE(buckets->Items);

  auto objects = DecodeJSONBody<S3ObjectList>("{}");
  ASSERT_TRUE(objects);
  EXPECT_TRUE(objects->CommonPrefixes.empty());
  EXPECT_TRUE(objects->Objects.empty());
  EXPECT_FALSE(objects->IsTruncated);
  EXPECT_FALSE(objects->NextContinuationToken);

  auto page = DecodeJSONBody<S3ObjectList>(
      R"({"isTruncated":true,"nextContinuationToken":"n","commonPrefixes":["a/"],)"
      R"("objects":[{"key":"k","lastModified":"2024-05-01T10:00:00-05:00","size":5}]})");
  ASSERT_TRUE(page) << page.error().Text();
  EXPECT_TRUE(page->IsTruncated);
  EXPECT_EQ(page->Objects.at(0).Size, 5);
  EXPECT_FALSE(page->Objects.at(0).Etag);

  auto bucket = DecodeJSONBody<S3Bucket>(R"({"status":"frozen"})");
  ASSERT_TRUE(bucket);
  EXPECT_EQ(bucket->Status.value, "frozen");
  EXPECT_FALSE(bucket->Status.Valid());
  EXPECT_FALSE(bucket->Tags);
  EXPECT_FALSE(bucket->StatusMessage);

  struct Bad {
    const char* name;
    std::function<bool()> decodes;
  } bad[] = {
      {"lastModified not RFC 3339",
       [] { return bool(DecodeJSONBody<S3ObjectList>(R"({"objects":[{"lastModified":"today"}]})")); }},
      {"expiresAt not RFC 3339", [] { return bool(DecodeJSONBody<S3PresignResponse>(R"({"expiresAt":"soon"})")); }},
      {"bucket count not an integer",
       [] { return bool(DecodeJSONBody<ObjectStorageHealth>(R"({"buckets":{"available":1.5}})")); }},
      {"tag value not a string", [] { return bool(DecodeJSONBody<S3Bucket>(R"({"tags":{"a":true}})")); }},
      {"createdAt not RFC 3339", [] { return bool(DecodeJSONBody<S3AccessKeyCreated>(R"({"createdAt":"now"})")); }},
  };
  for (const auto& b : bad) EXPECT_FALSE(b.decodes()) << b.name;
}

TEST(ObjectStorageModels, EnumerationsAcceptExactlyTheirValues) {
  struct Case {
    const char* name;
    std::function<bool(std::string)> valid;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
  } cases[] = {
      {"S3BucketStatus", [](std::string v) { return S3BucketStatus(v).Valid(); },
       {"error", "creating", "deleting", "available", "delete_blocked"}, {"", "Available", "delete-blocked"}},
      {"S3PresignRequestMethod", [](std::string v) { return S3PresignRequestMethod(v).Valid(); }, {"GET", "PUT"},
       {"", "get", "POST"}},
      {"S3PresignResponseMethod", [](std::string v) { return S3PresignResponseMethod(v).Valid(); }, {"GET", "PUT"},
       {"", "put"}},
      {"S3BucketSettingsAcl", [](std::string v) { return S3BucketSettingsAcl(v).Valid(); },
       {"private", "public-read", "public-read-write", "authenticated-read"}, {"", "public_read"}},
      {"S3BucketSettingsEncryption", [](std::string v) { return S3BucketSettingsEncryption(v).Valid(); },
       {"", "AES256", "aws:kms"}, {"aes256", "kms"}},
      {"S3BucketSettingsVersioning", [](std::string v) { return S3BucketSettingsVersioning(v).Valid(); },
       {"", "Enabled", "Suspended"}, {"enabled", "Disabled"}},
  };
  for (const auto& c : cases) {
    for (const auto& v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " \"" << v << "\"";
    for (const auto& v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " \"" << v << "\"";
  }
  EXPECT_EQ(std::string(S3BucketStatus::kDeleteBlocked), "delete_blocked");
  EXPECT_EQ(std::string(S3BucketSettingsAcl::kAuthenticatedRead), "authenticated-read");
  EXPECT_EQ(std::string(S3BucketSettingsEncryption::kAwsKms), "aws:kms");
  EXPECT_EQ(std::string(S3BucketSettingsEncryption::kAES256), "AES256");
  EXPECT_EQ(std::string(S3BucketSettingsVersioning::kEmpty), "");
}

}  // namespace
}  // namespace gen
