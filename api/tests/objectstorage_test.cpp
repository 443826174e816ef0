// What is particular to the object storage operations
// (api/openapi/objectstorage.yaml) on the way out: the operations of the
// area, the required query key of the object operations and the order of
// the listing's keys, the raw upload, required versus optional body keys,
// the bodyless operations, and identifiers escaped as one path segment. The
// requests reach the fake platform over loopback HTTP; what the client makes
// of the answers is in objectstorage_answers_test.cpp.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/objectstorage.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/objectstorage_fixture.h"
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

// Equal sizes together with every table row being found leave no room for an operation that is
// described but not listed, as the names in the table are all different.
TEST(ObjectStorageOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("objectstorage");
  EXPECT_EQ(described.size(), std::size(kObjectStorageOperations));
  // The fixed number guards against an operation being dropped from the description and from the
  // table at once, which the comparison above would not notice. Adding an operation means changing
  // this number too.
  EXPECT_EQ(described.size(), 19u);
  for (const auto& want : kObjectStorageOperations) {
    auto it = described.find(want.name);
    // Stops the test on a missing name, because the iterator is dereferenced on the next lines.
    ASSERT_NE(it, described.end()) << want.name << " is not in objectstorage.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// Checks in one direction only: each operation of the area must be in the platform's list with the
// same method and path, while the list may hold operations of other areas.
TEST(ObjectStorageOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty list is taken as unreadable, not as a platform without operations, so the test is
  // skipped instead of failing on its first row.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kObjectStorageOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

using areatest::ObjectStorageApi;

// The required key of the object operations is sent whenever a record is
// given (an empty key as "key="), never without one; the listing's optional
// keys only when set, in the declared order.
TEST_F(ObjectStorageApi, QueryKeysKeepTheirOrderAndTheRequiredKey) {
  // Left as constructed, this record has no Force value and sends no query. Setting it to false is
  // a different request: the key is then sent as "force=false".
  DeleteS3BucketParams no_force;
  DeleteS3BucketParams force;
  force.Force = true;
  DeleteS3BucketParams not_forced;
  not_forced.Force = false;
  // Key is never assigned, so it stays an empty string; being required, it is still sent as
  // "key=".
  DeleteS3ObjectParams empty_key;
  DeleteS3ObjectParams reserved_key;
  // Holds characters that would break a query if sent raw. The space becomes "+", "/" becomes %2F,
  // "&" %26, "=" %3D, a literal "+" %2B and "?" %3F, so the key arrives as one value.
  reserved_key.Key = "dir a/b&c=d+e?.txt";
  ListS3ObjectsParams nothing_set;
  ListS3ObjectsParams one_key;
  one_key.MaxKeys = 1;
  ListS3ObjectsParams all_four;
  // Set in the reverse of the order expected on the wire, which is prefix, delimiter,
  // continuationToken, maxKeys.
  all_four.MaxKeys = 100;
  all_four.ContinuationToken = "tok/1=";
  all_four.Delimiter = "/";
  all_four.Prefix = "logs/2024 05";
  // Zero and the empty string count as set values. Only the two assigned keys are sent, giving
  // "prefix=&maxKeys=0".
  ListS3ObjectsParams zero_keys;
  zero_keys.MaxKeys = 0;
  zero_keys.Prefix = "";

  const std::string bucket = "/v1/projects/p1/objectstorage/buckets/b-1";
  struct Case {
    const char* name;
    // Each call returns a different response type, so the lambda reduces it to whether it
    // succeeded; the request itself is read back from the fake.
    std::function<bool()> call;
    const char* method;
    std::string path;
    // The query in its encoded form, compared as text, so both the escaping and the order of the
    // keys count.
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
    // Forgets the requests of the rows before, so that Last() cannot return an old one if this
    // call sends nothing.
    fake_.ClearRequests();
    // A failed call ends the test here, before a request that may not exist is examined.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
    // The rows are all GET or DELETE calls, so neither a body nor a content type may appear,
    // whatever the query holds.
    EXPECT_EQ(r.body, "") << c.name;
    EXPECT_FALSE(HasHeader(r, "Content-Type")) << c.name;
  }
}

// The raw upload sends the caller's bytes as they are, with the caller's
// content type (an empty one as an empty header), and the required key.
TEST_F(ObjectStorageApi, UploadSendsTheCallersBytesAndContentType) {
  // The etag has quotes of its own, escaped in the JSON. They belong to the value and must still
  // be there after decoding.
  Answer(200, "application/json", R"({"key":"a/b.bin","etag":"\"e1\""})");
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end. The ten bytes also include 0xff, which is not valid UTF-8, and a line break, so treating
  // them as text would show.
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
  // Compares all ten bytes, the leading zero included, since both sides are strings that know
  // their length.
  EXPECT_EQ(sent.body, bytes);
  EXPECT_EQ(sent.Header("Content-Type"), "application/zip");

  PutS3ObjectParams empty_key;
  // This variant returns the answer without decoding it into typed fields. The body looks like
  // JSON but must neither be re-encoded nor earn a JSON content type.
  ASSERT_TRUE(client_.PutS3ObjectWithBody(ctx_, "p1", "b-1", &empty_key, "", base::http::BytesBody("{\"not\":\"json\"}")));
  sent = Last();
  EXPECT_EQ(sent.query, "key=");
  EXPECT_EQ(sent.Header("Content-Type"), "");
  EXPECT_EQ(sent.body, "{\"not\":\"json\"}");
  // The fake's HTTP server drops header lines without a value, so the empty
  // content type is checked on the request the client hands to its sender.
  auto built = NewPutS3ObjectRequestWithBody("http://h/", "p1", "b-1", &empty_key, "", base::http::BytesBody("x"));
  ASSERT_TRUE(built) << built.error().Text();
  // Has and Values tell an empty header from a missing one, which a lookup that gives "" in both
  // cases cannot do.
  EXPECT_TRUE(built->header.Has("Content-Type"));
  EXPECT_EQ(built->header.Values("Content-Type"), std::vector<std::string>{""});
  // The base address ends in a slash and the path starts with one, yet the two are joined with a
  // single slash.
  EXPECT_EQ(built->url, "http://h/v1/projects/p1/objectstorage/buckets/b-1/objects?key=");

  // Without a record even the required key is left out, and the client does not refuse the call.
  // An upload of no bytes still carries its content type, unlike the operations that have no body
  // at all.
  ASSERT_TRUE(client_.PutS3ObjectWithBody(ctx_, "p1", "b-1", nullptr, "text/plain", base::http::BytesBody("")));
  sent = Last();
  EXPECT_EQ(sent.query, "");
  EXPECT_EQ(sent.body, "");
  EXPECT_EQ(sent.Header("Content-Type"), "text/plain");
}

// Method, path, content type and exact body of each request with a JSON
// body: required keys always (empty too), optional keys only when set.
TEST_F(ObjectStorageApi, RequestsCarryTheirExactBodies) {
  // Setting the optional name to "" makes it present, so the body is {"displayName":""} where an
  // untouched request gives {}.
  S3AccessKeyCreateRequest empty_display_name;
  empty_display_name.DisplayName = "";
  // Nothing is assigned, but the name is required and is therefore written as an empty string.
  S3BucketCreateRequest only_empty_name;
  S3BucketCreateRequest bucket_all;
  bucket_all.Name = "logs";
  bucket_all.Region = "r1";
  // Given with b first, while the expected body has a first: the tags are written in key order,
  // not in the order of insertion.
  bucket_all.Tags = Map<std::string>{{"b", "2"}, {"a", "1"}};
  S3BucketUpdateRequest empty_tags;
  // A map that is present but has no entries, which is written as "tags":{}. Leaving Tags unset
  // writes no key at all, so the two updates stay distinct requests.
  empty_tags.Tags = Map<std::string>::Empty();
  S3PresignRequest only_key;
  only_key.Key = "a.txt";
  S3PresignRequest presign_all;
  // The empty key and the expiry of 0 below are values like others and must both be in the body,
  // not be dropped as defaults.
  presign_all.Key = "";
  presign_all.Method = S3PresignRequestMethod::kPUT;
  presign_all.ExpirySeconds = 0;
  S3BucketPolicy policy;
  policy.AllowPublic = false;
  // The policy is itself JSON but is held as text. It has to arrive as one JSON string with its
  // inner quotes escaped, not as a nested object.
  policy.Policy = R"({"Version":"2012-10-17","Statement":[]})";
  S3BucketSettings settings;
  settings.Acl = S3BucketSettingsAcl::kPublicRead;
  // The empty encryption is a named value of its enumeration and is sent as "encryption":"", which
  // differs from leaving the setting out.
  settings.Encryption = S3BucketSettingsEncryption::kEmpty;
  settings.Versioning = S3BucketSettingsVersioning::kSuspended;
  settings.Lifecycle = "";

  const std::string bucket = "/v1/projects/p1/objectstorage/buckets/b-1";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
    std::string path;
    // The exact text, so the order of the keys matters too. They are expected alphabetically, as
    // in expirySeconds, key, method, whatever order the fields were set in above.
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
    // Keeps the rows independent: what Last() returns below can only come from this row's call.
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    // Holds for the requests whose body is just {} as well; an empty record is still a JSON body.
    EXPECT_EQ(r.Header("Content-Type"), "application/json") << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// The bodyless operations send no body and no Content-Type.
TEST_F(ObjectStorageApi, BodylessOperationsSendNoContentType) {
  const std::string bucket = "/v1/projects/p1/objectstorage/buckets/b-1";
  // Has no column for query or body, as both must be empty in each row; the loop checks that
  // directly.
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
    // The request is looked at only after the call has succeeded, since a call that failed may
    // have sent none.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.body, "") << c.name;
    // Asks for the presence of the header, because comparing its value with "" could not tell a
    // missing header from an empty one.
    EXPECT_FALSE(HasHeader(r, "Content-Type")) << c.name;
  }
}

// An identifier with reserved characters stays one path segment.
TEST(ObjectStorageRequests, IdentifiersAreEscapedAsOneSegment) {
  // Sent raw, the slash would start a new path segment and the question mark a query. Escaped,
  // "AK/1?x" becomes AK%2F1%3Fx and "/secret" still follows it as a segment of its own.
  auto key = NewGetS3AccessKeySecretRequest("http://h/", "p1", "AK/1?x");
  ASSERT_TRUE(key) << key.error().Text();
  EXPECT_EQ(key->url, "http://h/v1/projects/p1/objectstorage/access-keys/AK%2F1%3Fx/secret");
  // In a path the space becomes %20, not the "+" used in queries, and "#" becomes %23 so that it
  // does not begin a fragment.
  auto bucket = NewGetS3BucketRequest("http://h/", "p1", "a b#c");
  ASSERT_TRUE(bucket) << bucket.error().Text();
  EXPECT_EQ(bucket->url, "http://h/v1/projects/p1/objectstorage/buckets/a%20b%23c");
}

}  // namespace
}  // namespace gen
