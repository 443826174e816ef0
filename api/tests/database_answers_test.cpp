// What the managed database operations (api/openapi/database.yaml) make of
// the fake platform's answers over loopback HTTP: which typed field each
// declared status fills, the raw CA certificate, and an answer that does not
// decode.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/database.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/database_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Which field each status fills --------------------------------------------

using areatest::DatabaseApi;
using areatest::kProblem;
// Shared by several cases, which read different keys of it: create looks at id and status, the
// snapshot restore at engine. A change to these values has to be carried over to the expected
// texts of those cases.
constexpr const char* kInstance = R"({"id":"db-1","status":"creating","engine":"postgres","pendingModifiedValues":{}})";
// The status is the text that the case "snapshot delete 202" expects back.
constexpr const char* kSnapshot = R"({"id":"dbs-1","status":"deleting","type":"manual"})";

// Each case sets an answer, calls one operation and writes what the typed fields hold as a short
// text, which is compared with the wanted one. Where a case names several fields, their marks are
// joined, so a field filled by mistake changes the text. The closures read the result directly, so
// a case added here needs an answer that decodes; answers that do not are tested further down.
TEST_F(DatabaseApi, EachDeclaredStatusFillsItsOwnField) {
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    // Content type and body are given apart, because the same body under another content type has
    // to fill different fields.
    std::string body;
    std::function<std::string()> filled;  // what the typed fields hold, "" for none
    const char* want;
  } cases[] = {
      {"create 202", 202, "application/json", kInstance,
       [&] {
         auto r = client_.CreateDBInstanceWithResponse(ctx_, "p1", DBInstanceCreateRequest{});
         // Id and status are joined with a space, so one comparison covers both; an empty JSON202
         // would give an empty text.
         return r->JSON202 ? r->JSON202->Id + " " + r->JSON202->Status.Value() : std::string();
       },
       "db-1 creating"},
      {"create 503", 503, "application/problem+json", R"({"code":"UNAVAILABLE","status":503})",
       [&] {
         auto r = client_.CreateDBInstanceWithResponse(ctx_, "p1", DBInstanceCreateRequest{});
         // A problem answer has a field of its own, named after its content type and status, and
         // its code is read from there.
         return r->ApplicationproblemJSON503 ? r->ApplicationproblemJSON503->Code : std::string();
       },
       "UNAVAILABLE"},
      {"create 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateDBInstanceWithResponse(ctx_, "p1", DBInstanceCreateRequest{});
         // Create declares no 404, so the answer fills neither the field of the success nor that
         // of another problem. The call itself still goes through, and the wanted text is empty.
         return std::string(r->JSON202 ? "202" : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"delete 202 as JSON", 202, "application/json", kInstance,
       [&] {
         // This case and the next send the same status and body and differ in the content type
         // alone. As JSON the body fills JSON202.
         auto r = client_.DeleteDBInstanceWithResponse(ctx_, "p1", "db-1", nullptr);
         return std::string(r->JSON202 ? "JSON202" : "");
       },
       "JSON202"},
      {"delete 202 as text", 202, "text/plain", kInstance,
       [&] {
         auto r = client_.DeleteDBInstanceWithResponse(ctx_, "p1", "db-1", nullptr);
         // As plain text the same body is not decoded. The status is added to the text so that the
         // case proves an answer arrived, instead of comparing nothing with nothing.
         return std::string(r->JSON202 ? "JSON202" : "") + std::to_string(r->StatusCode());
       },
       "202"},
      {"delete 409 while protected", 409, "application/problem+json", R"({"code":"DELETION_PROTECTED"})",
       [&] {
         auto r = client_.DeleteDBInstanceWithResponse(ctx_, "p1", "db-1", nullptr);
         // The code tells the caller why the delete was refused, so the case reads it and not just
         // the presence of the field.
         return r->ApplicationproblemJSON409 ? r->ApplicationproblemJSON409->Code : std::string();
       },
       "DELETION_PROTECTED"},
      {"get 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetDBInstanceWithResponse(ctx_, "p1", "db-1");
         // Both marks are looked at: if the success field were filled as well, the text would be
         // "200404" and not "404".
         return std::string(r->JSON200 ? "200" : "") + (r->ApplicationproblemJSON404 ? "404" : "");
       },
       "404"},
      {"rotate 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.RotateDBInstanceMasterCredentialWithResponse(ctx_, "p1", "db-1");
         return std::string(r->ApplicationproblemJSON503 ? "503" : "");
       },
       "503"},
      {"point-in-time restore answers the new instance", 202, "application/json", R"({"id":"db-2"})",
       [&] {
         auto r = client_.RestoreDBInstanceToPointInTimeWithResponse(ctx_, "p1", "db-1", DBRestoreRequest{});
         // The answer describes the restored instance, db-2, and not db-1, which the path names as
         // the source. The differing ids show that the result comes from the answer.
         return r->JSON202 ? r->JSON202->Id : std::string();
       },
       "db-2"},
      {"blue/green delete 202", 202, "application/json", R"({"id":"bg-1"})",
       [&] {
         auto r = client_.DeleteBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1");
         // The operation is tried with 202, 204 and 409. For the successes the status code is what
         // the caller has to go by, and the field for 409 must stay empty.
         return std::to_string(r->StatusCode()) + (r->ApplicationproblemJSON409 ? " 409" : "");
       },
       "202"},
      {"blue/green delete 204", 204, "application/json", "",
       [&] { return std::to_string(client_.DeleteBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1")->StatusCode()); },
       "204"},
      {"blue/green delete 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1");
         // The third answer of the same operation: here the problem field has to be filled.
         return std::string(r->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"switchover 202", 202, "application/json", R"({"id":"bg-1","status":"switchover-in-progress"})",
       [&] {
         auto r = client_.SwitchoverBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1", {});
         // The status has hyphens and is compared as the text that was sent.
         return r->JSON202 ? r->JSON202->Status.Value() : std::string();
       },
       "switchover-in-progress"},
      {"parameter group create 201", 201, "application/json", R"({"name":"pg","isDefault":false})",
       [&] {
         auto r = client_.CreateDBParameterGroupWithResponse(ctx_, "p1", DBParameterGroupCreateRequest{});
         // Creating a parameter group answers 201, so the result is in JSON201; the creations that
         // answer 202 fill JSON202.
         return r->JSON201 ? r->JSON201->Name : std::string();
       },
       "pg"},
      {"parameter group delete 204", 204, "application/json", "",
       [&] {
         auto r = client_.DeleteDBParameterGroupWithResponse(ctx_, "p1", "pg");
         // A 204 has no body, yet the answer names JSON as its content type. The empty body must
         // not be taken for broken JSON and fail the call.
         return std::to_string(r->StatusCode()) + (r->ApplicationproblemJSON404 ? " 404" : "");
       },
       "204"},
      {"parameters modify 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ModifyDBParametersWithResponse(ctx_, "p1", "pg", DBParametersUpdateRequest{});
         // Goes through all four fields the case knows, so the text is "409" only if the other
         // three are empty.
         return std::string(r->JSON200 ? "200" : "") + (r->ApplicationproblemJSON400 ? "400" : "") +
                (r->ApplicationproblemJSON404 ? "404" : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"reset answers the parameter list", 200, "application/json", R"({"items":[{"name":"work_mem","source":"system"}]})",
       [&] {
         auto r = client_.ResetDBParameterGroupWithResponse(ctx_, "p1", "pg");
         // Resetting answers the list of parameters and not the group. at(0) throws on an empty
         // list, where [0] would be undefined.
         return r->JSON200 ? r->JSON200->Items.at(0).Name : std::string();
       },
       "work_mem"},
      {"snapshot create 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateDBSnapshotWithResponse(ctx_, "p1", DBSnapshotCreateRequest{});
         return std::string(r->ApplicationproblemJSON503 ? "503" : "");
       },
       "503"},
      {"snapshot delete 202", 202, "application/json", kSnapshot,
       [&] {
         auto r = client_.DeleteDBSnapshotWithResponse(ctx_, "p1", "dbs-1");
         // While the snapshot is being deleted the answer still carries its record, so the caller
         // can read the status from it.
         return r->JSON202 ? r->JSON202->Status.Value() : std::string();
       },
       "deleting"},
      {"snapshot delete 204", 204, "application/json", "",
       [&] {
         auto r = client_.DeleteDBSnapshotWithResponse(ctx_, "p1", "dbs-1");
         // The same delete can also end at once with 204 and no record; JSON202 then stays empty,
         // and its mark would show in front of the status.
         return std::string(r->JSON202 ? "JSON202 " : "") + std::to_string(r->StatusCode());
       },
       "204"},
      {"snapshot restore answers an instance", 202, "application/json", kInstance,
       [&] {
         auto r = client_.RestoreDBSnapshotWithResponse(ctx_, "p1", "dbs-1", DBRestoreRequest{});
         // Restoring a snapshot answers a database instance. The engine is read because kSnapshot
         // has no such key, so the case would fail on a snapshot's record.
         return r->JSON202 ? r->JSON202->Engine.Value() : std::string();
       },
       "postgres"},
      {"subnet group create 201 as text", 201, "text/plain", R"({"name":"sg"})",
       [&] {
         auto r = client_.CreateDBSubnetGroupWithResponse(ctx_, "p1", DBSubnetGroupCreateRequest{});
         // Text is not decoded even though this body would be valid JSON. It stays in Body as it
         // came, and JSON201 remains empty.
         return std::string(r->JSON201 ? "JSON201" : "") + r->Body;
       },
       R"({"name":"sg"})"},
      {"subnet group delete 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteDBSubnetGroupWithResponse(ctx_, "p1", "sg");
         return std::string(r->ApplicationproblemJSON404 ? "404" : "");
       },
       "404"},
      {"instance classes 403 declares no problem", 403, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListDBInstanceClassesWithResponse(ctx_);
         // There is no typed field for this problem, so the status code is what the caller is left
         // with.
         return std::string(r->JSON200 ? "JSON200 " : "") + std::to_string(r->StatusCode());
       },
       "403"},
      {"publish 201", 201, "application/json", R"({"version":"16.4","status":"available"})",
       [&] {
         auto r = client_.PublishDBEngineVersionWithResponse(ctx_, DBEngineVersionPublishRequest{});
         return r->JSON201 ? r->JSON201->Version : std::string();
       },
       "16.4"},
      {"agent status 204", 204, "application/json", "",
       [&] {
         auto r = client_.PostDBAgentStatusWithResponse(ctx_, DBAgentStatus{});
         // The agent's report is answered with a bare 204; the field for 404 is looked at to show
         // that success leaves it empty.
         return std::to_string(r->StatusCode()) + (r->ApplicationproblemJSON404 ? " 404" : "");
       },
       "204"},
      {"agent status 404", 404, "application/problem+json", kProblem,
       [&] { return std::string(client_.PostDBAgentStatusWithResponse(ctx_, DBAgentStatus{})->ApplicationproblemJSON404 ? "404" : ""); },
       "404"},
      {"agent event 200 with a body", 200, "application/json", R"({"ok":true})",
       [&] { return client_.PostDBAgentEventWithResponse(ctx_, DBAgentEvent{})->Body; }, R"({"ok":true})"},
      {"presign 200", 200, "application/json", R"({"expiresAt":"2025-01-01T00:00:00Z","url":"https://s/x"})",
       [&] {
         auto r = client_.PresignDBAgentWALWithResponse(ctx_, PresignDBAgentWALJSONRequestBody{});
         // The address is handed on as the text that came, with nothing added or escaped.
         return r->JSON200 ? r->JSON200->Url : std::string();
       },
       "https://s/x"},
      {"presign 503 as JSON", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PresignDBAgentWALWithResponse(ctx_, PresignDBAgentWALJSONRequestBody{});
         // This case and the next share status 503 and differ in content type: a problem document
         // fills the typed field.
         return std::string(r->ApplicationproblemJSON503 ? "503" : "");
       },
       "503"},
      {"presign 503 as text", 503, "text/plain", "busy",
       [&] {
         auto r = client_.PresignDBAgentWALWithResponse(ctx_, PresignDBAgentWALJSONRequestBody{});
         // "busy" is no JSON. The call goes through because the content type is looked at before
         // decoding, so the text stays readable in Body.
         return std::string(r->ApplicationproblemJSON503 ? "503 " : "") + r->Body;
       },
       "busy"},
  };
  for (const auto& c : cases) {
    // The answer has to be set before filled() runs, since the client is called inside the closure
    // and not when the table is built.
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// The CA certificate is no JSON: it stays, byte for byte, in Body.
TEST_F(DatabaseApi, TheCACertificateComesBackRaw) {
  // The text mixes "\n" and "\r\n" and ends in a line break, so any tidying of line ends or
  // trimming would make the comparison below fail.
  const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\r\n-----END CERTIFICATE-----\n";
  Answer(200, "application/x-pem-file", pem);
  auto r = client_.GetDBCACertificateWithResponse(ctx_);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->StatusCode(), 200);
  EXPECT_EQ(r->Body, pem);
  EXPECT_FALSE(r->ApplicationproblemJSON503);
  // The path has no project in it: the certificate is fetched for the platform as a whole, which
  // is why the call takes nothing but the context.
  EXPECT_EQ(Last().path, "/v1/db/ca-certificate");

  // The same operation does decode a problem document. The content type decides again, so raw
  // success and typed failure live side by side in one result type.
  Answer(503, "application/problem+json", R"({"code":"CA_NOT_READY","status":503})");
  r = client_.GetDBCACertificateWithResponse(ctx_);
  ASSERT_TRUE(r);
  // Has to hold before the next line reads the code through the field.
  ASSERT_TRUE(r->ApplicationproblemJSON503);
  EXPECT_EQ(r->ApplicationproblemJSON503->Code, "CA_NOT_READY");
}

// The opposite of an undeclared status or another content type, which leave the fields empty: if
// status and content type match a declared answer and the body does not fit its type, the call
// itself fails. A caller therefore cannot mistake a half-read record for a whole one.
TEST_F(DatabaseApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
  // One body for each kind of mismatch. A number in quotes, "20", is not converted to 20, and a
  // free-form value still has to be an object, so the array [1] is refused.
  struct Case {
    const char* what;
    const char* body;
  } cases[] = {
      {"createdAt not RFC 3339", R"({"createdAt":"yesterday"})"},
      {"text where a number belongs", R"({"allocatedStorage":"20"})"},
      {"a free-form value that is no object", R"({"pendingModifiedValues":[1]})"},
  };
  for (const auto& c : cases) {
    Answer(200, "application/json", c.body);
    EXPECT_FALSE(client_.GetDBInstanceWithResponse(ctx_, "p1", "db-1")) << c.what;
  }
  // Here the body is not JSON at all, and the operation is another one, so the rule is shown not
  // to hang on one record type.
  Answer(200, "application/json", "not json");
  EXPECT_FALSE(client_.GetDBSubnetGroupWithResponse(ctx_, "p1", "sg"));
  // diskUsedPercent is single precision; a figure beyond it is refused.
  EXPECT_FALSE(DecodeJSONBody<DBAgentStatus>(R"({"diskUsedPercent":1e39})"));
  // 1e39 is above the largest single precision value, about 3.4e38, and is refused instead of
  // becoming infinity. 42.25 is 42 and a quarter, which binary floating point holds exactly, so
  // the comparison for equality below needs no tolerance.
  auto in_range = DecodeJSONBody<DBAgentStatus>(R"({"diskUsedPercent":42.25})");
  ASSERT_TRUE(in_range);
  EXPECT_EQ(in_range->DiskUsedPercent, 42.25f);
}

}  // namespace
}  // namespace gen
