// What the tenancy API's answers (api/openapi/tenancy.yaml) decode to: the
// refused teardown's body kept whole and the refusal's own operations, and
// the records as the fake platform sends them over loopback HTTP (values
// outside an enumeration, bare e-mail addresses, absent optionals and absent
// required keys).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/tenancy.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/tenancy_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -----------------------------------------------------------

using areatest::TenancyOverHTTP;

// The refused teardown's 409 body is kept whole, whichever variant it is;
// the caller reads it as a conflict or as a problem. Only a body that is not
// JSON fails the call.
TEST_F(TenancyOverHTTP, ARefusedTeardownKeepsItsWholeBody) {
  // The keys stand in sorted order without white space and there is no requestId, so what the fake
  // adds on the way can be told from what was given here.
  const std::string conflict =
      R"({"code":"TEARDOWN_BLOCKED","detail":"a volume is attached","plan":{"blocked":true,"count":1,)"
      R"("finalSnapshots":0,"planId":"pl-2","projects":[{"items":[{"action":"delete","blocker":"attached",)"
      R"("id":"vol-1","kind":"volume","projectId":"p1"}],"projectId":"p1"}],"service":"db"},"status":409,)"
      R"("title":"Conflict","type":"about:blank"})";
  // From here each teardown call gets this 409 until Answer() sets another. The call still counts
  // as successful below: a refusal is an answer to read, not an error of the call.
  Answer(409, "application/problem+json", conflict);
  auto rsp = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->ApplicationproblemJSON409);
  const ServiceTeardownRefusal& refusal = *rsp->ApplicationproblemJSON409;
  EXPECT_EQ(refusal.MarshalJSON(), rsp->Body);  // the fake adds a requestId to problem bodies

  // The refusal is const and reading it takes nothing away, so the same bytes are decoded first as
  // a conflict and then as a problem. Each reading gives a value and a status; the value means
  // something only once the status has been checked.
  auto [as_conflict, conflict_status] = refusal.AsServiceTeardownConflict();
  ASSERT_TRUE(conflict_status) << conflict_status.error().Text();
  EXPECT_EQ(as_conflict.Code, ServiceTeardownConflictCode(ServiceTeardownConflictCode::kTEARDOWNBLOCKED));
  EXPECT_EQ(as_conflict.Plan.PlanId, "pl-2");
  ASSERT_EQ(as_conflict.Plan.Projects.size(), 1u);
  EXPECT_EQ(as_conflict.Plan.Projects[0].Items.at(0).Blocker, "attached");
  // The project in the body has no such key, so the optional stays unset instead of becoming an
  // empty name.
  EXPECT_FALSE(as_conflict.Plan.Projects[0].OrgName);
  auto as_problem = refusal.AsProblem();
  ASSERT_TRUE(as_problem) << as_problem.status.error().Text();
  EXPECT_EQ(as_problem.value.Code, "TEARDOWN_BLOCKED");
  EXPECT_EQ(as_problem.value.Status, 409);
  EXPECT_EQ(as_problem.value.Detail, "a volume is attached");
  // The body given to Answer() had no requestId, so a value here can only come from the one the
  // fake put in.
  EXPECT_FALSE(as_problem.value.RequestId.empty());
  EXPECT_FALSE(as_problem.value.Details);

  // Parsed from the bytes alone: exactly what came, nothing added.
  base::http::Response bare;
  // The response is built by hand with the same status and content type as the one from the wire.
  // As the fake has no part in it, the held bytes can be compared with the literal itself.
  bare.status_code = 409;
  bare.status = "409 Conflict";
  bare.header.Set("Content-Type", "application/problem+json");
  bare.body = conflict;
  auto parsed = ParseExecuteServiceTeardownResponse(std::move(bare));
  ASSERT_TRUE(parsed) << parsed.error().Text();
  ASSERT_TRUE(parsed->ApplicationproblemJSON409);
  EXPECT_EQ(parsed->ApplicationproblemJSON409->MarshalJSON(), conflict);

  // A plain problem is a refusal too; as a conflict its plan is empty.
  const std::string plain = R"({"code":"SERVICE_BUSY","requestId":"r-9","status":409,"title":"Conflict","type":"t"})";
  // This body has a requestId of its own and no plan key, the reverse of the first one.
  Answer(409, "application/problem+json", plain);
  auto problem_rsp = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
  ASSERT_TRUE(problem_rsp && problem_rsp->ApplicationproblemJSON409);
  auto busy = problem_rsp->ApplicationproblemJSON409->AsProblem();
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy.value.Code, "SERVICE_BUSY");
  auto empty_plan = problem_rsp->ApplicationproblemJSON409->AsServiceTeardownConflict();
  ASSERT_TRUE(empty_plan);
  EXPECT_EQ(empty_plan.value.Code.Value(), "SERVICE_BUSY");
  // Comparing with a default plan covers all its fields at once. A successful reading as a
  // conflict therefore doesn't prove that a plan was sent; the caller has to look at the code or
  // the plan id.
  EXPECT_EQ(empty_plan.value.Plan, ServiceTeardownPlan{});

  // Any JSON goes in whole, even what neither variant reads.
  Answer(409, "application/problem+json", "[1,2]");
  auto array_rsp = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
  ASSERT_TRUE(array_rsp && array_rsp->ApplicationproblemJSON409);
  EXPECT_EQ(array_rsp->ApplicationproblemJSON409->MarshalJSON(), "[1,2]");
  // The array passes the call because it is well-formed JSON; the mismatch of type shows only when
  // a variant is asked for. A caller thus has two places to check, the call and the reading.
  auto not_a_problem = array_rsp->ApplicationproblemJSON409->AsProblem();
  EXPECT_FALSE(not_a_problem);
  EXPECT_EQ(not_a_problem.status.error().Text(), "json: cannot unmarshal array into value of type Problem");

  // An opening brace followed by a bare word is not JSON, so here the call itself fails and there
  // is no refusal to read.
  Answer(409, "application/problem+json", "{refused");
  EXPECT_FALSE(client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {}));
}

// The refusal's own operations, without a wire.
TEST(TenancyModels, RefusalHoldsBytesAndMergesVariants) {
  ServiceTeardownRefusal none;
  // A refusal that holds nothing is still written as valid JSON, but it can't be read as a
  // problem, so the null is not taken for a problem with empty fields.
  EXPECT_EQ(none.MarshalJSON(), "null");
  EXPECT_FALSE(none.AsProblem());  // nothing to decode

  // UnmarshalJSON keeps any bytes, JSON or not, and never fails.
  for (const char* bytes : {R"({"b":1, "a":2})", "", "not json", "null"}) {
    ServiceTeardownRefusal r;
    r.UnmarshalJSON(bytes);
    // Byte equality shows that nothing is encoded again: the first sample keeps "b" before "a" and
    // the space after its comma.
    EXPECT_EQ(r.MarshalJSON(), bytes);
  }

  // A failed decoding still gives the record as far as it was filled.
  ServiceTeardownRefusal partial;
  // The number 5 stands where the service's name, a string, belongs. The decoding reports that,
  // yet the code and the plan id are in the record, so a filled value is no sign of success.
  partial.UnmarshalJSON(R"({"code":"PLAN_STALE","plan":{"planId":"pl-1","service":5}})");
  auto [stale, stale_status] = partial.AsServiceTeardownConflict();
  EXPECT_FALSE(stale_status);
  EXPECT_EQ(stale.Code.Value(), "PLAN_STALE");
  EXPECT_EQ(stale.Plan.PlanId, "pl-1");

  // The two records overlap in code and status and differ elsewhere, so the merged text shows
  // which side wins and which keys survive from each.
  Problem problem;
  problem.Code = "SERVICE_BUSY";
  problem.RequestId = "r-1";
  problem.Status = 409;
  problem.Title = "Conflict";
  problem.Type = "about:blank";
  problem.Details = *ParseJSON(R"({"x":1})");
  ServiceTeardownConflict conflict;
  conflict.Code = ServiceTeardownConflictCode::kPLANSTALE;
  conflict.Status = 409;
  conflict.Detail = "stale";
  conflict.Plan.PlanId = "pl-2";
  // An explicitly empty list is written as [], which the merged text below expects; a list that
  // was never set would be written as null.
  conflict.Plan.Projects = List<ServiceTeardownPlanProjects>::Empty();

  ServiceTeardownRefusal merged;
  // Filling from one variant holds just that variant's encoding, so the merge that follows starts
  // from the problem's keys alone.
  ASSERT_TRUE(merged.FromProblem(problem));
  EXPECT_EQ(merged.MarshalJSON(), *EncodeJSONBody(problem));
  // The merge works key by key and the later record wins: code goes from SERVICE_BUSY to
  // PLAN_STALE, detail and plan are added, and details, requestId, title and type stay from the
  // problem. The result is written with its keys sorted.
  ASSERT_TRUE(merged.MergeServiceTeardownConflict(conflict));
  EXPECT_EQ(merged.MarshalJSON(),
            R"({"code":"PLAN_STALE","detail":"stale","details":{"x":1},"plan":{"blocked":false,"count":0,)"
            R"("finalSnapshots":0,"planId":"pl-2","projects":[],"service":""},"requestId":"r-1","status":409,)"
            R"("title":"Conflict","type":"about:blank"})");
  EXPECT_TRUE(merged.AsProblem());
  // After the merge one set of bytes serves both readings, as a problem and as a conflict with its
  // plan.
  EXPECT_EQ(merged.AsServiceTeardownConflict().value.Plan.PlanId, "pl-2");

  // Merging into nothing merges into an empty object; into bytes that are not
  // JSON it fails and leaves nothing held.
  ServiceTeardownRefusal fresh;
  ASSERT_TRUE(fresh.MergeProblem(problem));
  EXPECT_EQ(fresh.MarshalJSON(), *EncodeJSONBody(problem));
  ServiceTeardownRefusal broken;
  broken.UnmarshalJSON("{oops");
  EXPECT_FALSE(broken.MergeProblem(problem));
  // The failed merge also drops the bytes held before, so a caller who still wants them must take
  // them out first.
  EXPECT_EQ(broken.MarshalJSON(), "null");

  // A record as a member: its held bytes are written as they are.
  ServiceTeardownRefusal member;
  member.UnmarshalJSON(R"({"z":1,"a":[true]})");
  // "z" stays before "a", although the merge above wrote its keys sorted: encoding a holder
  // copies, only merging rebuilds.
  EXPECT_EQ(*EncodeJSONBody(member), R"({"z":1,"a":[true]})");
  EXPECT_EQ(*EncodeJSONBody(ServiceTeardownRefusal{}), "null");
}

// Records as the platform sends them: values outside an enumeration pass,
// e-mail addresses come back bare, absent optionals stay absent and absent
// required keys read as zero.
TEST_F(TenancyOverHTTP, RecordsDecodeAsTheyCome) {
  Answer(200, "application/json",
         R"({"id":"o1","name":"acme","state":"archived","regions":[],"createdAt":"2024-05-01T10:00:00Z",)"
         R"("billingContact":{"email":"Billing <billing@example.com>"},"settings":{"images":{}}})");
  auto org = client_.GetOrganizationWithResponse(ctx_, "o1");
  // The message takes the body when the call worked but gave no record, and the error's text when
  // the call itself failed, since only one of the two exists.
  ASSERT_TRUE(org && org->JSON200) << (org ? org->Body : org.error().Text());
  EXPECT_EQ(org->JSON200->State.Value(), "archived");
  // An unknown state doesn't fail the decoding, so code that picks a case by state has to ask
  // Valid() or keep a branch for other values.
  EXPECT_FALSE(org->JSON200->State.Valid());
  ASSERT_TRUE(org->JSON200->BillingContact && org->JSON200->BillingContact->Email);
  EXPECT_EQ(org->JSON200->BillingContact->Email->value, "billing@example.com");
  ASSERT_TRUE(org->JSON200->Settings && org->JSON200->Settings->Images);
  // The images object is there but its flag is not, which differs from a flag sent as false; the
  // optional keeps the two apart.
  EXPECT_FALSE(org->JSON200->Settings->Images->BlockPublicSharing);
  EXPECT_FALSE(org->JSON200->DeletedAt);

  // One address that does not parse fails the whole list and not just its item, unlike a value
  // outside an enumeration.
  Answer(200, "application/json", R"({"items":[{"id":"o1","billingContact":{"email":"no address"}}]})");
  EXPECT_FALSE(client_.ListOrganizationsWithResponse(ctx_, nullptr));

  Answer(200, "application/json", R"({"id":"op-1","kind":"import","state":"running","targetType":"image"})");
  auto op = client_.GetOperationWithResponse(ctx_, "p1", "op-1");
  ASSERT_TRUE(op && op->JSON200);
  EXPECT_EQ(op->JSON200->State, OperationState(OperationState::kRunning));
  // These checks ask whether a value is present, not whether it is zero: a running operation that
  // reports no progress is not one at 0.
  EXPECT_FALSE(op->JSON200->Progress);
  EXPECT_FALSE(op->JSON200->ProgressBytes);
  EXPECT_FALSE(op->JSON200->TotalBytes);
  EXPECT_FALSE(op->JSON200->Error);
  EXPECT_FALSE(op->JSON200->StartedAt);
  EXPECT_FALSE(op->JSON200->CompletedAt);

  Answer(200, "application/json", R"({"projectId":"p1","counts":{"instances":3}})");
  auto summary = client_.GetProjectSummaryWithResponse(ctx_, "p1");
  ASSERT_TRUE(summary && summary->JSON200);
  EXPECT_EQ(summary->JSON200->Counts.Instances, 3);
  // Counts are plain numbers, so a missing count reads as 0 and can't be told from a real 0.
  EXPECT_EQ(summary->JSON200->Counts.Vpcs, 0);

  Answer(200, "application/json", "{}");
  auto branding = client_.GetBrandingWithResponse(ctx_);
  ASSERT_TRUE(branding && branding->JSON200);
  EXPECT_EQ(*branding->JSON200, Branding{});

  Answer(200, "application/json", R"({"items":[{"name":"eu-1","state":"unavailable"}]})");
  auto regions = client_.ListRegionsWithResponse(ctx_);
  ASSERT_TRUE(regions && regions->JSON200);
  EXPECT_FALSE(regions->JSON200->Items.at(0).State.Valid());
  // The same word is valid for a zone's state but not for a region's, so the two enumerations
  // can't stand in for each other.
  EXPECT_TRUE(AvailabilityZoneState(regions->JSON200->Items.at(0).State.Value()).Valid());

  Answer(200, "application/json", R"({"items":[{"key":"s3","available":true,"enabled":false,"waitsFor":"rgw"}]})");
  auto public_services = client_.ListPublicServicesWithResponse(ctx_);
  ASSERT_TRUE(public_services && public_services->JSON200);
  EXPECT_EQ(public_services->JSON200->Items.at(0).WaitsFor,
            PublicServiceStateWaitsFor(PublicServiceStateWaitsFor::kRgw));
  EXPECT_FALSE(public_services->JSON200->Items.at(0).Reason);

  Answer(200, "application/json",
         R"({"profile":"single-node","items":[{"key":"db","bucket":"A","available":false,)"
         R"("teardown":{"state":"running","planId":"pl-1"}}]})");
  auto services = client_.ListServicesWithResponse(ctx_);
  ASSERT_TRUE(services && services->JSON200);
  EXPECT_EQ(services->JSON200->Profile, ServiceStateListProfile(ServiceStateListProfile::kSingleNode));
  const auto& db = services->JSON200->Items.at(0);
  EXPECT_EQ(db.Bucket.Value(), "A");
  EXPECT_FALSE(db.Bucket.Valid());
  ASSERT_TRUE(db.Teardown);
  EXPECT_EQ(db.Teardown->State, ServiceTeardownStateState(ServiceTeardownStateState::kRunning));
  // A missing list reads as an empty one, so it can be walked without asking first whether it
  // came.
  EXPECT_TRUE(db.Requires.empty());

  Answer(200, "application/json", R"({"enforced":false,"source":"override"})");
  auto enforcement = client_.GetQuotaEnforcementWithResponse(ctx_);
  ASSERT_TRUE(enforcement && enforcement->JSON200);
  EXPECT_TRUE(enforcement->JSON200->Services.empty());
  EXPECT_EQ(enforcement->JSON200->Source.Value(), "override");
  EXPECT_FALSE(enforcement->JSON200->UpdatedAt);

  Answer(200, "application/json", R"({"items":[{"dimension":"compute.vcpus","limit":-1,"builtinLimit":64}]})");
  auto defaults = client_.ListQuotaDefaultsWithResponse(ctx_);
  ASSERT_TRUE(defaults && defaults->JSON200);
  // Limits are signed, and -1 has to come through unchanged.
  EXPECT_EQ(defaults->JSON200->Items.at(0).Limit, -1);
  EXPECT_FALSE(defaults->JSON200->Items.at(0).UpdatedAt);
  EXPECT_FALSE(defaults->JSON200->Items.at(0).UpdatedBy);

  Answer(200, "application/json", R"({"items":[{"dimension":"compute.vcpus","limit":8,"scopeType":"tenant"}]})");
  auto overrides = client_.ListQuotaOverridesWithResponse(ctx_, "p1");
  ASSERT_TRUE(overrides && overrides->JSON200);
  EXPECT_EQ(overrides->JSON200->Items.at(0).ScopeType.Value(), "tenant");
  // Here the time is a plain field and a missing one reads as the zero time, whereas the defaults
  // above hold it as an optional that stays unset.
  EXPECT_EQ(overrides->JSON200->Items.at(0).UpdatedAt, Time{});

  Answer(200, "application/json",
         R"({"enforced":true,"items":[{"dimension":"storage.bytes","limit":1099511627776,"source":"unenforced"}]})");
  auto quotas = client_.GetProjectQuotasWithResponse(ctx_, "p1");
  ASSERT_TRUE(quotas && quotas->JSON200);
  const auto& q = quotas->JSON200->Items.at(0);
  // The limit is 2 to the power of 40, more than 32 bits hold, so a narrower field anywhere on the
  // way would change it.
  EXPECT_EQ(q.Limit, 1099511627776LL);
  EXPECT_EQ(q.Source, EffectiveQuotaSource(EffectiveQuotaSource::kUnenforced));
  EXPECT_FALSE(q.Usage);
  EXPECT_FALSE(q.ConfiguredSource);

  Answer(200, "application/json",
         R"({"items":[{"dimension":"compute.vcpus","projects":[{"projectId":"p1","limit":4,"source":"allocation"}]}]})");
  auto org_quotas = client_.GetOrganizationQuotasWithResponse(ctx_, "o1");
  ASSERT_TRUE(org_quotas && org_quotas->JSON200);
  const auto& oq = org_quotas->JSON200->Items.at(0);
  EXPECT_FALSE(oq.ProjectDefault);
  EXPECT_EQ(oq.Projects.at(0).Source, "allocation");
  // The project's entry names its source but carries no allocation, which stays unset and is not
  // read as 0.
  EXPECT_FALSE(oq.Projects.at(0).Allocation);

  Answer(200, "application/json", R"({"items":[{"id":"qr-1","status":"withdrawn","routedTo":"organization"}]})");
  auto requests = client_.ListProjectQuotaRequestsWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(requests && requests->JSON200);
  const auto& qr = requests->JSON200->Items.at(0);
  EXPECT_EQ(qr.Status.Value(), "withdrawn");
  EXPECT_EQ(qr.RoutedTo, QuotaRequestRoutedTo(QuotaRequestRoutedTo::kOrganization));
  // None of the decision's fields came, so all three stay unset, even though the request has a
  // status.
  EXPECT_FALSE(qr.DecidedAt);
  EXPECT_FALSE(qr.DecidedBy);
  EXPECT_FALSE(qr.DecisionReason);
}

}  // namespace
}  // namespace gen
