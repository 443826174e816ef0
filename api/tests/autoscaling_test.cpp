// What is particular to the auto scaling operations
// (api/openapi/autoscaling.yaml) without the wire: the operations of the
// area, path segments, required versus optional body keys, the free-form
// JSON members kept as received, the single-precision metric value, the
// snake_case health check, and the enumerations. Over the wire, the requests
// are in autoscaling_requests_test.cpp and the answers in
// autoscaling_answers_test.cpp.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/autoscaling.gen.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

constexpr const char* kGroup = "/v1/projects/{projectId}/asg/groups/{autoScalingGroupId}";
// Ends at the collection, not at one template as kGroup ends at one group. Rows for a single
// template therefore add /{launchTemplateId} themselves.
constexpr const char* kTemplates = "/v1/projects/{projectId}/asg/launch-templates";

// One expected operation. The path is kept in two parts so that the long common prefixes are
// written once; FullPath() joins them.
struct ListedAutoscalingOperation {
  const char* name;
  const char* method;
  const char* under;  // kGroup, kTemplates or nullptr for an absolute path
  const char* path;
};

// Both tests below look the rows up by name, so each name may appear once. A new operation needs a
// row here and a new count in TheAreaHoldsExactlyItsOperations.
constexpr ListedAutoscalingOperation kAutoScalingOperations[] = {
    {"ListAutoScalingGroups", "GET", nullptr, "/v1/projects/{projectId}/asg/groups"},
    {"CreateAutoScalingGroup", "POST", nullptr, "/v1/projects/{projectId}/asg/groups"},
    {"DeleteAutoScalingGroup", "DELETE", kGroup, ""},
    {"GetAutoScalingGroup", "GET", kGroup, ""},
    {"UpdateAutoScalingGroup", "PATCH", kGroup, ""},
    {"AttachInstances", "POST", kGroup, "/actions/attach-instances"},
    {"DetachInstances", "POST", kGroup, "/actions/detach-instances"},
    {"ResumeProcesses", "POST", kGroup, "/actions/resume-processes"},
    {"SetDesiredCapacity", "POST", kGroup, "/actions/set-desired-capacity"},
    {"SetInstanceProtection", "POST", kGroup, "/actions/set-instance-protection"},
    {"SuspendProcesses", "POST", kGroup, "/actions/suspend-processes"},
    {"ListAutoScalingGroupInstances", "GET", kGroup, "/instances"},
    {"ListLifecycleHooks", "GET", kGroup, "/hooks"},
    {"DeleteLifecycleHook", "DELETE", kGroup, "/hooks/{hookName}"},
    {"GetLifecycleHook", "GET", kGroup, "/hooks/{hookName}"},
    {"PutLifecycleHook", "PUT", kGroup, "/hooks/{hookName}"},
    {"CompleteLifecycleAction", "POST", kGroup, "/hooks/{hookName}/actions/complete"},
    {"RecordLifecycleActionHeartbeat", "POST", kGroup, "/hooks/{hookName}/actions/heartbeat"},
    {"ListInstanceRefreshes", "GET", kGroup, "/instance-refreshes"},
    {"StartInstanceRefresh", "POST", kGroup, "/instance-refreshes"},
    {"GetInstanceRefresh", "GET", kGroup, "/instance-refreshes/{instanceRefreshId}"},
    {"CancelInstanceRefresh", "POST", kGroup, "/instance-refreshes/{instanceRefreshId}/actions/cancel"},
    {"ListScalingPolicies", "GET", kGroup, "/policies"},
    {"DeleteScalingPolicy", "DELETE", kGroup, "/policies/{policyName}"},
    {"GetScalingPolicy", "GET", kGroup, "/policies/{policyName}"},
    {"PutScalingPolicy", "PUT", kGroup, "/policies/{policyName}"},
    {"ListLaunchTemplates", "GET", kTemplates, ""},
    {"CreateLaunchTemplate", "POST", kTemplates, ""},
    {"DeleteLaunchTemplate", "DELETE", kTemplates, "/{launchTemplateId}"},
    {"GetLaunchTemplate", "GET", kTemplates, "/{launchTemplateId}"},
    {"UpdateLaunchTemplate", "PATCH", kTemplates, "/{launchTemplateId}"},
    {"SetDefaultLaunchTemplateVersion", "POST", kTemplates, "/{launchTemplateId}/actions/set-default-version"},
    {"ListLaunchTemplateVersions", "GET", kTemplates, "/{launchTemplateId}/versions"},
    {"CreateLaunchTemplateVersion", "POST", kTemplates, "/{launchTemplateId}/versions"},
    {"DeleteLaunchTemplateVersion", "DELETE", kTemplates, "/{launchTemplateId}/versions/{versionId}"},
    {"GetLaunchTemplateVersion", "GET", kTemplates, "/{launchTemplateId}/versions/{versionId}"},
};

// A null `under` has to become "" first, because building a std::string from a null pointer is
// undefined. For example, kTemplates and "/{launchTemplateId}" give
// "/v1/projects/{projectId}/asg/launch-templates/{launchTemplateId}".
std::string FullPath(const ListedAutoscalingOperation& l) { return std::string(l.under ? l.under : "") + l.path; }

// Equal sizes together with every row being found mean that the description holds no operation
// beyond the table, as the names in the table are distinct. So the loop needs to run in one
// direction only.
TEST(AutoScalingOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("autoscaling");
  EXPECT_EQ(described.size(), std::size(kAutoScalingOperations));
  // The fixed number catches what the line above cannot: an operation removed from the description
  // and the table at the same time.
  EXPECT_EQ(described.size(), 36u);
  for (const auto& want : kAutoScalingOperations) {
    auto it = described.find(want.name);
    // Has to be an ASSERT, since the next lines dereference the iterator. In the pair found, first
    // is the HTTP method and second the path.
    ASSERT_NE(it, described.end()) << want.name << " is not in autoscaling.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, FullPath(want)) << want.name;
  }
}

// The platform's list names the operations below one group by their path
// relative to the group (/hooks/{hookName}); every other row is absolute.
TEST(AutoScalingOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty list is taken to mean that it could not be read, so the test is skipped and does not
  // fail on the first row.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  // Checks that each row is in the platform's list, but not the reverse: the sizes are not
  // compared, so operations outside this area do no harm.
  for (const auto& want : kAutoScalingOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    const std::string& path = it->second.second;
    // Brings both notations to the absolute form. "/hooks/{hookName}" does not start with /v1/ and
    // gets kGroup in front, while a launch template path is already absolute and is used as it is.
    std::string full = path.starts_with("/v1/") ? path : std::string(kGroup) + path;
    EXPECT_EQ(full, FullPath(want)) << want.name;
  }
}

// --- Paths -------------------------------------------------------------------

// A "/" or a space in a path parameter is escaped inside its own segment.
TEST(AutoScalingPaths, ParametersWithASlashStayOneSegment) {
  // The slash at the end of the base address does not double with the one that starts the path:
  // the result has a single "/" before v1.
  auto group = NewGetAutoScalingGroupRequest("http://h/", "p/1", "asg/1");
  ASSERT_TRUE(group) << group.error().Text();
  EXPECT_EQ(group->url, "http://h/v1/projects/p%2F1/asg/groups/asg%2F1");
  // In a path a space becomes %20, unlike in a query, where the requests test expects "+".
  auto hook = NewDeleteLifecycleHookRequest("http://h/", "p1", "asg-1", "drain hook/v2");
  ASSERT_TRUE(hook);
  EXPECT_EQ(hook->url, "http://h/v1/projects/p1/asg/groups/asg-1/hooks/drain%20hook%2Fv2");
  // A base address with a path of its own keeps it: /base stays in front of /v1.
  auto policy = NewGetScalingPolicyRequest("http://h/base/", "p1", "asg-1", "cpu/high");
  ASSERT_TRUE(policy);
  EXPECT_EQ(policy->url, "http://h/base/v1/projects/p1/asg/groups/asg-1/policies/cpu%2Fhigh");
  // "$" may stand in a path segment as it is, so $LATEST must not turn into %24LATEST.
  auto version = NewGetLaunchTemplateVersionRequest("http://h/", "p1", "lt-1", "$LATEST");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->url, "http://h/v1/projects/p1/asg/launch-templates/lt-1/versions/$LATEST");
}

// --- Request bodies --------------------------------------------------------------

TEST(AutoScalingModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  // The records up to the table each set a few members, and every case then compares the whole
  // body. A key that appears without being set fails just as a missing one does.
  AutoScalingGroupUpdateRequest desired_only;
  desired_only.DesiredSize = 3;
  AutoScalingGroupUpdateRequest empty_tags;
  // Tags that are set but empty are sent as {"tags":{}}, which differs from leaving the tags out
  // of the update.
  empty_tags.Tags = Tags::Empty();
  AutoScalingGroupUpdateRequest tear_down;
  // The load balancer is optional, so it needs a value before its members can be reached through
  // the arrow. The explicit false for Create must then survive encoding.
  tear_down.LoadBalancer = AutoScalingGroupLoadBalancerSpec{};
  tear_down.LoadBalancer->Create = false;
  // Fills nested optional records level by level, each one created before its members are set. The
  // expected body also shows the two spellings side by side: the health check has keys such as
  // interval_ms, the listener has certificateIds.
  AutoScalingGroupCreateRequest front_door;
  front_door.LoadBalancer = AutoScalingGroupLoadBalancerSpec{};
  front_door.LoadBalancer->Protocol = AutoScalingGroupLoadBalancerSpecProtocol::kHTTP;
  front_door.LoadBalancer->Scheme = AutoScalingGroupLoadBalancerSpecScheme::kInternetFacing;
  front_door.LoadBalancer->Listener = AutoScalingGroupLoadBalancerSpecListener{};
  front_door.LoadBalancer->Listener->Protocol = AutoScalingGroupLoadBalancerSpecListenerProtocol::kHTTPS;
  front_door.LoadBalancer->Listener->CertificateIds = {"cert-1"};
  front_door.LoadBalancer->HealthCheck = TargetGroupHealthCheck{};
  front_door.LoadBalancer->HealthCheck->ExpectStatus = "200-299";
  front_door.LoadBalancer->HealthCheck->IntervalMs = 5000;
  // A threshold of zero must still be written, as "healthy_threshold":0, because it was set.
  front_door.LoadBalancer->HealthCheck->HealthyThreshold = 0;
  front_door.LoadBalancer->HealthCheck->Protocol = TargetGroupHealthCheckProtocol::kHttp;
  // Array elements keep the order given here, whereas object keys are sorted in the body.
  front_door.TerminationPolicies = {"OldestInstance", "Custom"};
  // Zero is sent as a time-out of 0 and is not mistaken for an absent one. Transition is a
  // required key: the two hooks below leave it alone and encode it as "".
  LifecycleHookPutRequest hook_timeout0;
  hook_timeout0.Transition = LifecycleHookPutRequestTransition::kAutoscalingEC2INSTANCELAUNCHING;
  hook_timeout0.HeartbeatTimeoutSeconds = 0;
  LifecycleHookPutRequest hook_metadata;
  // The members are given as team, then n, and are expected as n, then team, because keys inside
  // free-form values are sorted too.
  hook_metadata.NotificationMetadata =
      JSONValue::MakeObject({{"team", JSONValue::String("web")}, {"n", JSONValue::MakeArray({JSONValue::Int(1)})}});
  // Metadata need not be an object. A plain string is written as a JSON string, with nothing
  // wrapped around it.
  LifecycleHookPutRequest hook_string;
  hook_string.NotificationMetadata = JSONValue::String("drain");
  ScalingPolicyPutRequest empty_config;
  // Empty() marks the configuration as set, so it encodes as {}. A configuration never set is
  // written as null, which the put policy case of the requests test shows.
  empty_config.Config = ScalingPolicyConfig::Empty();
  empty_config.Enabled = false;
  empty_config.PolicyKind = ScalingPolicyPutRequestPolicyKind::kTargetTracking;
  ScalingPolicyPutRequest nested;
  // The number 1.50 is there for its last zero: the body must say 1.50 again, which a trip through
  // a double would shorten to 1.5. The null inside dims has to stay as well.
  auto parsed = ParseJSON(R"({"metric":{"name":"cpu","dims":["a",1.50,true,null]},"target":62.5})");
  ASSERT_TRUE(parsed);
  // Copies the parsed members one by one; MarkSet() then states that the map was given, so that it
  // counts as set like one made by Empty().
  for (const auto& [k, v] : parsed->AsObject()) nested.Config[k] = v;
  nested.Config.MarkSet();
  nested.PolicyKind = ScalingPolicyPutRequestPolicyKind::kStep;
  // Left untouched: the nested version is required, so it appears with its own required keys,
  // imageId and instanceType, as empty strings.
  LaunchTemplateCreateRequest tmpl;
  LaunchTemplateUpdateRequest tmpl_tags;
  tmpl_tags.Tags = Tags::Empty();
  LaunchTemplateVersionSpec static_subnet;
  static_subnet.ImageId = "img-1";
  static_subnet.InstanceType = "m1.medium";
  static_subnet.SubnetIdStrategy = LaunchTemplateVersionSpecSubnetIdStrategy::kStatic;
  // Optional members set to 0 and false; both must show in the body, next to the create version
  // case of the requests test, where they are unset and missing.
  static_subnet.RootVolumeSizeBytes = 0;
  static_subnet.AgentEnabled = false;

  struct Case {
    const char* what;
    // Encoded while the table is built, as nothing here depends on when it happens. Keeping the
    // Result and not the text lets the loop report a failed encoding under the name of its case.
    base::Result<std::string> encoded;
    const char* want;
  } cases[] = {
      {"group create, required keys only", EncodeJSONBody(AutoScalingGroupCreateRequest{}),
       R"({"launchTemplateId":"","maxSize":0,"minSize":0,"name":"","subnetIds":null})"},
      {"group create with a front door", EncodeJSONBody(front_door),
       R"({"launchTemplateId":"","loadBalancer":{"healthCheck":{"expect_status":"200-299","healthy_threshold":0,"interval_ms":5000,"protocol":"http"},"listener":{"certificateIds":["cert-1"],"protocol":"HTTPS"},"protocol":"HTTP","scheme":"internet-facing"},"maxSize":0,"minSize":0,"name":"","subnetIds":null,"terminationPolicies":["OldestInstance","Custom"]})"},
      {"group update, desired size only", EncodeJSONBody(desired_only), R"({"desiredSize":3})"},
      {"group update, empty tags", EncodeJSONBody(empty_tags), R"({"tags":{}})"},
      {"group update, tear the front door down", EncodeJSONBody(tear_down), R"({"loadBalancer":{"create":false}})"},
      {"health check, nothing set", EncodeJSONBody(TargetGroupHealthCheck{}), "{}"},
      {"hook, time-out 0", EncodeJSONBody(hook_timeout0),
       R"({"heartbeatTimeoutSeconds":0,"transition":"autoscaling:EC2_INSTANCE_LAUNCHING"})"},
      {"hook, metadata object", EncodeJSONBody(hook_metadata),
       R"({"notificationMetadata":{"n":[1],"team":"web"},"transition":""})"},
      {"hook, metadata string", EncodeJSONBody(hook_string), R"({"notificationMetadata":"drain","transition":""})"},
      {"policy, empty config and enabled false", EncodeJSONBody(empty_config),
       R"({"config":{},"enabled":false,"policyKind":"target_tracking"})"},
      {"policy, nested config", EncodeJSONBody(nested),
       R"({"config":{"metric":{"dims":["a",1.50,true,null],"name":"cpu"},"target":62.5},"policyKind":"step"})"},
      {"template create, nothing set", EncodeJSONBody(tmpl), R"({"name":"","version":{"imageId":"","instanceType":""}})"},
      {"template update, empty tags", EncodeJSONBody(tmpl_tags), R"({"tags":{}})"},
      {"version spec, static subnet", EncodeJSONBody(static_subnet),
       R"({"agentEnabled":false,"imageId":"img-1","instanceType":"m1.medium","rootVolumeSizeBytes":0,"subnetIdStrategy":"static"})"},
  };
  for (const auto& c : cases) {
    // Must come before the dereference below, because a failed Result holds an error and no text.
    ASSERT_TRUE(c.encoded) << c.what << ": " << c.encoded.error().Text();
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

// A metadata value that is JSON null has nothing to keep: it is left out of
// the body like an absent one.
TEST(AutoScalingModels, NullMetadataIsLeftOut) {
  LifecycleHookPutRequest hook;
  // Set so that the body shows a required key still being written while the null metadata beside
  // it is dropped.
  hook.Transition = LifecycleHookPutRequestTransition::kAutoscalingEC2INSTANCETERMINATING;
  hook.NotificationMetadata = JSONValue();
  auto encoded = EncodeJSONBody(hook);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(*encoded, R"({"transition":"autoscaling:EC2_INSTANCE_TERMINATING"})");
}

// --- Decoding ----------------------------------------------------------------

TEST(AutoScalingModels, FreeFormMembersAreKeptAsReceived) {
  // What is kept is the content, not the order of keys: b comes first in the input and a in the
  // dump. The number 2.50 keeps its last zero, the array its order, and the null inside a stays.
  auto object = DecodeJSONBody<LifecycleHook>(R"({"notificationMetadata":{"b":[1,2.50,"x"],"a":{"c":null}}})");
  ASSERT_TRUE(object) << object.error().Text();
  ASSERT_TRUE(object->NotificationMetadata);
  ASSERT_TRUE(object->NotificationMetadata->IsObject());
  EXPECT_EQ(object->NotificationMetadata->Dump(), R"({"a":{"c":null},"b":[1,2.50,"x"]})");
  auto text = DecodeJSONBody<LifecycleHook>(R"({"notificationMetadata":"drain"})");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->NotificationMetadata->AsString(), "drain");
  // A null for the whole member reads as absent, unlike the null nested inside an object above.
  // The unknown transition does not fail the decoding: its text is kept and Valid() reports false.
  auto none = DecodeJSONBody<LifecycleHook>(R"({"notificationMetadata":null,"transition":"autoscaling:SOMETHING"})");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->NotificationMetadata);
  EXPECT_EQ(none->Transition.Value(), "autoscaling:SOMETHING");
  EXPECT_FALSE(none->Transition.Valid());

  // The configuration mixes a string, an array of objects and a number, and each is reached in its
  // own way below: AsString(), Dump() and a typed decode.
  auto policy = DecodeJSONBody<ScalingPolicy>(
      R"({"config":{"metric":"cpu_utilization","steps":[{"lower":0,"adjust":1}],"target":70.25},"lastMetricValue":0.1})");
  ASSERT_TRUE(policy) << policy.error().Text();
  ASSERT_EQ(policy->Config.size(), 3u);
  EXPECT_EQ(policy->Config.at("metric").AsString(), "cpu_utilization");
  EXPECT_EQ(policy->Config.at("steps").Dump(), R"([{"adjust":1,"lower":0}])");
  double target = 0;
  // Reads the free-form number into a double. 70.25 has an exact binary form, so the comparison
  // that follows can be exact.
  ASSERT_TRUE(DecodeJSON(policy->Config.at("target"), target, "target"));
  EXPECT_EQ(target, 70.25);
  ASSERT_TRUE(policy->LastMetricValue);
  // The f suffix matters: the value is held in single precision, and 0.1f widened to double is not
  // equal to 0.1.
  EXPECT_EQ(*policy->LastMetricValue, 0.1f);
  // Puts the decoded configuration back into a request, as a caller changing a policy would. The
  // members are given by position: Enabled is nullopt and is left out, and the empty PolicyKind is
  // still written, as "".
  auto encoded = EncodeJSONBody(ScalingPolicyPutRequest{policy->Config, std::nullopt, {}});
  ASSERT_TRUE(encoded);
  EXPECT_EQ(*encoded, R"({"config":{"metric":"cpu_utilization","steps":[{"adjust":1,"lower":0}],"target":70.25},"policyKind":""})");

  // With everything else absent, the configuration is an empty map and the optional members hold
  // nothing. None of them turns into a zero or an empty time.
  auto bare = DecodeJSONBody<ScalingPolicy>(R"({"lastDecision":"throttled"})");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->Config.empty());
  EXPECT_FALSE(bare->LastEvaluatedAt);
  EXPECT_FALSE(bare->LastFiredAt);
  EXPECT_FALSE(bare->LastMetricValue);
  EXPECT_FALSE(bare->NextFireAt);
  EXPECT_EQ(bare->LastDecision->Value(), "throttled");
}

// Two rules for answers: a member that is absent does not fail the decoding, and neither does an
// enumeration value that is not known here. Such a value keeps its text in Value() and shows
// itself through Valid().
TEST(AutoScalingModels, AbsentMembersAndUnknownValues) {
  auto group = DecodeJSONBody<AutoScalingGroup>(
      R"({"id":"asg-1","state":"resizing","suspendedProcesses":["Launch","Hibernate"],"terminationPolicies":["Default"]})");
  ASSERT_TRUE(group) << group.error().Text();
  EXPECT_FALSE(group->LoadBalancer);
  EXPECT_EQ(group->State.Value(), "resizing");
  EXPECT_FALSE(group->State.Valid());
  // Guards the two indexed reads below. One unknown entry does not spoil the list: Launch is
  // valid, Hibernate is not, and both are kept.
  ASSERT_EQ(group->SuspendedProcesses.size(), 2u);
  EXPECT_TRUE(group->SuspendedProcesses[0].Valid());
  EXPECT_FALSE(group->SuspendedProcesses[1].Valid());

  auto owned = DecodeJSONBody<AutoScalingGroup>(
      R"({"loadBalancer":{"status":"error","reason":"no capacity","protocol":"tcp","listener":{"port":443,"protocol":"HTTPS"},"healthCheck":{"interval_ms":2000,"unhealthy_threshold":3}}})");
  ASSERT_TRUE(owned) << owned.error().Text();
  ASSERT_TRUE(owned->LoadBalancer);
  EXPECT_EQ(owned->LoadBalancer->Status.Value(), "error");
  EXPECT_EQ(owned->LoadBalancer->Reason.value_or(""), "no capacity");
  EXPECT_EQ(owned->LoadBalancer->Protocol, "tcp");
  // In the answer the listener is a plain member, read with a dot, while in the create request it
  // is optional and has to be given a value first.
  EXPECT_EQ(owned->LoadBalancer->Listener.Port, 443);
  EXPECT_FALSE(owned->LoadBalancer->Listener.CertificateIds);
  ASSERT_TRUE(owned->LoadBalancer->HealthCheck);
  // value_or(0) turns a missing interval into a failed comparison with 2000, where dereferencing
  // an empty optional would be undefined.
  EXPECT_EQ(owned->LoadBalancer->HealthCheck->IntervalMs.value_or(0), 2000);
  EXPECT_EQ(owned->LoadBalancer->HealthCheck->UnhealthyThreshold.value_or(0), 3);
  EXPECT_FALSE(owned->LoadBalancer->HealthCheck->Enabled);

  // One known and one unknown value in the same record: each enumeration member is judged by
  // itself, and the absent hook result stays unset.
  auto member = DecodeJSONBody<AutoScalingGroupInstance>(R"({"lifecycleState":"Terminating:Proceed","launchReason":"warm_pool"})");
  ASSERT_TRUE(member);
  EXPECT_TRUE(member->LifecycleState.Valid());
  EXPECT_FALSE(member->LaunchReason.Valid());
  EXPECT_FALSE(member->HookResult);

  // A list answer with no items key reads the same as one with an empty array, so callers can loop
  // over Items without telling the two apart.
  for (const char* list : {R"({"items":[]})", "{}"}) {
    auto hooks = DecodeJSONBody<LifecycleHookList>(list);
    ASSERT_TRUE(hooks);
    EXPECT_TRUE(hooks->Items.empty());
    auto refreshes = DecodeJSONBody<InstanceRefreshList>(list);
    ASSERT_TRUE(refreshes);
    EXPECT_TRUE(refreshes->Items.empty());
  }
  auto refresh = DecodeJSONBody<InstanceRefresh>(R"({"id":"ir-1","status":"Paused"})");
  ASSERT_TRUE(refresh);
  EXPECT_FALSE(refresh->FailureReason);
  EXPECT_FALSE(refresh->FinishedAt);
  EXPECT_EQ(refresh->Status.Value(), "Paused");

  auto tmpl = DecodeJSONBody<LaunchTemplate>(R"({"id":"lt-1"})");
  ASSERT_TRUE(tmpl);
  EXPECT_FALSE(tmpl->Description);
  // The answer type holds agentEnabled as a plain value that is false when absent, and the subnet
  // strategy as an optional whose unknown text "zonal" is still kept.
  auto version = DecodeJSONBody<LaunchTemplateVersion>(R"({"id":"ltv-1","subnetIdStrategy":"zonal"})");
  ASSERT_TRUE(version);
  EXPECT_FALSE(version->AgentEnabled);
  EXPECT_FALSE(version->SubnetIdStrategy->Valid());
  auto version_out = EncodeJSONBody(*version);
  ASSERT_TRUE(version_out);
  // Looks for this one key and not the whole body: the answer type writes agentEnabled even when
  // it was never received, whereas the version spec of a request leaves it out when unset.
  EXPECT_NE(version_out->find(R"("agentEnabled":false)"), std::string::npos) << *version_out;
}

// Valid() depends on the exact text and on the type, as related types accept different values.
TEST(AutoScalingModels, EnumerationsKeepTheirValuesInOrder) {
  EXPECT_EQ(std::string(AutoScalingGroupHealthCheckType::kLoadBalancer), "load_balancer");
  EXPECT_TRUE(AutoScalingGroupCreateRequestHealthCheckType("instance").Valid());
  EXPECT_TRUE(AutoScalingGroupUpdateRequestHealthCheckType("load_balancer").Valid());
  EXPECT_TRUE(AutoScalingGroupTerminationPolicies("ClosestToNextInstanceHour").Valid());
  // The listener does not take TCP, although the load balancer's own protocol, checked next, does.
  // The two types must not be swapped.
  EXPECT_FALSE(AutoScalingGroupLoadBalancerSpecListenerProtocol("TCP").Valid());
  EXPECT_TRUE(AutoScalingGroupLoadBalancerSpecProtocol("TCP").Valid());
  // Case counts: the health check protocol is written "http" in the front door body above, so the
  // upper-case form is not one of its values.
  EXPECT_FALSE(TargetGroupHealthCheckProtocol("HTTP").Valid());
  EXPECT_TRUE(AutoScalingGroupLoadBalancerScheme("internet-facing").Valid());
  EXPECT_TRUE(AutoScalingGroupLoadBalancerStatus("updating").Valid());
  // The constant's name cannot hold the colon that the value has, so the value is checked as text.
  EXPECT_EQ(std::string(AutoScalingGroupInstanceLifecycleState::kPendingWait), "Pending:Wait");
  EXPECT_TRUE(AutoScalingGroupInstanceHookResult("ABANDON").Valid());
  // "autoscaling:" has 12 characters and "EC2_INSTANCE_TERMINATING" has 24, which makes 36. A
  // shortened or changed value would most likely miss this length.
  EXPECT_EQ(std::string(LifecycleHookTransition::kAutoscalingEC2INSTANCETERMINATING).size(), 36u);
  EXPECT_TRUE(LifecycleActionResultHookResult("CONTINUE").Valid());
  EXPECT_TRUE(InstanceRefreshStatus("Cancelling").Valid());
  EXPECT_TRUE(ScalingPolicyLastDecision("no_metric").Valid());
  EXPECT_TRUE(ScalingPolicyPolicyKind("scheduled").Valid());
  EXPECT_TRUE(LaunchTemplateVersionSubnetIdStrategy("inherited").Valid());
  // The accepted spelling is "static", as the version spec body above shows; a capital letter
  // makes it unknown.
  EXPECT_FALSE(LaunchTemplateVersionSpecSubnetIdStrategy("Static").Valid());
}

}  // namespace
}  // namespace gen
