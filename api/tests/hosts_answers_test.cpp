// What the operator's compute-fleet operations (api/openapi/hosts.yaml) make
// of the fake platform's answers over loopback HTTP: which typed field each
// declared status fills, the two success statuses of the disk actions, the
// typed 409 of the plan edit, and the YAML answer kept whole.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/hosts.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/hosts_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Which field each status fills --------------------------------------------

using areatest::HostsApi;
using areatest::kProblem;
// A disk has no id and no op, which the cases below use to tell it from an intent sent with the
// same status.
constexpr const char* kDisk = R"({"kernelName":"sda","path":"/dev/sda","sizeBytes":100,"type":"disk","usage":"partitioned"})";
// The node and op mark this as an intent for work still pending, the answer that goes with a 202
// from the disk actions.
constexpr const char* kIntent = R"({"id":"nsi-1","nodeId":"n1","op":"wipe-disk","state":"pending","sizeBytes":100})";

// Each row gives the fake one answer, makes one call and turns the typed fields that were set into
// a short string. One comparison then shows both that the right field was filled and that the
// others listed in the row stayed unset.
TEST_F(HostsApi, EachDeclaredStatusFillsItsOwnField) {
  // The first four members name the row and describe the answer, filled makes the call, and want
  // is the string it must return.
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    std::string body;
    // The call happens when this runs, not when the table is built, so the row's answer must
    // already be in place. The functions capture the test by reference and are used only inside
    // it.
    std::function<std::string()> filled;  // the typed field set, "" for none
    const char* want;
  } cases[] = {
      {"CreateInstanceType 201", 201, "application/json", R"({"name":"m1.large","vcpus":2})",
       [&] {
         // Returning a value from the body, and not just the field's name, shows that the answer
         // was decoded as well as placed.
         auto r = client_.CreateInstanceTypeWithResponse(ctx_, CreateInstanceTypeRequest{});
         return r->JSON201 ? r->JSON201->Name : std::string();
       },
       "m1.large"},
      {"CreateInstanceType 200", 200, "application/json", R"({"name":"m1.large"})",
       [&] { return std::string(client_.CreateInstanceTypeWithResponse(ctx_, CreateInstanceTypeRequest{})->JSON201 ? "JSON201" : ""); },
       ""},
      {"RemoveInstanceType 404", 404, "application/problem+json", kProblem,
       [&] {
         // The answer is a problem document, but 404 fills neither field tested here; the status
         // code still tells the caller what happened.
         auto r = client_.RemoveInstanceTypeWithResponse(ctx_, "m1.large");
         EXPECT_EQ(r->StatusCode(), 404);
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"RemoveInstanceType 409", 409, "application/problem+json", kProblem,
       [&] { return std::string(client_.RemoveInstanceTypeWithResponse(ctx_, "m1.large")->ApplicationproblemJSON409 ? "409" : ""); },
       "409"},
      {"ActivateInstanceType 404", 404, "application/problem+json", kProblem,
       [&] { return std::string(client_.ActivateInstanceTypeWithResponse(ctx_, "m1.large")->JSON200 ? "JSON200" : ""); }, ""},
      {"RebootNode 202", 202, "application/json", R"({"action":"reboot","state":"rebooting","generation":3})",
       [&] {
         // Only 202 fills the typed result of a reboot; the next row sends 200 and must leave it
         // unset, though the body is JSON again.
         auto r = client_.RebootNodeWithResponse(ctx_, "n1", NodePowerActionRequest{});
         return r->JSON202 ? r->JSON202->State.Value() : std::string();
       },
       "rebooting"},
      {"RebootNode 200", 200, "application/json", R"({"action":"reboot"})",
       [&] { return std::string(client_.RebootNodeWithResponse(ctx_, "n1", NodePowerActionRequest{})->JSON202 ? "JSON202" : ""); }, ""},
      {"ShutdownNode 503", 503, "application/problem+json", R"({"code":"UNAVAILABLE","status":503})",
       [&] {
         // Both fields are joined into one string, so a success field set by mistake would give
         // "JSON202UNAVAILABLE" and fail.
         auto r = client_.ShutdownNodeWithResponse(ctx_, "n1", NodePowerActionRequest{});
         return std::string(r->JSON202 ? "JSON202" : "") + (r->ApplicationproblemJSON503 ? r->ApplicationproblemJSON503->Code : "");
       },
       "UNAVAILABLE"},
      {"CordonNode 202", 202, "application/json", R"({"id":"n1"})",
       [&] { return std::string(client_.CordonNodeWithResponse(ctx_, "n1")->JSON200 ? "JSON200" : ""); }, ""},
      {"DrainNode 200", 200, "application/json", R"({"id":"n1","state":"draining"})",
       [&] {
         auto r = client_.DrainNodeWithResponse(ctx_, "n1", DrainNodeRequest{});
         return r->JSON200 ? r->JSON200->State.Value() : std::string();
       },
       "draining"},
      {"ListNodeInstances 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         // A problem document with a status that has no field here must not land in the field of
         // another status, so 400 and 403 are both checked.
         auto r = client_.ListNodeInstancesWithResponse(ctx_, "n1");
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON400 ? "400" : "") +
                (r->ApplicationproblemJSON403 ? "403" : "");
       },
       ""},
      {"ListNodeInstances 200", 200, "application/json", R"({"items":[{"id":"i-1","hypervisorNodeId":"n1"}]})",
       [&] {
         // The instance id is read from the first item, so the list and its elements both have to
         // decode.
         auto r = client_.ListNodeInstancesWithResponse(ctx_, "n1");
         return r->JSON200 ? r->JSON200->Items.at(0).Id : std::string();
       },
       "i-1"},
      {"ReportNodeHeartbeat 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         // The same check for a heartbeat: a 404 must not be taken for the 400 that does have a
         // field.
         auto r = client_.ReportNodeHeartbeatWithResponse(ctx_, "n1", NodeHeartbeatRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON400 ? "400" : "");
       },
       ""},
      {"ListNodes 500", 500, "application/problem+json", kProblem,
       [&] { return std::string(client_.ListNodesWithResponse(ctx_, nullptr)->JSON200 ? "JSON200" : ""); }, ""},
      {"CreateNodeDiskPartition 200 is the disk", 200, "application/json", kDisk,
       [&] {
         // The disk actions have two success statuses with different types. At 200 the body is
         // read as the disk, and the 202 field must stay unset.
         auto r = client_.CreateNodeDiskPartitionWithResponse(ctx_, "n1", "sda", CreatePartitionRequest{});
         return std::string(r->JSON200 ? "JSON200:" + r->JSON200->Path : "") + (r->JSON202 ? "JSON202" : "");
       },
       "JSON200:/dev/sda"},
      {"CreateNodeDiskPartition 202 is the intent", 202, "application/json", kIntent,
       [&] {
         // At 202 the same call yields an intent, whose op is read back here; the caller has to
         // look at both fields to know which one it got.
         auto r = client_.CreateNodeDiskPartitionWithResponse(ctx_, "n1", "sda", CreatePartitionRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->JSON202 ? "JSON202:" + r->JSON202->Op.Value() : "");
       },
       "JSON202:wipe-disk"},
      {"InitNodeDiskGPT 202 keys of the disk", 202, "application/json", kDisk,
       [&] {
         // The status and not the shape of the body picks the type. A disk sent with 202 is read
         // as an intent, its own keys are ignored, and the missing id adds nothing after
         // "JSON202:".
         auto r = client_.InitNodeDiskGPTWithResponse(ctx_, "n1", "sda", WipeDiskRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->JSON202 ? "JSON202:" + r->JSON202->Id : "");
       },
       "JSON202:"},
      {"ResizeNodeDiskPartition 202 without json", 202, "text/plain", kIntent,
       [&] {
         // The body is a valid intent and the status is 202, but text/plain is not JSON, so
         // neither field is filled.
         auto r = client_.ResizeNodeDiskPartitionWithResponse(ctx_, "n1", "sda", 2, ResizePartitionRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->JSON202 ? "JSON202" : "");
       },
       ""},
      {"WipeNodeDisk 400 undeclared", 400, "application/problem+json", kProblem,
       [&] {
         // Wiping has problem fields for 404 and 409, and a 400 must go into neither of them.
         auto r = client_.WipeNodeDiskWithResponse(ctx_, "n1", "sda", WipeDiskRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON404 ? "404" : "") +
                (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"GetNodeConfig 200 plain word", 200, "application/yaml", "ready",
       [&] {
         // A single bare word is kept as it stands, without needing to be a mapping.
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         return r->YAML200 ? "YAML200:" + *r->YAML200 : std::string();
       },
       "YAML200:ready"},
      {"GetNodeConfig 200 empty", 200, "text/yaml", "",
       [&] {
         // An empty answer still sets the field. The prefix is what shows this, since an unset
         // field would return a string without it.
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         return r->YAML200 ? "YAML200:" + *r->YAML200 : std::string();
       },
       "YAML200:"},
      {"GetNodeConfig 200 plain text", 200, "text/plain", "node: n1\n",
       [&] {
         // The text would pass as YAML, but the content type decides, so the typed field is unset
         // and the text is found only in Body.
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         EXPECT_EQ(r->Body, "node: n1\n");
         return std::string(r->YAML200 ? "YAML200" : "");
       },
       ""},
      {"GetNodeConfig 404", 404, "application/problem+json", kProblem,
       [&] {
         // The same operation with a problem document fills its 404 field and leaves the YAML text
         // unset.
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         return std::string(r->YAML200 ? "YAML200" : "") + (r->ApplicationproblemJSON404 ? "ApplicationproblemJSON404" : "");
       },
       "ApplicationproblemJSON404"},
      {"UpdateNodeHardwarePlan 409 typed details", 409, "application/problem+json",
       R"({"code":"PLAN_REFUSED","status":409,"details":{"refusals":[{"key":"sdb","reason":"holds data","target":"disk"}],"other":[1]}})",
       [&] {
         // Here the details have a type of their own, so a caller can read each refusal; the key
         // named other is not part of it and is ignored. Either level missing returns a string
         // that cannot match.
         auto r = client_.UpdateNodeHardwarePlanWithResponse(ctx_, "n1", HardwarePlanEditRequest{});
         if (!r->ApplicationproblemJSON409 || !r->ApplicationproblemJSON409->Details) return std::string();
         // The first refusal gives "sdb|holds data|disk", with one part for each of its three
         // fields.
         const auto& refusal = r->ApplicationproblemJSON409->Details->Refusals.value().at(0);
         return refusal.Key + "|" + refusal.Reason + "|" + refusal.Target.Value();
       },
       "sdb|holds data|disk"},
      {"UpdateNodeHardwarePlan 200", 200, "application/json", R"({"applied":[{"key":"sdb","from":"unused","to":"ceph-osd","target":"disk"}],"plan":{"version":4}})",
       [&] {
         // Joins a field from the list of changes with the version of the plan, giving "ceph-osd
         // v4", so both halves of the answer must decode.
         auto r = client_.UpdateNodeHardwarePlanWithResponse(ctx_, "n1", HardwarePlanEditRequest{});
         return r->JSON200 ? r->JSON200->Applied.at(0).To + " v" + std::to_string(r->JSON200->Plan.Version) : std::string();
       },
       "ceph-osd v4"},
      {"DownloadInstanceAgentBinary 200 json", 200, "application/json", R"({"not":"typed"})",
       [&] {
         // The download is checked through Body alone: even when the answer is labelled as JSON,
         // its bytes must come through unchanged.
         auto r = client_.DownloadInstanceAgentBinaryWithResponse(ctx_);
         EXPECT_EQ(r->Body, R"({"not":"typed"})");
         return std::string(r->ApplicationproblemJSON403 ? "403" : "") + (r->ApplicationproblemJSON503 ? "503" : "");
       },
       ""},
      {"DownloadInstanceAgentBinary 403", 403, "application/problem+json", kProblem,
       [&] {
         // For a declared problem the raw text stays in Body beside the typed field.
         auto r = client_.DownloadInstanceAgentBinaryWithResponse(ctx_);
         EXPECT_EQ(r->Body, kProblem);
         return std::string(r->ApplicationproblemJSON403 ? "403" : "");
       },
       "403"},
      {"GetRebalancePreview 404 undeclared", 404, "application/problem+json", kProblem,
       [&] { return std::string(client_.GetRebalancePreviewWithResponse(ctx_)->JSON200 ? "JSON200" : ""); }, ""},
      {"AbortRebalance 202", 202, "application/json", R"({"id":"rb-1","status":"aborting","spreadBefore":0.25})",
       [&] {
         // The abort is answered with 202, and the status it reports is still "aborting", not a
         // finished state.
         auto r = client_.AbortRebalanceWithResponse(ctx_, "rb-1");
         return r->JSON202 ? r->JSON202->Status.Value() : std::string();
       },
       "aborting"},
      {"ListFleetAgents 200 partial", 200, "application/json", R"({})",
       [&] {
         // An empty object is a valid answer: the missing keys do not fail the decoding.
         auto r = client_.ListFleetAgentsWithResponse(ctx_);
         if (!r->JSON200) return std::string();
         // IsNull tells a list that was absent from one that was sent empty. The brackets make a
         // version without text visible, so the result is "[]no items".
         return "[" + r->JSON200->ServedVersion + "]" + (r->JSON200->Items.IsNull() ? "no items" : "items");
       },
       "[]no items"},
  };
  // The answer is given without a path, so it has to be replaced before each call. A mismatch does
  // not end the loop, and the label tells which row it belongs to.
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// The configuration is a YAML mapping: its text belongs whole in YAML200.
TEST_F(HostsApi, NodeConfigMappingIsKeptWholeAsText) {
  // A mapping, unlike the bare word in the table, has structure that a parser could take apart and
  // write back differently.
  const char* config = "node: n1\nroles: [hypervisor]\n";
  Answer(200, "text/yaml", config);
  auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
  ASSERT_TRUE(r) << r.error().Text();
  ASSERT_TRUE(r->YAML200);
  // The comparison covers every character, including the flow-style list and the final newline.
  EXPECT_EQ(*r->YAML200, config);
}

}  // namespace
}  // namespace gen
