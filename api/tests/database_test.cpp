// What is particular to the managed database operations
// (api/openapi/database.yaml): query keys and their order, required versus
// optional body keys, the actions sent without a body, the raw CA
// certificate, the nullable and free-form keys of the answers, and which
// typed field each declared status fills. Answers come from the fake
// platform over loopback HTTP.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/database.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

constexpr areatest::Listed kDatabaseOperations[] = {
    {"ListDBInstances", "GET", "/v1/projects/{projectId}/db/instances"},
    {"CreateDBInstance", "POST", "/v1/projects/{projectId}/db/instances"},
    {"DeleteDBInstance", "DELETE", "/v1/projects/{projectId}/db/instances/{dbInstanceId}"},
    {"GetDBInstance", "GET", "/v1/projects/{projectId}/db/instances/{dbInstanceId}"},
    {"ModifyDBInstance", "PATCH", "/v1/projects/{projectId}/db/instances/{dbInstanceId}"},
    {"ApplyPendingMaintenanceAction", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/actions/apply-pending-maintenance"},
    {"FailoverDBInstance", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/actions/failover"},
    {"RebootDBInstance", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/actions/reboot"},
    {"RestoreDBInstanceToPointInTime", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/actions/restore-to-point-in-time"},
    {"RotateDBInstanceMasterCredential", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/actions/rotate-master-credential"},
    {"ListBlueGreenDeployments", "GET", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/blue-green-deployments"},
    {"CreateBlueGreenDeployment", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/blue-green-deployments"},
    {"DeleteBlueGreenDeployment", "DELETE", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/blue-green-deployments/{blueGreenDeploymentId}"},
    {"GetBlueGreenDeployment", "GET", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/blue-green-deployments/{blueGreenDeploymentId}"},
    {"RollbackBlueGreenDeployment", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/blue-green-deployments/{blueGreenDeploymentId}/actions/rollback"},
    {"SwitchoverBlueGreenDeployment", "POST", "/v1/projects/{projectId}/db/instances/{dbInstanceId}/blue-green-deployments/{blueGreenDeploymentId}/actions/switchover"},
    {"ListDBParameterGroups", "GET", "/v1/projects/{projectId}/db/parameter-groups"},
    {"CreateDBParameterGroup", "POST", "/v1/projects/{projectId}/db/parameter-groups"},
    {"DeleteDBParameterGroup", "DELETE", "/v1/projects/{projectId}/db/parameter-groups/{parameterGroupName}"},
    {"GetDBParameterGroup", "GET", "/v1/projects/{projectId}/db/parameter-groups/{parameterGroupName}"},
    {"UpdateDBParameterGroup", "PATCH", "/v1/projects/{projectId}/db/parameter-groups/{parameterGroupName}"},
    {"ResetDBParameterGroup", "POST", "/v1/projects/{projectId}/db/parameter-groups/{parameterGroupName}/actions/reset"},
    {"ListDBParameters", "GET", "/v1/projects/{projectId}/db/parameter-groups/{parameterGroupName}/parameters"},
    {"ModifyDBParameters", "PATCH", "/v1/projects/{projectId}/db/parameter-groups/{parameterGroupName}/parameters"},
    {"ListDBSnapshots", "GET", "/v1/projects/{projectId}/db/snapshots"},
    {"CreateDBSnapshot", "POST", "/v1/projects/{projectId}/db/snapshots"},
    {"DeleteDBSnapshot", "DELETE", "/v1/projects/{projectId}/db/snapshots/{snapshotId}"},
    {"DescribeDBSnapshot", "GET", "/v1/projects/{projectId}/db/snapshots/{snapshotId}"},
    {"RestoreDBSnapshot", "POST", "/v1/projects/{projectId}/db/snapshots/{snapshotId}/actions/restore"},
    {"ListDBSubnetGroups", "GET", "/v1/projects/{projectId}/db/subnet-groups"},
    {"CreateDBSubnetGroup", "POST", "/v1/projects/{projectId}/db/subnet-groups"},
    {"DeleteDBSubnetGroup", "DELETE", "/v1/projects/{projectId}/db/subnet-groups/{subnetGroupName}"},
    {"GetDBSubnetGroup", "GET", "/v1/projects/{projectId}/db/subnet-groups/{subnetGroupName}"},
    {"UpdateDBSubnetGroup", "PATCH", "/v1/projects/{projectId}/db/subnet-groups/{subnetGroupName}"},
    {"GetDBCACertificate", "GET", "/v1/db/ca-certificate"},
    {"ListDBEngineVersions", "GET", "/v1/db/engine-versions"},
    {"PublishDBEngineVersion", "POST", "/v1/db/engine-versions"},
    {"ListDBInstanceClasses", "GET", "/v1/db/instance-classes"},
    {"GetDBAgentDesired", "GET", "/v1/db-agent/desired"},
    {"PostDBAgentEvent", "POST", "/v1/db-agent/events"},
    {"PostDBAgentStatus", "POST", "/v1/db-agent/status"},
    {"PresignDBAgentWAL", "POST", "/v1/db-agent/wal/presign"},
};

TEST(DatabaseOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("database");
  EXPECT_EQ(described.size(), std::size(kDatabaseOperations));
  EXPECT_EQ(described.size(), 42u);
  for (const auto& want : kDatabaseOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in database.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(DatabaseOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kDatabaseOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

// Every request under /v1/ gets the answer set last with Answer().
class DatabaseApi : public areatest::AnsweringTest {
 protected:
  DatabaseApi() : AnsweringTest(fakeapi::Reply{200, "application/json", "{}", {}}) {}
};

// Only the keys that are set, in declaration order, form style and escaped.
TEST_F(DatabaseApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  ListDBInstancesParams limit20;
  limit20.Limit = 20;
  ListDBInstancesParams both;
  both.Limit = 5;
  both.PageToken = "a b/c";
  DeleteDBInstanceParams skip;
  skip.SkipFinalSnapshot = true;
  DeleteDBInstanceParams skip_and_name;
  skip_and_name.FinalSnapshotName = "final snap";
  skip_and_name.SkipFinalSnapshot = false;
  DeleteDBInstanceParams neither;
  ListBlueGreenDeploymentsParams bg;
  bg.PageToken = "t";
  bg.Limit = 2;
  ListDBParameterGroupsParams groups20;
  groups20.Limit = 20;
  ListDBSnapshotsParams manual5;
  manual5.Type = ListDBSnapshotsParamsType::kManual;
  manual5.Limit = 5;
  ListDBSnapshotsParams all_snapshots;
  all_snapshots.PageToken = "n";
  all_snapshots.Limit = 1;
  all_snapshots.Type = ListDBSnapshotsParamsType::kAutomated;
  all_snapshots.DbInstanceId = "db-1";
  ListDBSnapshotsParams weekly;
  weekly.Type = ListDBSnapshotsParamsType("weekly");
  ListDBSubnetGroupsParams subnet_both;
  subnet_both.PageToken = "p&q";
  subnet_both.Limit = 0;
  ListDBSubnetGroupsParams subnet_none;
  ListDBEngineVersionsParams postgres;
  postgres.Engine = ListDBEngineVersionsParamsEngine::kPostgres;
  ListDBEngineVersionsParams any_engine;

  struct Case {
    const char* what;
    std::function<base::Result<base::http::Response>()> call;
    const char* path;
    const char* query;
  } cases[] = {
      {"instances without a record", [&] { return client_.ListDBInstances(ctx_, "p1", nullptr); },
       "/v1/projects/p1/db/instances", ""},
      {"instances limit only", [&] { return client_.ListDBInstances(ctx_, "p1", &limit20); },
       "/v1/projects/p1/db/instances", "limit=20"},
      {"instances both", [&] { return client_.ListDBInstances(ctx_, "p1", &both); },
       "/v1/projects/p1/db/instances", "limit=5&page_token=a+b%2Fc"},
      {"delete skipping the snapshot", [&] { return client_.DeleteDBInstance(ctx_, "p1", "db-1", &skip); },
       "/v1/projects/p1/db/instances/db-1", "skipFinalSnapshot=true"},
      {"delete with both", [&] { return client_.DeleteDBInstance(ctx_, "p1", "db-1", &skip_and_name); },
       "/v1/projects/p1/db/instances/db-1", "skipFinalSnapshot=false&finalSnapshotName=final+snap"},
      {"delete with neither", [&] { return client_.DeleteDBInstance(ctx_, "p1", "db-1", &neither); },
       "/v1/projects/p1/db/instances/db-1", ""},
      {"blue/green limit before token", [&] { return client_.ListBlueGreenDeployments(ctx_, "p1", "db-1", &bg); },
       "/v1/projects/p1/db/instances/db-1/blue-green-deployments", "limit=2&page_token=t"},
      {"blue/green without a record", [&] { return client_.ListBlueGreenDeployments(ctx_, "p1", "db-1", nullptr); },
       "/v1/projects/p1/db/instances/db-1/blue-green-deployments", ""},
      {"parameter groups limit", [&] { return client_.ListDBParameterGroups(ctx_, "p1", &groups20); },
       "/v1/projects/p1/db/parameter-groups", "limit=20"},
      {"snapshots type and limit", [&] { return client_.ListDBSnapshots(ctx_, "p1", &manual5); },
       "/v1/projects/p1/db/snapshots", "type=manual&limit=5"},
      {"snapshots all four", [&] { return client_.ListDBSnapshots(ctx_, "p1", &all_snapshots); },
       "/v1/projects/p1/db/snapshots", "dbInstanceId=db-1&type=automated&limit=1&page_token=n"},
      {"snapshots type outside the list", [&] { return client_.ListDBSnapshots(ctx_, "p1", &weekly); },
       "/v1/projects/p1/db/snapshots", "type=weekly"},
      {"subnet groups both", [&] { return client_.ListDBSubnetGroups(ctx_, "p1", &subnet_both); },
       "/v1/projects/p1/db/subnet-groups", "limit=0&page_token=p%26q"},
      {"subnet groups nothing set", [&] { return client_.ListDBSubnetGroups(ctx_, "p1", &subnet_none); },
       "/v1/projects/p1/db/subnet-groups", ""},
      {"engine versions of postgres", [&] { return client_.ListDBEngineVersions(ctx_, &postgres); },
       "/v1/db/engine-versions", "engine=postgres"},
      {"engine versions engine absent", [&] { return client_.ListDBEngineVersions(ctx_, &any_engine); },
       "/v1/db/engine-versions", ""},
      {"engine versions without a record", [&] { return client_.ListDBEngineVersions(ctx_, nullptr); },
       "/v1/db/engine-versions", ""},
      {"parameters take no query", [&] { return client_.ListDBParameters(ctx_, "p1", "default.postgres16"); },
       "/v1/projects/p1/db/parameter-groups/default.postgres16/parameters", ""},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.query, c.query) << c.what;
  }
}

TEST(DatabasePaths, ANameWithASlashOrSpaceStaysOneSegment) {
  auto group = NewGetDBSubnetGroupRequest("http://h/", "p1", "a/b c");
  ASSERT_TRUE(group) << group.error().Text();
  EXPECT_EQ(group->url, "http://h/v1/projects/p1/db/subnet-groups/a%2Fb%20c");
  auto params = NewListDBParametersRequest("http://h/api/", "p/1", "default.postgres16");
  ASSERT_TRUE(params);
  EXPECT_EQ(params->url, "http://h/api/v1/projects/p%2F1/db/parameter-groups/default.postgres16/parameters");
  auto bg = NewGetBlueGreenDeploymentRequest("http://h/", "p1", "db 1", "bg?1");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->url, "http://h/v1/projects/p1/db/instances/db%201/blue-green-deployments/bg%3F1");
}

// The actions without a body send neither a body nor a Content-Type; those
// whose body has only optional keys always send one, as "{}".
TEST_F(DatabaseApi, BodylessActionsAndAlwaysSentBodies) {
  const std::string inst = "/v1/projects/p1/db/instances/db-1";
  const std::string bg = inst + "/blue-green-deployments/bg-1";
  struct Case {
    std::function<base::Result<base::http::Response>()> call;
    std::string path;
    std::string content_type;
    std::string body;
  } cases[] = {
      {[&] { return client_.FailoverDBInstance(ctx_, "p1", "db-1"); }, inst + "/actions/failover", "", ""},
      {[&] { return client_.RotateDBInstanceMasterCredential(ctx_, "p1", "db-1"); },
       inst + "/actions/rotate-master-credential", "", ""},
      {[&] { return client_.RollbackBlueGreenDeployment(ctx_, "p1", "db-1", "bg-1"); }, bg + "/actions/rollback", "", ""},
      {[&] { return client_.ResetDBParameterGroup(ctx_, "p1", "pg"); },
       "/v1/projects/p1/db/parameter-groups/pg/actions/reset", "", ""},
      {[&] { return client_.RebootDBInstance(ctx_, "p1", "db-1", DBInstanceRebootRequest{}); }, inst + "/actions/reboot",
       "application/json", "{}"},
      {[&] { return client_.SwitchoverBlueGreenDeployment(ctx_, "p1", "db-1", "bg-1", DBBlueGreenSwitchoverRequest{}); },
       bg + "/actions/switchover", "application/json", "{}"},
      {[&] { return client_.ModifyDBInstance(ctx_, "p1", "db-1", DBInstanceUpdateRequest{}); }, inst, "application/json",
       "{}"},
      {[&] { return client_.UpdateDBSubnetGroup(ctx_, "p1", "sg", DBSubnetGroupUpdateRequest{}); },
       "/v1/projects/p1/db/subnet-groups/sg", "application/json", "{}"},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.path << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.Header("Content-Type"), c.content_type) << c.path;
    EXPECT_EQ(sent.body, c.body) << c.path;
  }
}

// --- Request bodies --------------------------------------------------------------

TEST(DatabaseModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  DBInstanceUpdateRequest not_now;
  not_now.ApplyImmediately = false;
  DBBlueGreenDeploymentCreateRequest upgrade;
  upgrade.Target.EngineVersion = "17";
  DBBlueGreenDeploymentCreateRequest later;
  later.ApplyImmediately = false;
  DBParameterGroupCreateRequest empty_tags;
  empty_tags.Family = "postgres16";
  empty_tags.Name = "pg";
  empty_tags.Tags = Tags::Empty();
  DBParameterGroupUpdateRequest empty_description;
  empty_description.Description = "";
  DBParametersUpdateRequest one_empty;
  one_empty.Parameters = List<DBParametersUpdateRequestParameter>{std::vector{DBParametersUpdateRequestParameter{}}};
  DBParametersUpdateRequestParameter at_reboot;
  at_reboot.ApplyMethod = DBParametersUpdateRequestParametersApplyMethod::kPendingReboot;
  at_reboot.Name = "max_connections";
  at_reboot.Value = "200";
  DBSubnetGroupUpdateRequest no_subnets;
  no_subnets.SubnetIds = List<std::string>::Empty();
  DBRestoreRequest restore_at;
  restore_at.Name = "copy";
  restore_at.TargetTime = *ParseTime("2025-03-04T05:06:07+01:00");
  DBAgentStatus full_disk;
  full_disk.DiskUsedPercent = 99.5f;

  struct Case {
    const char* what;
    base::Result<std::string> encoded;
    const char* want;
  } cases[] = {
      {"instance create, required keys only", EncodeJSONBody(DBInstanceCreateRequest{}),
       R"({"allocatedStorage":0,"dbSubnetGroupName":"","engine":"","engineVersion":"","instanceClass":"","masterUsername":"","name":""})"},
      {"instance modify, nothing set", EncodeJSONBody(DBInstanceUpdateRequest{}), "{}"},
      {"instance modify, not immediately", EncodeJSONBody(not_now), R"({"applyImmediately":false})"},
      {"reboot, no failover", EncodeJSONBody(DBInstanceRebootRequest{}), "{}"},
      {"maintenance opt-in", EncodeJSONBody(DBApplyPendingMaintenanceRequest{}), R"({"optInType":""})"},
      {"restore, name only", EncodeJSONBody(DBRestoreRequest{}), R"({"name":""})"},
      {"restore to a time keeps its offset", EncodeJSONBody(restore_at),
       R"({"name":"copy","targetTime":"2025-03-04T05:06:07+01:00"})"},
      {"blue/green, target version only", EncodeJSONBody(upgrade), R"({"target":{"engineVersion":"17"}})"},
      {"blue/green, nothing set", EncodeJSONBody(DBBlueGreenDeploymentCreateRequest{}), R"({"target":{}})"},
      {"blue/green, applyImmediately false", EncodeJSONBody(later), R"({"applyImmediately":false,"target":{}})"},
      {"switchover, no time-out", EncodeJSONBody(DBBlueGreenSwitchoverRequest{}), "{}"},
      {"parameter group create", EncodeJSONBody(DBParameterGroupCreateRequest{}), R"({"family":"","name":""})"},
      {"parameter group create, empty tags", EncodeJSONBody(empty_tags),
       R"({"family":"postgres16","name":"pg","tags":{}})"},
      {"parameter group update, empty description", EncodeJSONBody(empty_description), R"({"description":""})"},
      {"parameter group update, nothing set", EncodeJSONBody(DBParameterGroupUpdateRequest{}), "{}"},
      {"parameters, an empty entry", EncodeJSONBody(one_empty), R"({"parameters":[{"name":"","value":""}]})"},
      {"parameters, never set", EncodeJSONBody(DBParametersUpdateRequest{}), R"({"parameters":null})"},
      {"parameter with an apply method", EncodeJSONBody(at_reboot),
       R"({"applyMethod":"pending-reboot","name":"max_connections","value":"200"})"},
      {"snapshot create without tags", EncodeJSONBody(DBSnapshotCreateRequest{}), R"({"dbInstanceId":"","name":""})"},
      {"subnet group create, nothing set", EncodeJSONBody(DBSubnetGroupCreateRequest{}), R"({"name":"","subnetIds":null})"},
      {"subnet group update, empty list", EncodeJSONBody(no_subnets), R"({"subnetIds":[]})"},
      {"publish without a status", EncodeJSONBody(DBEngineVersionPublishRequest{}),
       R"({"engine":"","imageId":"","version":""})"},
      {"agent event, name only", EncodeJSONBody(DBAgentEvent{}), R"({"name":""})"},
      {"agent status, required keys only", EncodeJSONBody(DBAgentStatus{}), R"({"engineState":"","generation":0})"},
      {"agent status, a single-precision figure", EncodeJSONBody(full_disk),
       R"({"diskUsedPercent":99.5,"engineState":"","generation":0})"},
      {"presign without a bucket", EncodeJSONBody(PresignDBAgentWALJSONRequestBody{}), R"({"key":"","method":""})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.encoded) << c.what << ": " << c.encoded.error().Text();
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

// --- Which field each status fills --------------------------------------------

using areatest::kProblem;
constexpr const char* kInstance = R"({"id":"db-1","status":"creating","engine":"postgres","pendingModifiedValues":{}})";
constexpr const char* kSnapshot = R"({"id":"dbs-1","status":"deleting","type":"manual"})";

TEST_F(DatabaseApi, EachDeclaredStatusFillsItsOwnField) {
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    std::string body;
    std::function<std::string()> filled;  // what the typed fields hold, "" for none
    const char* want;
  } cases[] = {
      {"create 202", 202, "application/json", kInstance,
       [&] {
         auto r = client_.CreateDBInstanceWithResponse(ctx_, "p1", DBInstanceCreateRequest{});
         return r->JSON202 ? r->JSON202->Id + " " + r->JSON202->Status.Value() : std::string();
       },
       "db-1 creating"},
      {"create 503", 503, "application/problem+json", R"({"code":"UNAVAILABLE","status":503})",
       [&] {
         auto r = client_.CreateDBInstanceWithResponse(ctx_, "p1", DBInstanceCreateRequest{});
         return r->ApplicationproblemJSON503 ? r->ApplicationproblemJSON503->Code : std::string();
       },
       "UNAVAILABLE"},
      {"create 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateDBInstanceWithResponse(ctx_, "p1", DBInstanceCreateRequest{});
         return std::string(r->JSON202 ? "202" : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"delete 202 as JSON", 202, "application/json", kInstance,
       [&] {
         auto r = client_.DeleteDBInstanceWithResponse(ctx_, "p1", "db-1", nullptr);
         return std::string(r->JSON202 ? "JSON202" : "");
       },
       "JSON202"},
      {"delete 202 as text", 202, "text/plain", kInstance,
       [&] {
         auto r = client_.DeleteDBInstanceWithResponse(ctx_, "p1", "db-1", nullptr);
         return std::string(r->JSON202 ? "JSON202" : "") + std::to_string(r->StatusCode());
       },
       "202"},
      {"delete 409 while protected", 409, "application/problem+json", R"({"code":"DELETION_PROTECTED"})",
       [&] {
         auto r = client_.DeleteDBInstanceWithResponse(ctx_, "p1", "db-1", nullptr);
         return r->ApplicationproblemJSON409 ? r->ApplicationproblemJSON409->Code : std::string();
       },
       "DELETION_PROTECTED"},
      {"get 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetDBInstanceWithResponse(ctx_, "p1", "db-1");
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
         return r->JSON202 ? r->JSON202->Id : std::string();
       },
       "db-2"},
      {"blue/green delete 202", 202, "application/json", R"({"id":"bg-1"})",
       [&] {
         auto r = client_.DeleteBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1");
         return std::to_string(r->StatusCode()) + (r->ApplicationproblemJSON409 ? " 409" : "");
       },
       "202"},
      {"blue/green delete 204", 204, "application/json", "",
       [&] { return std::to_string(client_.DeleteBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1")->StatusCode()); },
       "204"},
      {"blue/green delete 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1");
         return std::string(r->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"switchover 202", 202, "application/json", R"({"id":"bg-1","status":"switchover-in-progress"})",
       [&] {
         auto r = client_.SwitchoverBlueGreenDeploymentWithResponse(ctx_, "p1", "db-1", "bg-1", {});
         return r->JSON202 ? r->JSON202->Status.Value() : std::string();
       },
       "switchover-in-progress"},
      {"parameter group create 201", 201, "application/json", R"({"name":"pg","isDefault":false})",
       [&] {
         auto r = client_.CreateDBParameterGroupWithResponse(ctx_, "p1", DBParameterGroupCreateRequest{});
         return r->JSON201 ? r->JSON201->Name : std::string();
       },
       "pg"},
      {"parameter group delete 204", 204, "application/json", "",
       [&] {
         auto r = client_.DeleteDBParameterGroupWithResponse(ctx_, "p1", "pg");
         return std::to_string(r->StatusCode()) + (r->ApplicationproblemJSON404 ? " 404" : "");
       },
       "204"},
      {"parameters modify 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ModifyDBParametersWithResponse(ctx_, "p1", "pg", DBParametersUpdateRequest{});
         return std::string(r->JSON200 ? "200" : "") + (r->ApplicationproblemJSON400 ? "400" : "") +
                (r->ApplicationproblemJSON404 ? "404" : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"reset answers the parameter list", 200, "application/json", R"({"items":[{"name":"work_mem","source":"system"}]})",
       [&] {
         auto r = client_.ResetDBParameterGroupWithResponse(ctx_, "p1", "pg");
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
         return r->JSON202 ? r->JSON202->Status.Value() : std::string();
       },
       "deleting"},
      {"snapshot delete 204", 204, "application/json", "",
       [&] {
         auto r = client_.DeleteDBSnapshotWithResponse(ctx_, "p1", "dbs-1");
         return std::string(r->JSON202 ? "JSON202 " : "") + std::to_string(r->StatusCode());
       },
       "204"},
      {"snapshot restore answers an instance", 202, "application/json", kInstance,
       [&] {
         auto r = client_.RestoreDBSnapshotWithResponse(ctx_, "p1", "dbs-1", DBRestoreRequest{});
         return r->JSON202 ? r->JSON202->Engine.Value() : std::string();
       },
       "postgres"},
      {"subnet group create 201 as text", 201, "text/plain", R"({"name":"sg"})",
       [&] {
         auto r = client_.CreateDBSubnetGroupWithResponse(ctx_, "p1", DBSubnetGroupCreateRequest{});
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
         return r->JSON200 ? r->JSON200->Url : std::string();
       },
       "https://s/x"},
      {"presign 503 as JSON", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PresignDBAgentWALWithResponse(ctx_, PresignDBAgentWALJSONRequestBody{});
         return std::string(r->ApplicationproblemJSON503 ? "503" : "");
       },
       "503"},
      {"presign 503 as text", 503, "text/plain", "busy",
       [&] {
         auto r = client_.PresignDBAgentWALWithResponse(ctx_, PresignDBAgentWALJSONRequestBody{});
         return std::string(r->ApplicationproblemJSON503 ? "503 " : "") + r->Body;
       },
       "busy"},
  };
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// The CA certificate is no JSON: it stays, byte for byte, in Body.
TEST_F(DatabaseApi, TheCACertificateComesBackRaw) {
  const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\r\n-----END CERTIFICATE-----\n";
  Answer(200, "application/x-pem-file", pem);
  auto r = client_.GetDBCACertificateWithResponse(ctx_);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->StatusCode(), 200);
  EXPECT_EQ(r->Body, pem);
  EXPECT_FALSE(r->ApplicationproblemJSON503);
  EXPECT_EQ(Last().path, "/v1/db/ca-certificate");

  Answer(503, "application/problem+json", R"({"code":"CA_NOT_READY","status":503})");
  r = client_.GetDBCACertificateWithResponse(ctx_);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->ApplicationproblemJSON503);
  EXPECT_EQ(r->ApplicationproblemJSON503->Code, "CA_NOT_READY");
}

TEST_F(DatabaseApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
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
  Answer(200, "application/json", "not json");
  EXPECT_FALSE(client_.GetDBSubnetGroupWithResponse(ctx_, "p1", "sg"));
  // diskUsedPercent is single precision; a figure beyond it is refused.
  EXPECT_FALSE(DecodeJSONBody<DBAgentStatus>(R"({"diskUsedPercent":1e39})"));
  auto in_range = DecodeJSONBody<DBAgentStatus>(R"({"diskUsedPercent":42.25})");
  ASSERT_TRUE(in_range);
  EXPECT_EQ(in_range->DiskUsedPercent, 42.25f);
}

// --- Decoding ----------------------------------------------------------------

TEST(DatabaseModels, PendingValuesAreKeptAsDecoded) {
  for (const char* nothing : {R"({"pendingModifiedValues":{}})", R"({"pendingModifiedValues":null})", "{}"}) {
    auto d = DecodeJSONBody<DBInstance>(nothing);
    ASSERT_TRUE(d) << nothing << ": " << d.error().Text();
    const auto& pending = d->PendingModifiedValues;
    EXPECT_TRUE(pending.IsNull() || (pending.IsObject() && pending.AsObject().empty())) << nothing;
  }
  auto d = DecodeJSONBody<DBInstance>(
      R"({"pendingModifiedValues":{"instanceClass":"db.m1.large","allocatedStorage":40,"multiAZ":true,"extensions":["pg_trgm"],"x":{"y":null}}})");
  ASSERT_TRUE(d) << d.error().Text();
  ASSERT_TRUE(d->PendingModifiedValues.IsObject());
  EXPECT_EQ(d->PendingModifiedValues.AsObject().size(), 5u);
  EXPECT_EQ(d->PendingModifiedValues.Dump(),
            R"({"allocatedStorage":40,"extensions":["pg_trgm"],"instanceClass":"db.m1.large","multiAZ":true,"x":{"y":null}})");
}

TEST(DatabaseModels, AbsentRecordsAndUnknownValues) {
  auto d = DecodeJSONBody<DBInstance>(R"({"id":"db-1","status":"hibernating","blueGreenRole":"teal"})");
  ASSERT_TRUE(d) << d.error().Text();
  EXPECT_EQ(d->Status.Value(), "hibernating");
  EXPECT_FALSE(d->Status.Valid());
  EXPECT_EQ(d->BlueGreenRole->Value(), "teal");
  EXPECT_FALSE(d->Endpoint);
  EXPECT_FALSE(d->Backend);
  EXPECT_FALSE(d->MasterUserSecret);
  EXPECT_FALSE(d->MaxAllocatedStorage);
  EXPECT_TRUE(d->PendingMaintenanceActions.empty());

  auto param = DecodeJSONBody<DBParameter>(R"({"name":"work_mem","source":"operator","value":"4MB"})");
  ASSERT_TRUE(param);
  EXPECT_FALSE(param->DefaultValue);
  EXPECT_EQ(param->Source.Value(), "operator");

  auto version = DecodeJSONBody<DBEngineVersion>(R"({"version":"18.0","status":"preview"})");
  ASSERT_TRUE(version);
  EXPECT_FALSE(version->MajorStatus);
  EXPECT_FALSE(version->ImageId);
  EXPECT_FALSE(version->PublishedAt);
  EXPECT_EQ(version->Status.Value(), "preview");

  auto desired = DecodeJSONBody<DBAgentDesired>(R"({"generation":7})");
  ASSERT_TRUE(desired);
  EXPECT_TRUE(desired->PendingOperations.empty());
  EXPECT_TRUE(desired->Parameters.empty());
  auto odd = DecodeJSONBody<DBAgentDesired>(R"({"pendingOperations":["reload","defragment"],"masterCredential":{"secretId":"s"}})");
  ASSERT_TRUE(odd);
  ASSERT_EQ(odd->PendingOperations.size(), 2u);
  EXPECT_FALSE(odd->PendingOperations[1].Valid());
  ASSERT_TRUE(odd->MasterCredential);
  EXPECT_EQ(odd->MasterCredential->SecretId, "s");
}

// Nullable answers: null and absent both leave the field empty, 0 is a value.
TEST(DatabaseModels, NullableKeysTellNullFromZero) {
  auto null_lag = DecodeJSONBody<DBBlueGreenDeployment>(
      R"({"replicationLagBytes":null,"greenEndpoint":null,"oldEndpoint":null,"statusReason":null,"switchover":{"timeoutSeconds":60}})");
  ASSERT_TRUE(null_lag) << null_lag.error().Text();
  EXPECT_FALSE(null_lag->ReplicationLagBytes);
  EXPECT_FALSE(null_lag->GreenEndpoint);
  EXPECT_FALSE(null_lag->OldEndpoint);
  EXPECT_FALSE(null_lag->StatusReason);
  EXPECT_EQ(null_lag->Switchover.TimeoutSeconds, 60);
  EXPECT_FALSE(null_lag->Switchover.CompletedAt);
  EXPECT_FALSE(null_lag->Switchover.StartedAt);
  EXPECT_FALSE(null_lag->Switchover.DowntimeSeconds);

  auto zero_lag = DecodeJSONBody<DBBlueGreenDeployment>(
      R"({"replicationLagBytes":0,"greenEndpoint":{"address":"g.db","port":5432},"status":"available"})");
  ASSERT_TRUE(zero_lag);
  ASSERT_TRUE(zero_lag->ReplicationLagBytes);
  EXPECT_EQ(*zero_lag->ReplicationLagBytes, 0);
  ASSERT_TRUE(zero_lag->GreenEndpoint);
  EXPECT_EQ(zero_lag->GreenEndpoint->Port, 5432);
  EXPECT_FALSE(zero_lag->GreenEndpoint->Ip);

  auto snapshot = DecodeJSONBody<DBSnapshot>(R"({"id":"dbs-1","snapshotTime":null})");
  ASSERT_TRUE(snapshot);
  EXPECT_FALSE(snapshot->SnapshotTime);
  EXPECT_FALSE(snapshot->ExpiresAt);
  auto taken = DecodeJSONBody<DBSnapshot>(R"({"snapshotTime":"2025-02-03T04:05:06Z"})");
  ASSERT_TRUE(taken);
  ASSERT_TRUE(taken->SnapshotTime);
}

TEST(DatabaseModels, EnumerationsKeepTheirValuesInOrder) {
  EXPECT_TRUE(DBInstanceStatus(DBInstanceStatus::kResettingMasterCredentials).Valid());
  EXPECT_EQ(std::string(DBInstanceStatus::kBackingUp), "backing-up");
  EXPECT_TRUE(DBInstanceEngine("postgres").Valid());
  EXPECT_TRUE(DBInstanceCreateRequestEngine("postgres").Valid());
  EXPECT_EQ(std::string(DBBlueGreenDeploymentStatus::kSwitchoverInProgress), "switchover-in-progress");
  EXPECT_TRUE(DBBlueGreenPreconditionCode("TABLE_WITHOUT_REPLICA_IDENTITY").Valid());
  EXPECT_EQ(std::string(DBApplyPendingMaintenanceRequestOptInType::kUndoOptIn), "undo-opt-in");
  EXPECT_TRUE(DBParameterSource("engine-default").Valid());
  EXPECT_TRUE(DBEngineVersionMajorStatus("next").Valid());
  EXPECT_EQ(std::string(DBAgentDesiredPendingOperations::kApplyMasterPassword), "apply_master_password");
  EXPECT_TRUE(PresignDBAgentWALJSONBodyMethod("PUT").Valid());
  EXPECT_FALSE(PresignDBAgentWALJSONBodyMethod("put").Valid());
  EXPECT_FALSE(DBSnapshotType("weekly").Valid());
}

}  // namespace
}  // namespace gen
