// What the auto scaling operations (api/openapi/autoscaling.yaml) make of
// the fake platform's answers over loopback HTTP: which typed field each
// declared status fills, the 409 answered with an ImagePoolMismatchProblem,
// and a declared body that does not decode.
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

// --- Which field each status fills --------------------------------------------

using areatest::AutoScalingApi;
using areatest::kProblem;
// Serves both the create and the delete rows: the first reads the id from it, the second the
// state.
constexpr const char* kGroupBody = R"({"id":"asg-1","state":"active","desiredSize":2})";

// Each row pairs a canned answer with a lambda that makes one call and turns the typed fields into
// text. The request goes out when the lambda runs, not when the table is built, so every row can
// be set up before the first answer is.
TEST_F(AutoScalingApi, EachDeclaredStatusFillsItsOwnField) {
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    std::string body;
    std::function<std::string()> filled;  // what the typed fields hold, "" for none
    const char* want;
  } cases[] = {
      {"group create 201", 201, "application/json", kGroupBody,
       [&] {
         // The lambdas use the result without testing it, so a row must describe an answer for
         // which the call itself succeeds. Answers that make the call fail belong in the test
         // below.
         auto r = client_.CreateAutoScalingGroupWithResponse(ctx_, "p1", AutoScalingGroupCreateRequest{});
         return r->JSON201 ? r->JSON201->Id : std::string();
       },
       "asg-1"},
      {"group create 201 as text", 201, "text/plain", kGroupBody,
       [&] {
         auto r = client_.CreateAutoScalingGroupWithResponse(ctx_, "p1", AutoScalingGroupCreateRequest{});
         // The status is appended to show that the answer did arrive: a wrongly filled field would
         // read "JSON201201" instead of "201".
         return std::string(r->JSON201 ? "JSON201" : "") + std::to_string(r->StatusCode());
       },
       "201"},
      {"group create 429", 429, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateAutoScalingGroupWithResponse(ctx_, "p1", AutoScalingGroupCreateRequest{});
         // An error status is still a successful call; the problem lands in the field of its own
         // status and content type.
         return std::string(r->ApplicationproblemJSON429 ? "429" : "");
       },
       "429"},
      {"group create 503", 503, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateAutoScalingGroupWithResponse(ctx_, "p1", AutoScalingGroupCreateRequest{});
         return std::string(r->ApplicationproblemJSON503 ? "503" : "");
       },
       "503"},
      {"group delete 202", 202, "application/json", kGroupBody,
       [&] {
         auto r = client_.DeleteAutoScalingGroupWithResponse(ctx_, "p1", "asg-1");
         return r->JSON202 ? r->JSON202->State.Value() : std::string();
       },
       "active"},
      {"group delete 204", 204, "application/json", "",
       [&] {
         // An empty body labelled as JSON must not be decoded for a 204. The 404 with an empty
         // body in the next test is the opposite case: there a problem is expected and the call
         // fails.
         auto r = client_.DeleteAutoScalingGroupWithResponse(ctx_, "p1", "asg-1");
         return std::string(r->JSON202 ? "JSON202 " : "") + std::to_string(r->StatusCode());
       },
       "204"},
      {"group get 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetAutoScalingGroupWithResponse(ctx_, "p1", "asg-1");
         // Both fields go into the text, so "404" also proves that JSON200 stayed unset.
         return std::string(r->JSON200 ? "200" : "") + (r->ApplicationproblemJSON404 ? "404" : "");
       },
       "404"},
      {"detach 200 is not its status", 200, "application/json", R"({"items":[]})",
       [&] {
         // The body would decode, but this operation's typed success is 202, so a 200 leaves that
         // field unset. Compare attach below, which does fill JSON200.
         auto r = client_.DetachInstancesWithResponse(ctx_, "p1", "asg-1", DetachInstancesRequest{});
         return std::string(r->JSON202 ? "JSON202" : "");
       },
       ""},
      {"detach 202", 202, "application/json", R"({"items":[{"instanceId":"i-1","lifecycleState":"Detaching"}]})",
       [&] {
         auto r = client_.DetachInstancesWithResponse(ctx_, "p1", "asg-1", DetachInstancesRequest{});
         // at(0) throws if decoding lost the item, which fails the test instead of reading past
         // the end of the list.
         return r->JSON202 ? r->JSON202->Items.at(0).LifecycleState.Value() : std::string();
       },
       "Detaching"},
      {"attach 200", 200, "application/json", R"({"items":[{"instanceId":"i-1","lifecycleState":"Pending:Wait"}]})",
       [&] {
         auto r = client_.AttachInstancesWithResponse(ctx_, "p1", "asg-1", AttachInstancesRequest{});
         // The colon in "Pending:Wait" has to survive, as the value is compared as plain text.
         return r->JSON200 ? r->JSON200->Items.at(0).LifecycleState.Value() : std::string();
       },
       "Pending:Wait"},
      {"instance list 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListAutoScalingGroupInstancesWithResponse(ctx_, "p1", "asg-1");
         return std::string(r->ApplicationproblemJSON404 ? "404" : "");
       },
       "404"},
      {"protection 200", 200, "application/json", R"({"updated":3})",
       [&] {
         auto r = client_.SetInstanceProtectionWithResponse(ctx_, "p1", "asg-1", SetInstanceProtectionRequest{});
         // The count is compared as text, so the number 3 in the body must come back as "3".
         return r->JSON200 ? std::to_string(r->JSON200->Updated) : std::string();
       },
       "3"},
      {"put hook 201 fills nothing", 201, "application/json", R"({"name":"h"})",
       [&] {
         // A put declares its typed success as 200, so even a well-formed 201 with a JSON body
         // leaves JSON200 unset.
         auto r = client_.PutLifecycleHookWithResponse(ctx_, "p1", "asg-1", "h", LifecycleHookPutRequest{});
         return std::string(r->JSON200 ? "JSON200" : "");
       },
       ""},
      {"hook 200 as text", 200, "text/plain", R"({"name":"h"})",
       [&] { return std::string(client_.GetLifecycleHookWithResponse(ctx_, "p1", "asg-1", "h")->JSON200 ? "JSON200" : ""); },
       ""},
      {"hook 404 as JSON", 404, "application/problem+json", kProblem,
       [&] {
         // The temporary result lives until the end of the full expression, so its field can be
         // tested without naming it.
         return std::string(
             client_.GetLifecycleHookWithResponse(ctx_, "p1", "asg-1", "h")->ApplicationproblemJSON404 ? "404" : "");
       },
       "404"},
      {"hook 404 as text", 404, "text/plain", "gone",
       [&] {
         auto r = client_.GetLifecycleHookWithResponse(ctx_, "p1", "asg-1", "h");
         // Body keeps the raw text even when no typed field takes it. The expected "gone" without
         // "404 " in front shows that text/plain was not decoded as a problem.
         return std::string(r->ApplicationproblemJSON404 ? "404 " : "") + r->Body;
       },
       "gone"},
      {"heartbeat 200", 200, "application/json", R"({"instanceId":"i-1","lifecycleState":"Pending:Wait","hookResult":"CONTINUE"})",
       [&] {
         auto r = client_.RecordLifecycleActionHeartbeatWithResponse(ctx_, "p1", "asg-1", "h", LifecycleActionRequest{});
         // HookResult is dereferenced without a check, so the row's body has to carry hookResult.
         // LifecycleState is joined directly as text here, while the instance rows above read it
         // through Value().
         return r->JSON200 ? r->JSON200->LifecycleState + " " + r->JSON200->HookResult->Value() : std::string();
       },
       "Pending:Wait CONTINUE"},
      {"refresh start 200 fills nothing", 200, "application/json", R"({"id":"ir-1"})",
       [&] {
         // This row and the next each break one half of the match: here the content type is right
         // and the status wrong, there the status is right and the content type wrong.
         auto r = client_.StartInstanceRefreshWithResponse(ctx_, "p1", "asg-1", InstanceRefreshStartRequest{});
         return std::string(r->JSON202 ? "JSON202" : "");
       },
       ""},
      {"refresh start 202 as text", 202, "text/plain", R"({"id":"ir-1"})",
       [&] {
         auto r = client_.StartInstanceRefreshWithResponse(ctx_, "p1", "asg-1", InstanceRefreshStartRequest{});
         return std::string(r->JSON202 ? "JSON202" : "");
       },
       ""},
      {"refresh cancel 409", 409, "application/problem+json", kProblem,
       [&] {
         return std::string(
             client_.CancelInstanceRefreshWithResponse(ctx_, "p1", "asg-1", "ir-1")->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"put policy 201 fills nothing", 201, "application/json", R"({"name":"cpu"})",
       [&] {
         auto r = client_.PutScalingPolicyWithResponse(ctx_, "p1", "asg-1", "cpu", ScalingPolicyPutRequest{});
         return std::string(r->JSON200 ? "JSON200" : "");
       },
       ""},
      {"put policy 429", 429, "application/problem+json", kProblem,
       [&] {
         // The same problem body is used for the error rows that test mere presence; which field
         // it fills depends on the status sent with it.
         auto r = client_.PutScalingPolicyWithResponse(ctx_, "p1", "asg-1", "cpu", ScalingPolicyPutRequest{});
         return std::string(r->ApplicationproblemJSON429 ? "429" : "");
       },
       "429"},
      {"policy delete 204", 204, "application/json", "",
       [&] { return std::to_string(client_.DeleteScalingPolicyWithResponse(ctx_, "p1", "asg-1", "cpu")->StatusCode()); },
       "204"},
      {"template create 201 with its version", 201, "application/json",
       R"({"id":"lt-1","latestVersionId":"ltv-1","version":{"id":"ltv-1","versionNumber":1,"agentEnabled":true}})",
       [&] {
         auto r = client_.CreateLaunchTemplateWithResponse(ctx_, "p1", LaunchTemplateCreateRequest{});
         // The version is nested in the template's answer; reading its id and number, "ltv-1 1",
         // shows that the inner object was decoded as well.
         return r->JSON201 ? r->JSON201->Version.Id + " " + std::to_string(r->JSON201->Version.VersionNumber) : std::string();
       },
       "ltv-1 1"},
      {"template create 200 fills nothing", 200, "application/json", R"({"id":"lt-1"})",
       [&] {
         return std::string(
             client_.CreateLaunchTemplateWithResponse(ctx_, "p1", LaunchTemplateCreateRequest{})->JSON201 ? "JSON201" : "");
       },
       ""},
      {"template create 201 as text", 201, "text/plain", R"({"id":"lt-1"})",
       [&] {
         return std::string(
             client_.CreateLaunchTemplateWithResponse(ctx_, "p1", LaunchTemplateCreateRequest{})->JSON201 ? "JSON201" : "");
       },
       ""},
      {"template create 409 names the pools", 409, "application/problem+json",
       R"({"code":"IMAGE_POOL_MISMATCH","status":409,"details":{"imageId":"img-1","imagePools":["p-a"],"storageClass":"fast"}})",
       [&] {
         auto r = client_.CreateLaunchTemplateWithResponse(ctx_, "p1", LaunchTemplateCreateRequest{});
         // Both the problem and its details may be absent. Returning an empty string then gives a
         // readable mismatch instead of dereferencing nothing.
         if (!r->ApplicationproblemJSON409 || !r->ApplicationproblemJSON409->Details) return std::string();
         // The reference points into r, which outlives it in this lambda. The members of the
         // details are optional too, hence value_or; a missing pool list makes at(0) throw.
         const auto& d = *r->ApplicationproblemJSON409->Details;
         return r->ApplicationproblemJSON409->Code + " " + d.ImageId.value_or("") + " " +
                d.ImagePools.value_or(List<std::string>{}).at(0) + " " + d.StorageClass.value_or("");
       },
       "IMAGE_POOL_MISMATCH img-1 p-a fast"},
      {"template delete 409 is a Problem", 409, "application/problem+json", R"({"code":"IN_USE","details":{"groups":2}})",
       [&] {
         auto r = client_.DeleteLaunchTemplateWithResponse(ctx_, "p1", "lt-1");
         // Details of another shape, here {"groups":2}, must not stop the problem from decoding,
         // unlike the create operation's 409, whose details are read field by field.
         return r->ApplicationproblemJSON409 ? r->ApplicationproblemJSON409->Code : std::string();
       },
       "IN_USE"},
      {"template delete 204", 204, "application/json", "",
       [&] { return std::to_string(client_.DeleteLaunchTemplateWithResponse(ctx_, "p1", "lt-1")->StatusCode()); }, "204"},
      {"versions list 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListLaunchTemplateVersionsWithResponse(ctx_, "p1", "lt-1", nullptr);
         return std::string(r->ApplicationproblemJSON404 ? "404" : "");
       },
       "404"},
      {"templates list 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListLaunchTemplatesWithResponse(ctx_, "p1", nullptr);
         // No field is expected to take this 404. The two fields read here belong to other
         // statuses, so text in the result would mean that the body was put under the wrong one.
         return std::string(r->JSON200 ? "200" : "") + (r->ApplicationproblemJSON403 ? "403" : "");
       },
       ""},
      {"version create 409 names the pools", 409, "application/problem+json",
       R"({"code":"IMAGE_POOL_MISMATCH","details":{"imageDriver":"rbd"}})",
       [&] {
         auto r = client_.CreateLaunchTemplateVersionWithResponse(ctx_, "p1", "lt-1", LaunchTemplateVersionSpec{});
         // The details carry just imageDriver, and the problem has no status member, so this row
         // also shows that a partial body decodes.
         return r->ApplicationproblemJSON409 && r->ApplicationproblemJSON409->Details
                    ? r->ApplicationproblemJSON409->Details->ImageDriver.value_or("")
                    : std::string();
       },
       "rbd"},
      {"version create 200 fills nothing", 200, "application/json", R"({"id":"ltv-2"})",
       [&] {
         auto r = client_.CreateLaunchTemplateVersionWithResponse(ctx_, "p1", "lt-1", LaunchTemplateVersionSpec{});
         // As with the template itself, creating a version fills its field on 201 and not on 200.
         return std::string(r->JSON201 ? "JSON201" : "");
       },
       ""},
      {"version delete 409", 409, "application/problem+json", kProblem,
       [&] {
         return std::string(
             client_.DeleteLaunchTemplateVersionWithResponse(ctx_, "p1", "lt-1", "ltv-1")->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
  };
  for (const auto& c : cases) {
    // The answer must be set before the lambda runs, since the lambda sends the request. EXPECT
    // rather than ASSERT lets the remaining rows run after a mismatch, and the row's label tells
    // which one failed.
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// Here the result itself must be an error: status and content type match a typed field, so a body
// that does not fit is reported and not passed over as an unset field. Each Answer replaces the
// one before it.
TEST_F(AutoScalingApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
  // desiredSize is a number in the group body, so the text "two" cannot be decoded into it.
  Answer(202, "application/json", R"({"desiredSize":"two"})");
  EXPECT_FALSE(client_.DeleteAutoScalingGroupWithResponse(ctx_, "p1", "asg-1"));
  // An empty text is not a JSON document, so a declared problem without a body is an error.
  Answer(404, "application/problem+json", "");
  EXPECT_FALSE(client_.GetLifecycleHookWithResponse(ctx_, "p1", "asg-1", "h"));
  // The body is valid JSON and createdAt is a string; what fails is reading that string as a time.
  Answer(200, "application/json", R"({"createdAt":"last tuesday"})");
  EXPECT_FALSE(client_.GetLaunchTemplateWithResponse(ctx_, "p1", "lt-1"));
  // The pair brackets the largest 32-bit float, about 3.4028e38: 3.4e38 fits and is accepted,
  // while 3.5e39 is refused although a double could hold it.
  Answer(200, "application/json", R"({"id":"cpu","lastMetricValue":3.4e38})");
  EXPECT_TRUE(client_.GetScalingPolicyWithResponse(ctx_, "p1", "asg-1", "cpu"));
  Answer(200, "application/json", R"({"id":"cpu","lastMetricValue":3.5e39})");
  EXPECT_FALSE(client_.GetScalingPolicyWithResponse(ctx_, "p1", "asg-1", "cpu"));
  // Tag values must be text, so the number 1 is refused and not converted to "1".
  Answer(200, "application/json", R"({"tags":{"a":1}})");
  EXPECT_FALSE(client_.GetAutoScalingGroupWithResponse(ctx_, "p1", "asg-1"));
}

}  // namespace
}  // namespace gen
