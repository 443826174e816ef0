// What is particular to the managed database operations
// (api/openapi/database.yaml) on the way out: the operations of the area,
// query keys and their order, names kept as one path segment, the actions
// sent without a body, and required versus optional body keys. The requests
// reach the fake platform over loopback HTTP; what the client makes of the
// answers is in database_answers_test.cpp and database_records_test.cpp.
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

// Equal sizes together with every listed name being found make the two sets identical, since the
// table repeats no name. An operation added to the description fails on the size, and a renamed
// one fails on the lookup.
TEST(DatabaseOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("database");
  EXPECT_EQ(described.size(), std::size(kDatabaseOperations));
  // The literal count guards against the table and the description shrinking together, which the
  // comparison above would accept. Adding or removing an operation means changing this number too.
  EXPECT_EQ(described.size(), 42u);
  for (const auto& want : kDatabaseOperations) {
    auto it = described.find(want.name);
    // Stops at the first missing name, because the iterator is dereferenced on the next lines and
    // end() must not be.
    ASSERT_NE(it, described.end()) << want.name << " is not in database.yaml";
    // The mapped pair holds the method first and the path template second. The template is
    // compared with its placeholders, such as {dbInstanceId}, still in it.
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// Checks the same table against a second source, so that the names, methods and paths agree in
// both. Only one direction is tested, as that list may hold operations of other areas.
TEST(DatabaseOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty list is taken as unreadable and skips the test. Without this, the first lookup would
  // fail and blame an operation for a file that could not be read.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kDatabaseOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

using areatest::DatabaseApi;

// Only the keys that are set, in declaration order, form style and escaped.
TEST_F(DatabaseApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  // The parameter records are named locals because the calls in the table take their addresses
  // through lambdas that capture by reference. They have to stay alive and unchanged until the
  // loop has run those calls.
  ListDBInstancesParams limit20;
  limit20.Limit = 20;
  ListDBInstancesParams both;
  both.Limit = 5;
  // The space and the slash show the query escaping: "a b/c" goes out as a+b%2Fc. A space in a
  // path segment becomes %20 instead, as the path test further down shows.
  both.PageToken = "a b/c";
  DeleteDBInstanceParams skip;
  skip.SkipFinalSnapshot = true;
  DeleteDBInstanceParams skip_and_name;
  // The name is assigned before the flag, yet skipFinalSnapshot is expected first on the wire.
  // Order follows the declaration of the fields and not the assignments.
  skip_and_name.FinalSnapshotName = "final snap";
  // False is a set value and must be sent as skipFinalSnapshot=false. Treating it like an unset
  // flag would drop the caller's explicit choice.
  skip_and_name.SkipFinalSnapshot = false;
  // A record with nothing set has to give the same bare path as passing no record at all.
  DeleteDBInstanceParams neither;
  ListBlueGreenDeploymentsParams bg;
  bg.PageToken = "t";
  bg.Limit = 2;
  ListDBParameterGroupsParams groups20;
  groups20.Limit = 20;
  ListDBSnapshotsParams manual5;
  manual5.Type = ListDBSnapshotsParamsType::kManual;
  manual5.Limit = 5;
  // All four fields are assigned in the reverse of their wire order, so the expected dbInstanceId,
  // type, limit, page_token cannot come about by following the assignments.
  ListDBSnapshotsParams all_snapshots;
  all_snapshots.PageToken = "n";
  all_snapshots.Limit = 1;
  all_snapshots.Type = ListDBSnapshotsParamsType::kAutomated;
  all_snapshots.DbInstanceId = "db-1";
  ListDBSnapshotsParams weekly;
  // A value outside the enumeration is sent as it stands. The client does not check it, so
  // rejecting "weekly" is left to the server.
  weekly.Type = ListDBSnapshotsParamsType("weekly");
  ListDBSubnetGroupsParams subnet_both;
  // An ampersand left unescaped would end the value and begin a new key, so "p&q" has to become
  // p%26q.
  subnet_both.PageToken = "p&q";
  // Zero counts as set and goes out as limit=0. Presence decides what is sent, not whether the
  // number differs from its default.
  subnet_both.Limit = 0;
  ListDBSubnetGroupsParams subnet_none;
  ListDBEngineVersionsParams postgres;
  postgres.Engine = ListDBEngineVersionsParamsEngine::kPostgres;
  ListDBEngineVersionsParams any_engine;

  // One row is a call and the exact path and query it must produce. The row's text is printed with
  // a failure, since many rows share the same path.
  struct Case {
    const char* what;
    // The call is stored and not made while the table is built, so that the loop can send one
    // request at a time and look at it before the next.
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
    // A failed call ends the test here; going on would compare the row with a request left over
    // from an earlier one.
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    // Read directly after the call, so the request examined belongs to this row and not to one
    // sent later.
    auto sent = Last();
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.query, c.query) << c.what;
  }
}

// Builds requests without sending them and compares the whole URL. Escaping is thus checked
// exactly as written, before a server could decode it.
TEST(DatabasePaths, ANameWithASlashOrSpaceStaysOneSegment) {
  auto group = NewGetDBSubnetGroupRequest("http://h/", "p1", "a/b c");
  ASSERT_TRUE(group) << group.error().Text();
  // The slash in "a/b c" would otherwise split the name into two segments and address another
  // resource. It becomes %2F and the space %20, giving a%2Fb%20c.
  EXPECT_EQ(group->url, "http://h/v1/projects/p1/db/subnet-groups/a%2Fb%20c");
  auto params = NewListDBParametersRequest("http://h/api/", "p/1", "default.postgres16");
  ASSERT_TRUE(params);
  // The base path /api/ is kept in front of /v1 with no doubled slash. The project id is escaped
  // like other names, while the dot in default.postgres16 needs no escaping.
  EXPECT_EQ(params->url, "http://h/api/v1/projects/p%2F1/db/parameter-groups/default.postgres16/parameters");
  auto bg = NewGetBlueGreenDeploymentRequest("http://h/", "p1", "db 1", "bg?1");
  ASSERT_TRUE(bg);
  // A bare question mark would end the path and turn the rest of the id into a query, hence
  // bg%3F1. Both ids in this path are escaped, each on its own.
  EXPECT_EQ(bg->url, "http://h/v1/projects/p1/db/instances/db%201/blue-green-deployments/bg%3F1");
}

// The actions without a body send neither a body nor a Content-Type; those
// whose body has only optional keys always send one, as "{}".
TEST_F(DatabaseApi, BodylessActionsAndAlwaysSentBodies) {
  // The two prefixes are shared by the expected paths below; bg extends inst, as a deployment is
  // addressed beneath its instance.
  const std::string inst = "/v1/projects/p1/db/instances/db-1";
  const std::string bg = inst + "/blue-green-deployments/bg-1";
  // The path serves as the row's label in failures, so there is no separate description. Content
  // type and body are compared together because a bodyless action must lack both, and a record
  // with nothing set must still bring both.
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
  // Besides the four bodyless actions, the rows send default-built reboot, switchover, instance
  // and subnet group records. A client that dropped an empty record would send no body for them
  // and fail on the "{}" comparison.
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
  // Pairs with the default-built record in the table: this one encodes to
  // {"applyImmediately":false}, the default one to {}. An optional flag therefore has three
  // states, which are unset, false and true.
  DBInstanceUpdateRequest not_now;
  not_now.ApplyImmediately = false;
  DBBlueGreenDeploymentCreateRequest upgrade;
  // Target is a required record with optional keys, so it is written even when nothing in it is
  // set. Here it gives {"target":{"engineVersion":"17"}}, and without this assignment it would
  // give {"target":{}}.
  upgrade.Target.EngineVersion = "17";
  DBBlueGreenDeploymentCreateRequest later;
  later.ApplyImmediately = false;
  DBParameterGroupCreateRequest empty_tags;
  empty_tags.Family = "postgres16";
  empty_tags.Name = "pg";
  // An explicitly empty map is not the same as no map: this sends "tags":{}, whereas the
  // default-built create request has no tags key at all.
  empty_tags.Tags = Tags::Empty();
  DBParameterGroupUpdateRequest empty_description;
  // An empty text that was set is still sent, which lets a caller clear a description. Leaving the
  // field unset gives {} and does not mention it.
  empty_description.Description = "";
  DBParametersUpdateRequest one_empty;
  // One default-built entry shows the rules apply inside lists too: name and value are required
  // and appear empty, and applyMethod is optional and stays out.
  one_empty.Parameters = List<DBParametersUpdateRequestParameter>{std::vector{DBParametersUpdateRequestParameter{}}};
  DBParametersUpdateRequestParameter at_reboot;
  at_reboot.ApplyMethod = DBParametersUpdateRequestParametersApplyMethod::kPendingReboot;
  at_reboot.Name = "max_connections";
  at_reboot.Value = "200";
  DBSubnetGroupUpdateRequest no_subnets;
  // Sends "subnetIds":[]. In the create request the same key is required, so there a list that was
  // never set is written as null and not left out.
  no_subnets.SubnetIds = List<std::string>::Empty();
  DBRestoreRequest restore_at;
  restore_at.Name = "copy";
  // The literal is a well-formed time, so the result is dereferenced directly. Its +01:00 offset
  // must come back unchanged; rewriting it as 04:06:07Z would name the same instant but fail the
  // comparison.
  restore_at.TargetTime = *ParseTime("2025-03-04T05:06:07+01:00");
  DBAgentStatus full_disk;
  // 99.5 is exact in binary, so the single-precision value prints as 99.5 with no stray digits. A
  // figure such as 99.9 has no exact form and would make the expected text depend on how floats
  // are printed.
  full_disk.DiskUsedPercent = 99.5f;

  // The encoders run while this table is initialised, so the records above must be complete before
  // it. Changing one afterwards would not alter its row.
  struct Case {
    const char* what;
    // Keeps the whole result and not just the text, so that a failed encoding is reported in the
    // loop under the name of its row.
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
    // The comparison is on text and not on parsed JSON, so key order and the absence of spaces
    // count as well. The expected keys are in alphabetical order, for instance applyMethod, name,
    // value.
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

}  // namespace
}  // namespace gen
