// What the object storage operations (api/openapi/objectstorage.yaml) make
// of their answers: which typed field each declared status fills, what the
// records decode to, the enumerations that admit the empty string, and that
// no error text the client makes quotes an access key's secret. Answers come
// from the fake platform over loopback HTTP; the requests are in
// objectstorage_test.cpp.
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

// --- Over the wire -------------------------------------------------------------

using areatest::ObjectStorageApi;

// The status "creating" is not arbitrary: the "bucket create 202" case below appends the decoded
// status and expects " JSON202 creating".
constexpr const char* kBucket =
    R"({"bucketId":"b-1","name":"logs","projectId":"p1","status":"creating","createdAt":"2024-05-01T10:00:00Z"})";
using areatest::kProblem;

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(ObjectStorageApi, EachDeclaredStatusFillsItsOwnField) {
// Yields the field's own name with a leading space when the field is filled, and an empty string
// otherwise, so several results can be added up and compared as one text. The macro uses r once,
// so a case may pass the client call itself and still send a single request.
#define FILLED(r, f) ((r)->f ? std::string(" " #f) : std::string())
  // Shared by the 201 and the 200 case, so those two differ in nothing but the status; that pins
  // the empty result of the second on the status and not on the body.
  const std::string created_key =
      R"({"accessKeyId":"AK1","projectId":"p1","secretAccessKey":"sk-123","createdAt":"2024-05-01T10:00:00Z"})";
  // The lambdas only describe the calls. They run in the loop at the end, once the fake has been
  // given the answer of the same row.
  struct Case {
    const char* name;
    int status;
    const char* content_type;
    // Owned as a string because the created key's body is a std::string variable, while the other
    // rows use literals.
    std::string body;
    std::function<std::string()> filled;  // the fields filled, each after a space
    // Compared as a whole with the text from filled, so a field that is filled unexpectedly shows
    // up as extra text. An empty string means that none of the fields the lambda asks about was
    // filled; fields it does not ask about go unchecked.
    const char* want;
  } cases[] = {
      {"key created 201", 201, "application/json", created_key,
       [&] {
         auto r = client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {});
         // The secret is added only when JSON201 is there, which keeps an unfilled field a plain
         // mismatch instead of a read through an empty value. For the body above the result is "
         // JSON201 sk-123", proving that the record was decoded too.
         return FILLED(r, JSON201) + (r->JSON201 ? " " + r->JSON201->SecretAccessKey : "");
       },
       " JSON201 sk-123"},
      {"key created answered 200", 200, "application/json", created_key,
       [&] { return FILLED(client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {}), JSON201); }, ""},
      {"key create 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {});
         // Asks about the success field and a neighbouring error as well: had the 503 also filled
         // the 409 field, the text would be longer than the one wanted.
         return FILLED(r, JSON201) + FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON503);
       },
       " ApplicationproblemJSON503"},
      {"key secret 200", 200, "application/json", R"({"accessKeyId":"AK1","secretAccessKey":"sk-123"})",
       [&] {
         auto r = client_.GetS3AccessKeySecretWithResponse(ctx_, "p1", "AK1");
         // Unlike the create call, this one has its success field at 200, and a body with only two
         // keys is enough to decode.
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
         // The wanted text is empty here, so the status is checked separately to show that the 204
         // itself reached the caller.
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
         // The body has no isTruncated key. The word "untold" is added when the optional is unset,
         // which tells an absent key from one that was sent as false.
         return FILLED(r, JSON200) + (r->JSON200 && !r->JSON200->IsTruncated ? " untold" : "");
       },
       " JSON200 untold"},
      {"bucket create 202", 202, "application/json", kBucket,
       [&] {
         auto r = client_.CreateS3BucketWithResponse(ctx_, "p1", {});
         // Status is an enumeration that keeps its wire text in value, so the text can be appended
         // directly.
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
         // The call still succeeds with a 503 it has no case for; the test expects neither the
         // record nor either error field to take the problem body.
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"bucket delete 202", 202, "application/json", kBucket,
       [&] {
         auto r = client_.DeleteS3BucketWithResponse(ctx_, "p1", "b-1", nullptr);
         // The answer carries a bucket record, but the caller is expected to go by the status
         // code, so only that and the two error fields are looked at.
         EXPECT_EQ(r->StatusCode(), 202);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"bucket update 200", 200, "application/json", kBucket,
       [&] { return FILLED(client_.UpdateS3BucketWithResponse(ctx_, "p1", "b-1", {}), JSON200); }, " JSON200"},
      {"object delete 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteS3ObjectWithResponse(ctx_, "p1", "b-1", nullptr);
         // The three errors are asked about in ascending order, and that order would show in the
         // text if more than one were filled.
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
         // No parameter record, no content type and no bytes: the request does not matter here, as
         // the fake answers 409 whatever is uploaded.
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
         // The method comes back as an enumeration, and its value "GET" completes the wanted "
         // JSON200 GET".
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->Method.value : "");
       },
       " JSON200 GET"},
      {"policy 409 undeclared", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PutS3BucketPolicyWithResponse(ctx_, "p1", "b-1", {});
         // A 409 must not slip into one of the other problem fields, so the success field and
         // three declared errors are all asked about and all must stay empty.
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
         // The brackets make an empty value visible. A versioning key sent as "" gives " JSON200
         // []", whereas an absent key would give " JSON200" alone.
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
         // Without a decoded record there is nothing to read below, so the lambda leaves early and
         // reports whether the 403 field was filled instead.
         if (!r->JSON200) return FILLED(r, ApplicationproblemJSON403);
         const auto& h = *r->JSON200;
         // Built from three parts: the count 3 under "available", the outcome "ok" and, if a stuck
         // time is present, " stuck". The body gives an age of 0 but no such time, so the result
         // is " JSON200 3 ok". The value_or calls turn an absent reconciler or outcome into an
         // empty text.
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
    // Has to come before c.filled(), because the request is sent from inside that lambda.
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.name;
  }
}

// A declared answer that does not decode fails the call; the error text
// quotes no part of the answer, so an access key's secret never reaches it.
TEST_F(ObjectStorageApi, AnAnswerThatDoesNotDecodeFailsWithoutQuotingIt) {
  // Each body holds the secret and then fails in its own way: the input ends after a key, a brace
  // is left over, an object stands where a string belongs, or the string has no closing quote.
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
    // The status must be the one the call decodes. With a 200 the create call would leave the body
    // alone and succeed, as the "key created answered 200" case shows, and nothing would be
    // tested.
    Answer(201, "application/json", c.body);
    auto r = client_.CreateS3AccessKeyWithResponse(ctx_, "p1", {});
    // An assertion that stops the test, since the error text read next exists only when the call
    // has failed.
    ASSERT_FALSE(r) << c.name;
    // Searches for the start of the secret rather than all of it, so a message that quotes a
    // shortened piece of the answer is caught as well.
    EXPECT_EQ(r.error().Text().find("wJalr"), std::string::npos) << c.name << ": " << r.error().Text();
    // The same body again for the second call that returns a secret, this time with 200, the
    // status that call decodes.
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
  // Unset, not false: the key is missing from the input. The bucket list below shows the other
  // case.
  EXPECT_FALSE(keys->IsTruncated);
  ASSERT_TRUE(keys->Items);
  EXPECT_EQ(keys->Items->at(0).AccessKeyId, "AK1");
  // A plain string has no unset state, so a missing projectId decodes without an error and reads
  // as empty.
  EXPECT_EQ(keys->Items->at(0).ProjectId, "");
  auto buckets = DecodeJSONBody<S3BucketList>(R"({"isTruncated":false})");
  ASSERT_TRUE(buckets);
  // Two checks for one key: the first asks whether it was sent, the second what it says. An
  // explicit false passes the first and is false in the second.
  ASSERT_TRUE(buckets->IsTruncated);
  EXPECT_FALSE(*buckets->IsTruncated);
  EXPECT_FALSE(buckets->Items);

  // An empty object is a valid listing. The two lists come out empty and can be walked without
  // checking for their presence first.
  auto objects = DecodeJSONBody<S3ObjectList>("{}");
  ASSERT_TRUE(objects);
  EXPECT_TRUE(objects->CommonPrefixes.empty());
  EXPECT_TRUE(objects->Objects.empty());
  EXPECT_FALSE(objects->IsTruncated);
  EXPECT_FALSE(objects->NextContinuationToken);

  // The time has an offset of -05:00 instead of Z, which RFC 3339 also allows, so decoding must
  // accept it.
  auto page = DecodeJSONBody<S3ObjectList>(
      R"({"isTruncated":true,"nextContinuationToken":"n","commonPrefixes":["a/"],)"
      R"("objects":[{"key":"k","lastModified":"2024-05-01T10:00:00-05:00","size":5}]})");
  ASSERT_TRUE(page) << page.error().Text();
  EXPECT_TRUE(page->IsTruncated);
  EXPECT_EQ(page->Objects.at(0).Size, 5);
  EXPECT_FALSE(page->Objects.at(0).Etag);

  // A status outside the known set does not fail the decoding. Its text is kept as sent, and only
  // Valid() tells the caller that it is unknown.
  auto bucket = DecodeJSONBody<S3Bucket>(R"({"status":"frozen"})");
  ASSERT_TRUE(bucket);
  EXPECT_EQ(bucket->Status.value, "frozen");
  EXPECT_FALSE(bucket->Status.Valid());
  EXPECT_FALSE(bucket->Tags);
  EXPECT_FALSE(bucket->StatusMessage);

  // Each row decodes a different record type; wrapping the call in a function that returns bool
  // lets one table hold them all.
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
  // One wrong value is enough to refuse the whole record, even deep inside it, such as the count
  // 1.5 within buckets.
  for (const auto& b : bad) EXPECT_FALSE(b.decodes()) << b.name;
}

// Matching is exact in case and punctuation: "Available" and "delete-blocked" are refused although
// "available" and "delete_blocked" are accepted. The empty string is valid for encryption and
// versioning only, and refused by the other four.
TEST(ObjectStorageModels, EnumerationsAcceptExactlyTheirValues) {
  struct Case {
    const char* name;
    // Builds the enumeration from any text and then asks it, since construction itself does not
    // reject unknown values.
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
    // The value is printed in quotes so that a failure on the empty string can be read in the
    // message.
    for (const auto& v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " \"" << v << "\"";
    for (const auto& v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " \"" << v << "\"";
  }
  // Ties the named constants to their wire text, which cannot always be told from the name:
  // kDeleteBlocked has an underscore, kAuthenticatedRead a hyphen and kAwsKms a colon.
  EXPECT_EQ(std::string(S3BucketStatus::kDeleteBlocked), "delete_blocked");
  EXPECT_EQ(std::string(S3BucketSettingsAcl::kAuthenticatedRead), "authenticated-read");
  EXPECT_EQ(std::string(S3BucketSettingsEncryption::kAwsKms), "aws:kms");
  EXPECT_EQ(std::string(S3BucketSettingsEncryption::kAES256), "AES256");
  EXPECT_EQ(std::string(S3BucketSettingsVersioning::kEmpty), "");
}

}  // namespace
}  // namespace gen
