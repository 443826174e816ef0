// What is particular to the secrets operations (api/openapi/secrets.yaml) on
// the way out: the operations of the area, the query keys and their order,
// required versus optional body keys, the POST operations named "put" and
// those sent without a body, and identifiers escaped as one path segment.
// The requests reach the fake platform over loopback HTTP; what the client
// makes of the answers is in secrets_answers_test.cpp.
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

// --- The operations of the area ----------------------------------------------

constexpr areatest::Listed kSecretsOperations[] = {
    {"ListSecrets", "GET", "/v1/projects/{projectId}/secrets"},
    {"CreateSecret", "POST", "/v1/projects/{projectId}/secrets"},
    {"DeleteSecret", "DELETE", "/v1/projects/{projectId}/secrets/{secretId}"},
    {"GetSecret", "GET", "/v1/projects/{projectId}/secrets/{secretId}"},
    {"UpdateSecret", "PATCH", "/v1/projects/{projectId}/secrets/{secretId}"},
    {"RestoreSecret", "POST", "/v1/projects/{projectId}/secrets/{secretId}/restore"},
    {"RotateSecret", "POST", "/v1/projects/{projectId}/secrets/{secretId}/rotate"},
    {"DeleteSecretRotation", "DELETE", "/v1/projects/{projectId}/secrets/{secretId}/rotation"},
    {"GetSecretRotation", "GET", "/v1/projects/{projectId}/secrets/{secretId}/rotation"},
    {"PutSecretRotation", "POST", "/v1/projects/{projectId}/secrets/{secretId}/rotation"},
    {"UpdateSecretVersionStage", "POST", "/v1/projects/{projectId}/secrets/{secretId}/stage"},
    {"GetSecretValue", "GET", "/v1/projects/{projectId}/secrets/{secretId}/value"},
    {"PutSecretValue", "POST", "/v1/projects/{projectId}/secrets/{secretId}/value"},
    {"ListSecretVersions", "GET", "/v1/projects/{projectId}/secrets/{secretId}/versions"},
    {"DeleteSecretVersion", "DELETE", "/v1/projects/{projectId}/secrets/{secretId}/versions/{versionId}"},
    {"GetSecretVersion", "GET", "/v1/projects/{projectId}/secrets/{secretId}/versions/{versionId}"},
};

// Equal sizes together with every table name being found make the two sets the same, since the
// names in the table are all different. An operation added to the description alone shows up in
// the size, one renamed there shows up in the lookup.
TEST(SecretsOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("secrets");
  EXPECT_EQ(described.size(), std::size(kSecretsOperations));
  // The literal count catches an operation dropped from the description and the table together,
  // which the comparison above would let pass. Adding an operation means changing this number too.
  // Both size checks are EXPECT so that the loop still runs and names what is absent.
  EXPECT_EQ(described.size(), 16u);
  for (const auto& want : kSecretsOperations) {
    auto it = described.find(want.name);
    // ASSERT and not EXPECT, because the next two lines dereference the iterator. The test
    // therefore stops at the first name it can't find.
    ASSERT_NE(it, described.end()) << want.name << " is not in secrets.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// This check runs one way: each table entry must be in the platform's list with the same method
// and path. The list may hold more operations than these, so its size is not compared.
TEST(SecretsOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty list counts as unreadable and skips the test. Without this the first lookup below
  // would fail for a reason that has nothing to do with the operations.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kSecretsOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

using areatest::SecretsApi;

// Query keys: only the set ones (false and 0 included), in the declared
// order whatever order they were set in, escaped as query components.
TEST_F(SecretsApi, QueryKeysKeepTheirOrderAndEscaping) {
  // The fields are set in the reverse of the order expected on the wire. The token holds
  // characters with a meaning inside a query, so "t=1+2&x" must arrive as "t%3D1%2B2%26x"; a bare
  // & would start a new key and a bare + would read as a space.
  ListSecretsParams list_all;
  list_all.PageToken = "t=1+2&x";
  list_all.Limit = 0;
  list_all.IncludeDeleted = false;
  ListSecretsParams list_deleted;
  list_deleted.IncludeDeleted = true;
  ListSecretsParams list_none;
  DeleteSecretParams delete_both;
  // This is the case that tells declared order from alphabetical order: recovery_window_days is
  // expected before force. In the other cases with several keys the two orders agree, so sorting
  // the keys would go unnoticed there.
  delete_both.Force = true;
  delete_both.RecoveryWindowDays = 7;
  DeleteSecretParams delete_none;
  DeleteSecretParams delete_not_forced;
  delete_not_forced.Force = false;
  GetSecretValueParams value_both;
  // A space in a query value becomes a plus sign, giving "version_id=v+2". In a path segment it
  // becomes %20 instead, as the last test of the file expects.
  value_both.VersionId = "v 2";
  value_both.Stage = "AWSPENDING";
  GetSecretValueParams value_empty_stage;
  // A field set to the empty string is still set, so the key goes out with nothing after it, as
  // "stage=". Leaving the field unset sends no key at all.
  value_empty_stage.Stage = "";
  ListSecretVersionsParams versions;
  versions.PageToken = "n/x";
  versions.Limit = 10;

  const std::string secret = "/v1/projects/p1/secrets/sec-1";
  // The operations return different response types, so each call is wrapped in a lambda that
  // reduces its result to a bool and one table can hold them all. The lambdas capture by
  // reference, which is why the parameter records are locals declared before the table.
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::string path;
    const char* query;
  } cases[] = {
      {"list without a record", [&] { return bool(client_.ListSecretsWithResponse(ctx_, "p1", nullptr)); },
       "/v1/projects/p1/secrets", ""},
      {"list with nothing set", [&] { return bool(client_.ListSecretsWithResponse(ctx_, "p1", &list_none)); },
       "/v1/projects/p1/secrets", ""},
      {"list with deleted ones", [&] { return bool(client_.ListSecretsWithResponse(ctx_, "p1", &list_deleted)); },
       "/v1/projects/p1/secrets", "include_deleted=true"},
      {"list with every key", [&] { return bool(client_.ListSecretsWithResponse(ctx_, "p1", &list_all)); },
       "/v1/projects/p1/secrets", "include_deleted=false&limit=0&page_token=t%3D1%2B2%26x"},
      {"delete with both", [&] { return bool(client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", &delete_both)); },
       secret, "recovery_window_days=7&force=true"},
      {"delete with nothing set",
       [&] { return bool(client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", &delete_none)); }, secret, ""},
      {"delete without a record",
       [&] { return bool(client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", nullptr)); }, secret, ""},
      {"delete not forced",
       [&] { return bool(client_.DeleteSecretWithResponse(ctx_, "p1", "sec-1", &delete_not_forced)); }, secret,
       "force=false"},
      {"value by stage and version",
       [&] { return bool(client_.GetSecretValueWithResponse(ctx_, "p1", "sec-1", &value_both)); }, secret + "/value",
       "stage=AWSPENDING&version_id=v+2"},
      {"value by an empty stage",
       [&] { return bool(client_.GetSecretValueWithResponse(ctx_, "p1", "sec-1", &value_empty_stage)); },
       secret + "/value", "stage="},
      {"current value", [&] { return bool(client_.GetSecretValueWithResponse(ctx_, "p1", "sec-1", nullptr)); },
       secret + "/value", ""},
      {"versions page", [&] { return bool(client_.ListSecretVersionsWithResponse(ctx_, "p1", "sec-1", &versions)); },
       secret + "/versions", "limit=10&page_token=n%2Fx"},
  };
  for (const auto& c : cases) {
    // Clearing before each call keeps a request of an earlier case from being taken for this
    // one's.
    fake_.ClearRequests();
    // A failed call ends the whole test, because there might then be no request of this case to
    // compare. The cases after it do not run.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.path, c.path) << c.name;
    // The query is compared in its escaped form, as sent, so both the escaping and the order of
    // the keys are checked.
    EXPECT_EQ(r.query, c.query) << c.name;
    EXPECT_EQ(r.body, "") << c.name;
  }
}

// Method, path, content type and exact body of each request with a body or
// an irregular method: required keys always (empty, false and 0 too),
// optional keys only when set.
TEST_F(SecretsApi, RequestsCarryTheirExactBodies) {
  SecretCreateRequest only_name;
  only_name.Name = "db";
  // The name is never assigned, yet as a required key it is sent as an empty string. The tags are
  // set to an empty map, which is written as "tags":{}, unlike tags left unset, which are left out
  // as in the case before.
  SecretCreateRequest empty_name_and_tags;
  empty_name_and_tags.Tags = Map<std::string>::Empty();
  SecretCreateRequest every_key;
  every_key.Name = "db";
  // The empty description and the window of 0 are optional but set, so both must appear in the
  // body.
  every_key.Description = "";
  every_key.RecoveryWindowDays = 0;
  every_key.Region = "r1";
  every_key.Tags = Map<std::string>{{"team", "a"}};
  SecretUpdateRequest window;
  window.RecoveryWindowDays = 30;
  // Enabled is optional and written here because it was set to false. The three required keys are
  // untouched and go out as empty strings, the rotation type included, although it is an
  // enumeration.
  SecretRotationPutRequest rotation_off;
  rotation_off.Enabled = false;
  SecretRotationPutRequest rotation;
  rotation.RotationTarget = "db-1";
  // Enumeration values travel as their wire strings, here "db_master". Enabled is left unset in
  // this record, so its key must not appear in the body.
  rotation.RotationType = SecretRotationPutRequestRotationType::kDbMaster;
  rotation.ScheduleCron = "0 0 * * 0";
  rotation.RotationWindowHours = 2;
  SecretValuePutRequest empty_value;
  SecretValuePutRequest staged_value;
  // The value is itself JSON text but is sent as a string, so its inner quotes are escaped in the
  // body and it does not turn into a nested object.
  staged_value.SecretString = "{\"user\":\"u\"}";
  staged_value.ValueKind = SecretValuePutRequestValueKind::kKeyValueJson;
  staged_value.VersionStage = SecretValuePutRequestVersionStage::kPENDING;
  SecretStageUpdateRequest move;
  move.Label = "CURRENT";
  move.MoveToVersionId = "v-2";
  move.RemoveFromVersionId = "v-1";
  SecretStageUpdateRequest only_label;

  const std::string secret = "/v1/projects/p1/secrets/sec-1";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
    std::string path;
    const char* content_type;  // "" for none
    // Compared as text and not as parsed JSON, so the order of the keys and the absence of spaces
    // count. The keys are expected in alphabetical order, whatever order the fields were set in.
    const char* body;
  } cases[] = {
      {"create with a name", [&] { return bool(client_.CreateSecretWithResponse(ctx_, "p1", only_name)); }, "POST",
       "/v1/projects/p1/secrets", "application/json", R"({"name":"db"})"},
      {"create with an empty name and empty tags",
       [&] { return bool(client_.CreateSecretWithResponse(ctx_, "p1", empty_name_and_tags)); }, "POST",
       "/v1/projects/p1/secrets", "application/json", R"({"name":"","tags":{}})"},
      {"create with every key", [&] { return bool(client_.CreateSecretWithResponse(ctx_, "p1", every_key)); }, "POST",
       "/v1/projects/p1/secrets", "application/json",
       R"({"description":"","name":"db","recoveryWindowDays":0,"region":"r1","tags":{"team":"a"}})"},
      {"update with nothing set", [&] { return bool(client_.UpdateSecretWithResponse(ctx_, "p1", "sec-1", {})); },
       "PATCH", secret, "application/json", "{}"},
      {"update of the window", [&] { return bool(client_.UpdateSecretWithResponse(ctx_, "p1", "sec-1", window)); },
       "PATCH", secret, "application/json", R"({"recoveryWindowDays":30})"},
      {"restore without a body", [&] { return bool(client_.RestoreSecretWithResponse(ctx_, "p1", "sec-1")); }, "POST",
       secret + "/restore", "", ""},
      {"rotate without a body", [&] { return bool(client_.RotateSecretWithResponse(ctx_, "p1", "sec-1")); }, "POST",
       secret + "/rotate", "", ""},
      {"rotation put is a POST, disabled",
       [&] { return bool(client_.PutSecretRotationWithResponse(ctx_, "p1", "sec-1", rotation_off)); }, "POST",
       secret + "/rotation", "application/json",
       R"({"enabled":false,"rotationTarget":"","rotationType":"","scheduleCron":""})"},
      {"rotation put with a schedule",
       [&] { return bool(client_.PutSecretRotationWithResponse(ctx_, "p1", "sec-1", rotation)); }, "POST",
       secret + "/rotation", "application/json",
       R"({"rotationTarget":"db-1","rotationType":"db_master","rotationWindowHours":2,"scheduleCron":"0 0 * * 0"})"},
      {"rotation delete", [&] { return bool(client_.DeleteSecretRotationWithResponse(ctx_, "p1", "sec-1")); },
       "DELETE", secret + "/rotation", "", ""},
      {"value put is a POST of an empty value",
       [&] { return bool(client_.PutSecretValueWithResponse(ctx_, "p1", "sec-1", empty_value)); }, "POST",
       secret + "/value", "application/json", R"({"secretString":""})"},
      {"value put with kind and stage",
       [&] { return bool(client_.PutSecretValueWithResponse(ctx_, "p1", "sec-1", staged_value)); }, "POST",
       secret + "/value", "application/json",
       R"({"secretString":"{\"user\":\"u\"}","valueKind":"key_value_json","versionStage":"PENDING"})"},
      {"stage move", [&] { return bool(client_.UpdateSecretVersionStageWithResponse(ctx_, "p1", "sec-1", move)); },
       "POST", secret + "/stage", "application/json",
       R"({"label":"CURRENT","moveToVersionId":"v-2","removeFromVersionId":"v-1"})"},
      {"stage with an empty label",
       [&] { return bool(client_.UpdateSecretVersionStageWithResponse(ctx_, "p1", "sec-1", only_label)); }, "POST",
       secret + "/stage", "application/json", R"({"label":""})"},
      {"version delete", [&] { return bool(client_.DeleteSecretVersionWithResponse(ctx_, "p1", "sec-1", "v-1")); },
       "DELETE", secret + "/versions/v-1", "", ""},
      {"value put as a stream",
       [&] {
         // This variant takes the content type and the bytes from the caller. Both must arrive
         // unchanged, including the charset parameter that the typed calls do not send.
         return bool(client_.PutSecretValueWithBodyWithResponse(ctx_, "p1", "sec-1", "application/json; charset=utf-8",
                                                                base::http::BytesBody(R"({"secretString":"x"})")));
       },
       "POST", secret + "/value", "application/json; charset=utf-8", R"({"secretString":"x"})"},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    // An absent header and one sent with an empty value could both read as "", so the cases
    // without a body also check that the header is not there.
    if (std::string_view(c.content_type).empty()) {
      EXPECT_FALSE(HasHeader(r, "Content-Type")) << c.name;
    }
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// An identifier with reserved characters stays one path segment.
TEST(SecretsRequests, IdentifiersAreEscapedAsOneSegment) {
  // The request is built but not sent, so no fake platform is needed. The slash ending the base
  // address must not be doubled, and its /api prefix must be kept. The slash in "a/b" becomes %2F,
  // and ".." becomes %2E%2E because a bare ".." segment means one level up.
  auto req = NewGetSecretVersionRequest("http://h/api/", "p 1", "a/b", "..");
  // The lines below read through req, so a failure to build it has to stop the test here.
  ASSERT_TRUE(req) << req.error().Text();
  EXPECT_EQ(req->url, "http://h/api/v1/projects/p%201/secrets/a%2Fb/versions/%2E%2E");
  EXPECT_FALSE(req->body);
}

}  // namespace
}  // namespace gen
