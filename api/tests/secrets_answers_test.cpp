// What the secrets operations (api/openapi/secrets.yaml) make of their
// answers: which typed field each declared status fills, what the records
// decode to, the seven enumerations, and that no error text the client makes
// quotes a secret value. Answers come from the fake platform over loopback
// HTTP; the requests are in secrets_test.cpp.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/secrets.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/secrets_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::SecretsApi;

// Body for the answers that carry a secret. The two times use different zone forms, "Z" and
// "+02:00", and both must decode; the second is 08:00 in UTC, two hours before the first. The rows
// below read back its arn and the window of 7 days.
constexpr const char* kSecret =
    R"({"arn":"vrn:secret:p1:db","createdAt":"2024-05-01T10:00:00Z","id":"sec-1","name":"db","projectId":"p1",)"
    R"("recoveryWindowDays":7,"region":"r1","updatedAt":"2024-05-01T10:00:00+02:00"})";
// Body for the answers that carry a secret's version without its value. The rows below read back
// its 12 bytes, its id and its second stage, so changing it means changing their expected texts.
constexpr const char* kVersion =
    R"({"createdAt":"2024-05-01T10:00:00Z","id":"v-2","secretId":"sec-1","valueBytes":12,"valueKind":"string",)"
    R"("versionStages":["CURRENT","PREVIOUS"]})";
// Body for the rotation answers, used both by the rotate operation and by the one that puts a
// schedule.
constexpr const char* kSchedule =
    R"({"createdAt":"2024-05-01T10:00:00Z","enabled":true,"id":"rot-1","nextRotationAt":"2024-06-01T00:00:00Z",)"
    R"("rotationTarget":"db-1","rotationType":"db_master","rotationWindowHours":4,"scheduleCron":"0 0 1 * *",)"
    R"("secretId":"sec-1","updatedAt":"2024-05-01T10:00:00Z"})";
using areatest::kProblem;

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(SecretsApi, EachDeclaredStatusFillsItsOwnField) {
// Gives the field's own name after a space if the field is filled, and nothing otherwise. The
// argument r is evaluated once per use, so a call may be passed directly and sends one request; to
// look at several fields a row has to store the result first, or it would send a request for each.
#define FILLED(r, f) ((r)->f ? std::string(" " #f) : std::string())
  struct Case {
    const char* name;
    int status;
    const char* content_type;
    // A string and not a pointer, because the list rows put their bodies together from the records
    // above.
    std::string body;
    // Kept as a function so that the request goes out only when the loop calls it, after the row's
    // answer has been set. Calling the client while the table is built would meet no such answer.
    std::function<std::string()> filled;  // the fields filled, each after a space
    // The field names in the order the row asks for them, then in some rows a value decoded from
    // the field. Asking for neighbouring fields too shows that they stayed empty.
    const char* want;
  } cases[] = {
      {"create 201", 201, "application/json", kSecret,
       [&] {
         auto r = client_.CreateSecretWithResponse(ctx_, "p1", {});
         // With the 201 answer this adds up to " JSON201", nothing for the 409 field, and "
         // vrn:secret:p1:db".
         return FILLED(r, JSON201) + FILLED(r, ApplicationproblemJSON409) + (r->JSON201 ? " " + r->JSON201->Arn : "");
       },
       " JSON201 vrn:secret:p1:db"},
      {"create answered 200", 200, "application/json", kSecret,
       [&] { return FILLED(client_.CreateSecretWithResponse(ctx_, "p1", {}), JSON201); }, ""},
      {"create 429", 429, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateSecretWithResponse(ctx_, "p1", {});
         return FILLED(r, JSON201) + FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON429);
       },
       " ApplicationproblemJSON429"},
      {"delete 202", 202, "application/json", kSecret,
       [&] {
         auto r = client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", nullptr);
         // The number is read back as text: recoveryWindowDays of 7 gives " 7" after the field's
         // name.
         return FILLED(r, JSON202) + (r->JSON202 ? " " + std::to_string(r->JSON202->RecoveryWindowDays) : "");
       },
       " JSON202 7"},
      {"delete 202 without JSON", 202, "text/plain", kSecret,
       [&] {
         auto r = client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", nullptr);
         // The call still succeeds when the content type is not JSON. The status is there to read,
         // and only the typed field stays empty, although the text of the body would decode.
         EXPECT_EQ(r->StatusCode(), 202);
         return FILLED(r, JSON202);
       },
       ""},
      {"delete 204 undeclared", 204, "application/json", "",
       [&] { return FILLED(client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", nullptr), JSON202); }, ""},
      {"delete 400", 400, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", nullptr);
         return FILLED(r, JSON202) + FILLED(r, ApplicationproblemJSON400) + FILLED(r, ApplicationproblemJSON404);
       },
       " ApplicationproblemJSON400"},
      {"get 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetSecretWithResponse(ctx_, "p1", "sec-1");
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       " ApplicationproblemJSON404"},
      {"get 401 undeclared", 401, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetSecretWithResponse(ctx_, "p1", "sec-1");
         // An undeclared 401 must not land in the field of a neighbouring status, though the body
         // is the same kind of problem record.
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"restore 200", 200, "application/json", kSecret,
       [&] {
         auto r = client_.RestoreSecretWithResponse(ctx_, "p1", "sec-1");
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON409);
       },
       " JSON200"},
      {"restore 409", 409, "application/problem+json", kProblem,
       [&] { return FILLED(client_.RestoreSecretWithResponse(ctx_, "p1", "sec-1"), ApplicationproblemJSON409); },
       " ApplicationproblemJSON409"},
      {"rotate 202", 202, "application/json", kSchedule,
       [&] {
         auto r = client_.RotateSecretWithResponse(ctx_, "p1", "sec-1");
         // RotationType is read through its raw text, which holds what was sent.
         return FILLED(r, JSON202) + (r->JSON202 ? " " + r->JSON202->RotationType.value : "");
       },
       " JSON202 db_master"},
      {"rotate answered 200", 200, "application/json", kSchedule,
       [&] { return FILLED(client_.RotateSecretWithResponse(ctx_, "p1", "sec-1"), JSON202); }, ""},
      {"rotation delete 204", 204, "", "",
       [&] {
         auto r = client_.DeleteSecretRotationWithResponse(ctx_, "p1", "sec-1");
         // With no field to fill for a 204, the expected text is empty, and an undeclared status
         // would give the same. The status check is what tells the two apart.
         EXPECT_EQ(r->StatusCode(), 204);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"rotation put 200", 200, "application/json", kSchedule,
       [&] {
         auto r = client_.PutSecretRotationWithResponse(ctx_, "p1", "sec-1", {});
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON429);
       },
       " JSON200"},
      {"rotation put 201 undeclared", 201, "application/json", kSchedule,
       [&] { return FILLED(client_.PutSecretRotationWithResponse(ctx_, "p1", "sec-1", {}), JSON200); }, ""},
      {"stage 200 is a version", 200, "application/json", kVersion,
       [&] {
         auto r = client_.UpdateSecretVersionStageWithResponse(ctx_, "p1", "sec-1", {});
         // Index 1 picks the second stage, which shows that the whole list was decoded and its
         // order kept.
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->VersionStages.at(1) : "");
       },
       " JSON200 PREVIOUS"},
      {"stage 409", 409, "application/problem+json", kProblem,
       [&] {
         return FILLED(client_.UpdateSecretVersionStageWithResponse(ctx_, "p1", "sec-1", {}), ApplicationproblemJSON409);
       },
       " ApplicationproblemJSON409"},
      {"value 200", 200, "application/json",
       R"({"arn":"a","createdAt":"2024-05-01T10:00:00Z","name":"db","secretString":"pw","valueKind":"string",)"
       R"("versionId":"v-2","versionStages":["CURRENT"]})",
       [&] {
         auto r = client_.GetSecretValueWithResponse(ctx_, "p1", "sec-1", nullptr);
         // Reads the value and the version id from one answer, giving " JSON200 pw v-2".
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->SecretString + " " + r->JSON200->VersionId : "");
       },
       " JSON200 pw v-2"},
      {"value 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetSecretValueWithResponse(ctx_, "p1", "sec-1", nullptr);
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON503);
       },
       " ApplicationproblemJSON503"},
      {"value put 201 is a version", 201, "application/json", kVersion,
       [&] {
         auto r = client_.PutSecretValueWithResponse(ctx_, "p1", "sec-1", {});
         return FILLED(r, JSON201) + (r->JSON201 ? " " + std::to_string(r->JSON201->ValueBytes) : "");
       },
       " JSON201 12"},
      {"value put answered 200", 200, "application/json", kVersion,
       [&] { return FILLED(client_.PutSecretValueWithResponse(ctx_, "p1", "sec-1", {}), JSON201); }, ""},
      {"value put 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PutSecretValueWithResponse(ctx_, "p1", "sec-1", {});
         return FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON503);
       },
       " ApplicationproblemJSON503"},
      {"versions 200", 200, "application/json", std::string(R"({"items":[)") + kVersion + R"(],"nextPageToken":"n"})",
       [&] {
         auto r = client_.ListSecretVersionsWithResponse(ctx_, "p1", "sec-1", nullptr);
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->Items.at(0).Id : "");
       },
       " JSON200 v-2"},
      {"list 200", 200, "application/json", std::string(R"({"items":[)") + kSecret + "]}",
       [&] {
         auto r = client_.ListSecretsWithResponse(ctx_, "p1", nullptr);
         // The body has no nextPageToken, so the token must be absent; " last" is added only then.
         return FILLED(r, JSON200) + (r->JSON200 && !r->JSON200->NextPageToken ? " last" : "");
       },
       " JSON200 last"},
      {"version delete 204", 204, "", "",
       [&] {
         auto r = client_.DeleteSecretVersionWithResponse(ctx_, "p1", "sec-1", "v-1");
         EXPECT_EQ(r->StatusCode(), 204);
         return FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON409);
       },
       ""},
      {"version delete 409", 409, "application/problem+json", R"({"code":"VERSION_HAS_STAGES","status":409})",
       [&] {
         auto r = client_.DeleteSecretVersionWithResponse(ctx_, "p1", "sec-1", "v-1");
         // The problem record is decoded as well, so a caller can read the code that says why the
         // delete was refused.
         return FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON409) +
                (r->ApplicationproblemJSON409 ? " " + r->ApplicationproblemJSON409->Code : "");
       },
       " ApplicationproblemJSON409 VERSION_HAS_STAGES"},
      {"version 200", 200, "application/json", kVersion,
       [&] { return FILLED(client_.GetSecretVersionWithResponse(ctx_, "p1", "sec-1", "v-2"), JSON200); }, " JSON200"},
  };
#undef FILLED
  for (const auto& c : cases) {
    // The answer must be set before filled runs, since filled is what sends the request.
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.name;
  }
}

// A declared answer that does not decode fails the call, and the error text
// quotes no part of the answer: a secret value never reaches it.
TEST_F(SecretsApi, AnAnswerThatDoesNotDecodeFailsWithoutQuotingIt) {
  // In each body the marker value has been sent before or at the point where decoding fails, so a
  // message that quotes the text around the error would contain it. The last row is an ordinary
  // literal, not a raw one, so that \n is a real line break, which JSON does not allow inside a
  // string.
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"truncated after the value", R"({"secretString":"hunter2-Secret","versionId":)"},
      {"bad character after the value", R"({"secretString":"hunter2-Secret"} x)"},
      {"value of the wrong type", R"({"secretString":["hunter2-Secret"]})"},
      {"stages of the wrong type", R"({"secretString":"hunter2-Secret","versionStages":"hunter2-Secret"})"},
      {"value never closed", R"({"secretString":"hunter2-Secret)"},
      {"control character in the value", "{\"secretString\":\"hunter2-Secret\n\"}"},
  };
  for (const auto& c : cases) {
    Answer(200, "application/json", c.body);
    auto r = client_.GetSecretValueWithResponse(ctx_, "p1", "sec-1", nullptr);
    // A failed call is the expected result here, and error() is read only once that is certain.
    ASSERT_FALSE(r) << c.name;
    // The search is for the beginning of the value only, so a message that cuts the quoted text
    // short is caught too.
    EXPECT_EQ(r.error().Text().find("hunter2"), std::string::npos) << c.name << ": " << r.error().Text();
  }
  Answer(200, "application/json", R"({"createdAt":"yesterday"})");
  // A time that cannot be parsed fails the whole call; it does not decode to a zero time.
  EXPECT_FALSE(client_.GetSecretWithResponse(ctx_, "p1", "sec-1"));
}

// --- Records and enumerations --------------------------------------------------

TEST(SecretsModels, RequiredKeysDecodeToZeroAndOptionalOnesStayAbsent) {
  // Only two keys are sent. Missing required keys give 0 and empty text without an error, so a
  // caller cannot tell them from values that were sent. Missing optional keys stay absent, and the
  // empty "tags" object is present but holds nothing.
  auto s = DecodeJSONBody<Secret>(R"({"id":"sec-1","tags":{}})");
  ASSERT_TRUE(s) << s.error().Text();
  EXPECT_EQ(s->RecoveryWindowDays, 0);
  EXPECT_EQ(s->Arn, "");
  EXPECT_FALSE(s->DeletionScheduledAt);
  EXPECT_FALSE(s->Description);
  ASSERT_TRUE(s->Tags);
  EXPECT_TRUE(s->Tags->empty());

  // "binary" is not one of the value kinds: the decode keeps the text and leaves it to Valid to
  // refuse it.
  auto v = DecodeJSONBody<SecretVersion>(R"({"valueKind":"binary","versionStages":["PREVIOUS"],"unreadable":false})");
  ASSERT_TRUE(v) << v.error().Text();
  EXPECT_EQ(v->ValueKind.value, "binary");
  EXPECT_FALSE(v->ValueKind.Valid());
  EXPECT_EQ(v->VersionStages, (List<std::string>{"PREVIOUS"}));
  // Presence is checked first and the value after it, because a false that was sent and a key that
  // was left out mean different things for an optional field.
  ASSERT_TRUE(v->Unreadable);
  EXPECT_FALSE(*v->Unreadable);
  EXPECT_FALSE(v->UnreadableAt);

  auto rot = DecodeJSONBody<SecretRotationSchedule>(R"({"lastRotationResult":"in_progress"})");
  ASSERT_TRUE(rot) << rot.error().Text();
  EXPECT_FALSE(rot->Enabled);
  // Compares the raw text with the generated constant, which ties the constant to the spelling
  // "in_progress".
  EXPECT_EQ(rot->LastRotationResult->value, SecretRotationScheduleLastRotationResult::kInProgress);
  EXPECT_FALSE(rot->LastRotationError);

  // Even an empty object is a page: it has no items and no token for another.
  auto page = DecodeJSONBody<SecretList>("{}");
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->Items.empty());
  EXPECT_FALSE(page->NextPageToken);

  // Types are strict where enumeration values are not: a number is not taken for a tag's text, nor
  // the text "12" for a number of bytes.
  EXPECT_FALSE(DecodeJSONBody<Secret>(R"({"tags":{"a":1}})"));
  EXPECT_FALSE(DecodeJSONBody<SecretVersion>(R"({"valueBytes":"12"})"));
}

// Tries each enumeration with all the values expected of it and with near misses: other letter
// case, other separators, and "string " with a trailing space, which shows that nothing is
// trimmed. "PREVIOUS" appears among the stages of a version, yet it is refused as the stage to put
// a value under.
TEST(SecretsModels, EnumerationsAcceptExactlyTheirValues) {
  struct Case {
    const char* name;
    // Hides the different enumeration types behind one signature, so that a single loop can run
    // all the rows.
    std::function<bool(std::string)> valid;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
  } cases[] = {
      {"SecretValueValueKind", [](std::string v) { return SecretValueValueKind(v).Valid(); },
       {"string", "key_value_json"}, {"", "String", "binary"}},
      {"SecretVersionValueKind", [](std::string v) { return SecretVersionValueKind(v).Valid(); },
       {"string", "key_value_json"}, {"", "keyValueJson"}},
      {"SecretValuePutRequestValueKind", [](std::string v) { return SecretValuePutRequestValueKind(v).Valid(); },
       {"string", "key_value_json"}, {"", "string "}},
      {"SecretValuePutRequestVersionStage",
       [](std::string v) { return SecretValuePutRequestVersionStage(v).Valid(); }, {"CURRENT", "PENDING"},
       {"", "current", "PREVIOUS"}},
      {"SecretRotationScheduleRotationType",
       [](std::string v) { return SecretRotationScheduleRotationType(v).Valid(); },
       {"db_master", "s3_access_key", "iam_access_key"}, {"", "db-master"}},
      {"SecretRotationPutRequestRotationType",
       [](std::string v) { return SecretRotationPutRequestRotationType(v).Valid(); },
       {"db_master", "s3_access_key", "iam_access_key"}, {"", "DB_MASTER"}},
      {"SecretRotationScheduleLastRotationResult",
       [](std::string v) { return SecretRotationScheduleLastRotationResult(v).Valid(); },
       {"failure", "success", "in_progress"}, {"", "inProgress"}},
  };
  for (const auto& c : cases) {
    for (const auto& v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    for (const auto& v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " \"" << v << "\"";
  }
  // Valid says nothing about which constant carries which text: two constants with their texts
  // swapped would pass the loop above. These lines pin one constant in each of five enumerations
  // to its spelling.
  EXPECT_EQ(std::string(SecretValueValueKind::kKeyValueJson), "key_value_json");
  EXPECT_EQ(std::string(SecretValuePutRequestVersionStage::kCURRENT), "CURRENT");
  EXPECT_EQ(std::string(SecretRotationScheduleRotationType::kS3AccessKey), "s3_access_key");
  EXPECT_EQ(std::string(SecretRotationPutRequestRotationType::kIamAccessKey), "iam_access_key");
  EXPECT_EQ(std::string(SecretRotationScheduleLastRotationResult::kFailure), "failure");
}

}  // namespace
}  // namespace gen
