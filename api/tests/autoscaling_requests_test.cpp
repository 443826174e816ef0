// The auto scaling requests (api/openapi/autoscaling.yaml) as they reach the
// fake platform over loopback HTTP: query keys and their order, and the
// bodies with their method, path and content type.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/autoscaling.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/autoscaling_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::AutoScalingApi;

// Each case pairs a call with the path and query it must send. Where both keys are set, limit
// comes before page_token, although `both` was not filled in alphabetical or wire order by chance:
// `escaped` sets Limit first and `both` sets it last, and the result is the same.
TEST_F(AutoScalingApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  ListAutoScalingGroupsParams both;
  both.PageToken = "abc";
  both.Limit = 50;
  ListAutoScalingGroupsParams token_only;
  token_only.PageToken = "abc";
  ListAutoScalingGroupsParams neither;
  ListLaunchTemplatesParams limit20;
  limit20.Limit = 20;
  // The token holds the characters that a query cannot carry as they are: "+" becomes %2B, a space
  // becomes "+", "/" becomes %2F and "=" becomes %3D. An unescaped "+" would be read back as a
  // space.
  ListLaunchTemplatesParams escaped;
  escaped.Limit = 20;
  escaped.PageToken = "a+b c/=";
  ListLaunchTemplateVersionsParams versions;
  // Zero and the empty string count as set, so both keys go out as limit=0&page_token=. Compare
  // `neither`, where nothing was assigned and the query is empty.
  versions.Limit = 0;
  versions.PageToken = "";

  // The calls are stored as lambdas and not as results, so that each request is sent just before
  // the loop reads it back. They capture the parameter records by reference, so these must outlive
  // the loop.
  struct Case {
    const char* what;
    std::function<base::Result<base::http::Response>()> call;
    const char* path;
    // The query as sent, still escaped and without the leading "?". It is empty when no key is
    // set, and also when the call gets nullptr in place of a record.
    const char* query;
  } cases[] = {
      {"groups, both", [&] { return client_.ListAutoScalingGroups(ctx_, "p1", &both); }, "/v1/projects/p1/asg/groups",
       "limit=50&page_token=abc"},
      {"groups, token only", [&] { return client_.ListAutoScalingGroups(ctx_, "p1", &token_only); },
       "/v1/projects/p1/asg/groups", "page_token=abc"},
      {"groups, neither", [&] { return client_.ListAutoScalingGroups(ctx_, "p1", &neither); },
       "/v1/projects/p1/asg/groups", ""},
      {"groups, no record", [&] { return client_.ListAutoScalingGroups(ctx_, "p1", nullptr); },
       "/v1/projects/p1/asg/groups", ""},
      {"templates, limit", [&] { return client_.ListLaunchTemplates(ctx_, "p1", &limit20); },
       "/v1/projects/p1/asg/launch-templates", "limit=20"},
      {"templates, escaped token", [&] { return client_.ListLaunchTemplates(ctx_, "p1", &escaped); },
       "/v1/projects/p1/asg/launch-templates", "limit=20&page_token=a%2Bb+c%2F%3D"},
      {"versions, zero and empty", [&] { return client_.ListLaunchTemplateVersions(ctx_, "p1", "lt-1", &versions); },
       "/v1/projects/p1/asg/launch-templates/lt-1/versions", "limit=0&page_token="},
      {"instances take no query", [&] { return client_.ListAutoScalingGroupInstances(ctx_, "p1", "asg-1"); },
       "/v1/projects/p1/asg/groups/asg-1/instances", ""},
      {"hooks take no query", [&] { return client_.ListLifecycleHooks(ctx_, "p1", "asg-1"); },
       "/v1/projects/p1/asg/groups/asg-1/hooks", ""},
  };
  for (const auto& c : cases) {
    // The call has to come before Last(), which reads back what reached the fake platform. A
    // failed call ends the test here, since there would be no matching request to compare.
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, "GET") << c.what;
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.query, c.query) << c.what;
  }
}

// The bodies as they cross the wire: method, path, content type and bytes.
TEST_F(AutoScalingApi, RequestsCarryTheirExactBodies) {
  // The three process requests cover the three states of an optional list: never set gives {}, set
  // but empty gives {"processes":[]}, and one element gives a list of one.
  ProcessesRequest no_processes;
  ProcessesRequest empty_processes;
  // Empty() makes a list that counts as set although it has no elements. Without it the key would
  // be left out, as for no_processes.
  empty_processes.Processes = List<ProcessesRequestProcesses>::Empty();
  ProcessesRequest launch;
  launch.Processes = List<ProcessesRequestProcesses>{ProcessesRequestProcesses(ProcessesRequestProcesses::kAZRebalance)};
  // The protection flag is left at its default on purpose: its key is required, so the body still
  // says "protectedFromScaleIn":false.
  SetInstanceProtectionRequest unprotect;
  unprotect.InstanceIds = {"i-1"};
  DetachInstancesRequest keep_size;
  keep_size.InstanceIds = {"i-1"};
  // Differs from keep_size in one explicit false. An optional flag set to false is sent, while an
  // unset one leaves its key out, so the platform can tell the two apart.
  DetachInstancesRequest shrink_false = keep_size;
  shrink_false.DecrementDesiredCapacity = false;
  InstanceRefreshStartRequest batch0;
  // Zero is a set value here: the body is {"maxBatchSize":0}, against {} for a start request with
  // nothing set.
  batch0.MaxBatchSize = 0;
  // Shared by the heartbeat and complete cases. Just the instance is set, so every other optional
  // key must be missing from both bodies.
  LifecycleActionRequest heartbeat;
  heartbeat.InstanceId = "i-1";

  const std::string group = "/v1/projects/p1/asg/groups/asg-1";
  // The members are std::string because most paths are joined from `group` at run time. A const
  // char* into such a temporary would dangle once the table is built.
  struct Case {
    std::string what;
    std::function<base::Result<base::http::Response>()> call;
    std::string method;
    std::string path;
    // Empty for the refresh cancel, the one call in the table that has no body and so names no
    // content type.
    std::string content_type;
    // Compared byte for byte, so spacing and key order matter: keys come out sorted, as in
    // decrementDesiredCapacity before instanceIds. A required list or map that was never set is
    // written as null, as in {"instanceIds":null}, and a required string as "".
    std::string body;
  } cases[] = {
      {"resume, processes unset", [&] { return client_.ResumeProcesses(ctx_, "p1", "asg-1", no_processes); }, "POST",
       group + "/actions/resume-processes", "application/json", "{}"},
      {"suspend, empty list", [&] { return client_.SuspendProcesses(ctx_, "p1", "asg-1", empty_processes); }, "POST",
       group + "/actions/suspend-processes", "application/json", R"({"processes":[]})"},
      {"suspend one", [&] { return client_.SuspendProcesses(ctx_, "p1", "asg-1", launch); }, "POST",
       group + "/actions/suspend-processes", "application/json", R"({"processes":["AZRebalance"]})"},
      {"protection false", [&] { return client_.SetInstanceProtection(ctx_, "p1", "asg-1", unprotect); }, "POST",
       group + "/actions/set-instance-protection", "application/json",
       R"({"instanceIds":["i-1"],"protectedFromScaleIn":false})"},
      {"capacity 0", [&] { return client_.SetDesiredCapacity(ctx_, "p1", "asg-1", SetDesiredCapacityRequest{}); },
       "POST", group + "/actions/set-desired-capacity", "application/json", R"({"desiredSize":0})"},
      {"detach, decrement unset", [&] { return client_.DetachInstances(ctx_, "p1", "asg-1", keep_size); }, "POST",
       group + "/actions/detach-instances", "application/json", R"({"instanceIds":["i-1"]})"},
      {"detach, decrement false", [&] { return client_.DetachInstances(ctx_, "p1", "asg-1", shrink_false); }, "POST",
       group + "/actions/detach-instances", "application/json",
       R"({"decrementDesiredCapacity":false,"instanceIds":["i-1"]})"},
      {"attach, list never set", [&] { return client_.AttachInstances(ctx_, "p1", "asg-1", AttachInstancesRequest{}); },
       "POST", group + "/actions/attach-instances", "application/json", R"({"instanceIds":null})"},
      {"refresh start, nothing set",
       [&] { return client_.StartInstanceRefresh(ctx_, "p1", "asg-1", InstanceRefreshStartRequest{}); }, "POST",
       group + "/instance-refreshes", "application/json", "{}"},
      {"refresh start, batch 0", [&] { return client_.StartInstanceRefresh(ctx_, "p1", "asg-1", batch0); }, "POST",
       group + "/instance-refreshes", "application/json", R"({"maxBatchSize":0})"},
      {"refresh cancel", [&] { return client_.CancelInstanceRefresh(ctx_, "p1", "asg-1", "ir-1"); }, "POST",
       group + "/instance-refreshes/ir-1/actions/cancel", "", ""},
      {"heartbeat", [&] { return client_.RecordLifecycleActionHeartbeat(ctx_, "p1", "asg-1", "h", heartbeat); },
       "POST", group + "/hooks/h/actions/heartbeat", "application/json", R"({"instanceId":"i-1"})"},
      {"complete", [&] { return client_.CompleteLifecycleAction(ctx_, "p1", "asg-1", "h", heartbeat); }, "POST",
       group + "/hooks/h/actions/complete", "application/json", R"({"instanceId":"i-1"})"},
      {"put hook", [&] { return client_.PutLifecycleHook(ctx_, "p1", "asg-1", "h", LifecycleHookPutRequest{}); }, "PUT",
       group + "/hooks/h", "application/json", R"({"transition":""})"},
      {"put policy", [&] { return client_.PutScalingPolicy(ctx_, "p1", "asg-1", "cpu", ScalingPolicyPutRequest{}); },
       "PUT", group + "/policies/cpu", "application/json", R"({"config":null,"policyKind":""})"},
      {"update template, nothing set",
       [&] { return client_.UpdateLaunchTemplate(ctx_, "p1", "lt-1", LaunchTemplateUpdateRequest{}); }, "PATCH",
       "/v1/projects/p1/asg/launch-templates/lt-1", "application/json", "{}"},
      {"set default version",
       [&] { return client_.SetDefaultLaunchTemplateVersion(ctx_, "p1", "lt-1", LaunchTemplateSetDefaultRequest{}); },
       "POST", "/v1/projects/p1/asg/launch-templates/lt-1/actions/set-default-version", "application/json",
       R"({"versionId":""})"},
      {"create version", [&] { return client_.CreateLaunchTemplateVersion(ctx_, "p1", "lt-1", LaunchTemplateVersionSpec{}); },
       "POST", "/v1/projects/p1/asg/launch-templates/lt-1/versions", "application/json",
       R"({"imageId":"","instanceType":""})"},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    // Stops at the first failed call, so the cases after it do not run; `what` names the one that
    // failed.
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, c.method) << c.what;
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.Header("Content-Type"), c.content_type) << c.what;
    EXPECT_EQ(sent.body, c.body) << c.what;
  }
}

}  // namespace
}  // namespace gen
