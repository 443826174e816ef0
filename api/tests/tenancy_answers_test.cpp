// Which typed field each declared status of the tenancy API
// (api/openapi/tenancy.yaml) fills, over loopback HTTP against the fake
// platform: the first declared status equal to the answer's, with "json" in
// its content type, and nothing else.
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

// Which typed field each answer fills: the first declared status equal to the
// answer's, with "json" in its content type; nothing else.
TEST_F(TenancyOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // The status inside this body stays 404 in every case that uses it, even when the answer is a
  // 401, 409 or 503. It must have no influence: the field is chosen by the HTTP status, and a
  // client that read the body's status would fill the wrong one.
  const std::string problem = R"({"code":"NOT_FOUND","status":404,"title":"Not Found","type":"about:blank","requestId":"r"})";
  const std::string org = R"({"id":"o1","name":"acme","state":"active","regions":["eu-1"]})";
  const std::string operation = R"({"id":"op-1","kind":"snapshot","state":"cancelled"})";
  // Served once with 202 and once with 200, so that the two teardown cases differ in nothing but
  // the status.
  const std::string plan = R"({"planId":"pl-1","service":"db","blocked":false,"count":0,"projects":[]})";
  const std::string service = R"({"key":"db","enabled":true,"bucket":"B","requires":["s3"]})";
  const std::string enforcement = R"({"enforced":true,"services":[],"source":"setting"})";
  // Only whether a field is filled is compared, not what it holds. That is why a body with a
  // project scope can serve the call that sets an organization's ceiling.
  const std::string override_ = R"({"dimension":"compute.vcpus","limit":8,"scopeType":"project","scopeId":"p1"})";
  const std::string request = R"({"id":"qr-1","status":"approved","routedTo":"operator","desired":8})";

// Pairs the field's own name, made into text by #f, with whether it holds a value. The expected
// name of a case is therefore spelled exactly like the member. The argument r is the Result of a
// call, and the arrow reaches the response inside it.
#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  // Each case gives a name, the status, content type and body to be answered, the call to make,
  // and the one field expected to be filled. An empty last string means that none of the listed
  // fields may be filled. A field left out of the list is not looked at, so a case proves only as
  // much as it lists.
  ExpectFilled({
      {"organizations unauthorized", 401, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListOrganizationsWithResponse(ctx_, nullptr);
         // A call that failed is passed on as an error instead of an empty list. Otherwise it
         // could be mistaken for an answer that filled nothing, which many cases expect. It also
         // keeps FIELD from reaching into a Result that holds no response.
         if (!r) return std::unexpected(r.error());
         // The neighbours 200 and 400 are listed to show that they stay empty when 401 is filled.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON401)};
       },
       "ApplicationproblemJSON401"},
      {"organization created as text", 201, "text/plain", org,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateOrganizationWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // The body is the same organization that fills JSON201 in the next case. Only
         // "text/plain" differs, so the content type alone keeps the field empty.
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON401)};
       },
       ""},
      {"organization created", 201, "application/json", org,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateOrganizationWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // The four problem fields are listed beside JSON201 to show that a success leaves each of
         // them empty.
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON401),
                       FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"organization read declares no 401", 401, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetOrganizationWithResponse(ctx_, "o1");
         if (!r) return std::unexpected(r.error());
         // The call itself succeeds although no field is filled, so a caller who looks only at the
         // typed fields sees nothing of a 401. The body says 404, and the 404 field must stay
         // empty all the same.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"organization delete conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteOrganizationWithResponse(ctx_, "o1");
         if (!r) return std::unexpected(r.error());
         // The same 409 answer is sent to the project deletion in the next case, where it fills
         // nothing. Which statuses have a field is settled for each operation, not for the area as
         // a whole.
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"project delete declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteProjectWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         // No 409 field can be listed for this response, so the case shows that the answer does
         // not slip into the 403 or 404 field instead.
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"project created", 201, "application/json", R"({"id":"p1","name":"web"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateProjectWithResponse(ctx_, "o1", {});
         if (!r) return std::unexpected(r.error());
         // The body holds just an id and a name, which is enough for JSON201 to be filled.
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"operation cancelled", 200, "application/json", operation,
       [&]() -> base::Result<Fields> {
         auto r = client_.CancelOperationWithResponse(ctx_, "p1", "op-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON200"},
      {"operation cancel as text", 200, "text/plain", operation,
       [&]() -> base::Result<Fields> {
         auto r = client_.CancelOperationWithResponse(ctx_, "p1", "op-1");
         if (!r) return std::unexpected(r.error());
         // The counterpart of the case before: same call, status and body, but a content type
         // without "json", so JSON200 stays empty.
         return Fields{FIELD(r, JSON200)};
       },
       ""},
      {"operation cancel conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CancelOperationWithResponse(ctx_, "p1", "op-1");
         if (!r) return std::unexpected(r.error());
         // "application/problem+json" is not "application/json", but it contains "json", and that
         // is enough for the problem fields to be decoded.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"operation read declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetOperationWithResponse(ctx_, "p1", "op-1");
         if (!r) return std::unexpected(r.error());
         // Reading an operation gets the same answer as cancelling it did above, yet fills
         // nothing, because 409 belongs only to the cancellation.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"regions declare no 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListRegionsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // Paired with the next case: a 404 fills nothing for the list of regions but has its own
         // field for the zones of one region.
         return Fields{FIELD(r, JSON200)};
       },
       ""},
      {"zones of a missing region", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListAvailabilityZonesWithResponse(ctx_, "eu-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"resolution refused", 400, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ResolveReferencesWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         // The request is an empty record, which is enough here because the answer is set by the
         // case and does not depend on what was sent.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400)};
       },
       "ApplicationproblemJSON400"},
      {"public services unauthorized", 401, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListPublicServicesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON401)};
       },
       "ApplicationproblemJSON401"},
      {"public services declare no 403", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListPublicServicesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // With 403 in place of the 401 of the case before, the 401 field must stay empty: a close
         // status is not a match.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON401)};
       },
       ""},
      {"services forbidden", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListServicesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         // The full service list does have a 403 field, unlike the public list above, so the same
         // answer is decoded here.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON403"},
      {"service switch refused", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateServiceWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
         // This case and the next list the same three fields and differ only in the status sent,
         // 409 or 503. Together they show that the two problem fields are not mixed up.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON409"},
      {"service switch unavailable", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateServiceWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"teardown accepted", 202, "application/json", plan,
       [&]() -> base::Result<Fields> {
         auto r = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
         // The success of this operation is 202, so its field is JSON202 and there is no JSON200
         // to look at.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON202"},
      {"teardown answered 200", 200, "application/json", plan,
       [&]() -> base::Result<Fields> {
         auto r = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
         // The plan would decode, but 200 is not 202. Statuses are compared exactly and not by
         // their class, so a success with another code leaves the typed field empty.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"teardown refused", 409, "application/problem+json", R"({"code":"PLAN_STALE","status":409,"plan":{}})",
       [&]() -> base::Result<Fields> {
         auto r = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
         // This body carries a plan and lacks the title and type of the common problem body. The
         // 409 field must still be filled, so missing members do not make the decoding fail.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"teardown plan conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.PlanServiceTeardownWithResponse(ctx_, ServiceKey("db"));
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"teardown cancelled", 200, "application/json", service,
       [&]() -> base::Result<Fields> {
         auto r = client_.CancelServiceTeardownWithResponse(ctx_, ServiceKey("db"));
         if (!r) return std::unexpected(r.error());
         // The cancellation answers with the service itself, hence the service body and not a
         // plan.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON200"},
      {"enforcement as text", 200, "text/plain", enforcement,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetQuotaEnforcementWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"service enforcement removed", 200, "application/json", enforcement,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteQuotaServiceEnforcementWithResponse(ctx_, "compute");
         if (!r) return std::unexpected(r.error());
         // This deletion answers 200 with a body, where the override deletion further down answers
         // a bare 204. Deletions in this area do not share one shape.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "JSON200"},
      {"service enforcement already gone", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteQuotaServiceEnforcementWithResponse(ctx_, "compute");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"enforcement put declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.PutQuotaEnforcementWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"ceiling delete declares no 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteOrganizationQuotaCeilingWithResponse(ctx_, "o1", "compute.vcpus");
         if (!r) return std::unexpected(r.error());
         // Only 403 is listed, so a 404 leaves the response without any typed content. A caller
         // has to read the status to learn that the ceiling was not there.
         return Fields{FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"override deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteQuotaOverrideWithResponse(ctx_, "p1", "compute.vcpus");
         if (!r) return std::unexpected(r.error());
         // An empty list of filled fields would also fit an answer that was merely not understood.
         // The status and the empty body are therefore checked directly, and a mismatch becomes an
         // error, which the empty expected name cannot hide.
         if (r->StatusCode() != 204 || !r->Body.empty()) return base::Fail("not a bare 204");
         return Fields{FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"override of a missing project", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.PutQuotaOverrideWithResponse(ctx_, "p1", "compute.vcpus", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"ceiling set", 200, "application/json", override_,
       [&]() -> base::Result<Fields> {
         auto r = client_.PutOrganizationQuotaCeilingWithResponse(ctx_, "o1", "compute.vcpus", {});
         if (!r) return std::unexpected(r.error());
         // The answer is a quota override, here for an organization's ceiling; the scope named in
         // the body is not compared.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400)};
       },
       "JSON200"},
      {"organization quotas declare no 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetOrganizationQuotasWithResponse(ctx_, "o1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"project default delete declares no 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteOrganizationProjectDefaultQuotaWithResponse(ctx_, "o1", "compute.vcpus");
         if (!r) return std::unexpected(r.error());
         // Compare the allocation deletion in the next case: the same 404 fills a field there and
         // none here, so the two deletions cannot share one way of noticing a missing entry.
         return Fields{FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"allocation delete of a missing one", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteOrganizationProjectQuotaWithResponse(ctx_, "o1", "p1", "compute.vcpus");
         if (!r) return std::unexpected(r.error());
         // A status of 404 fills its own field and leaves the 403 field, listed before it, empty.
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"project quotas of a missing project", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetProjectQuotasWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"project quotas as text", 200, "text/plain", R"({"enforced":true,"items":[]})",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetProjectQuotasWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         // The body is written out here because no other case needs it. It is sound JSON, so again
         // only the content type stands in the way.
         return Fields{FIELD(r, JSON200)};
       },
       ""},
      {"request filed", 201, "application/json", request,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateQuotaRequestWithResponse(ctx_, "p1", "compute.vcpus", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"request answered 200", 200, "application/json", request,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateQuotaRequestWithResponse(ctx_, "p1", "compute.vcpus", {});
         if (!r) return std::unexpected(r.error());
         // The same body as in the case before, sent with 200 instead of 201. Filing a request has
         // no 200 field, so nothing is filled although the answer is a success.
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"request create declares no 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateQuotaRequestWithResponse(ctx_, "p1", "compute.vcpus", {});
         if (!r) return std::unexpected(r.error());
         // Each listed problem field has a status other than the 404 sent, so none may be filled,
         // although the body names 404 itself.
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"approval declares no 400", 400, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ApproveQuotaRequestWithResponse(ctx_, "qr-1", {});
         if (!r) return std::unexpected(r.error());
         // Here the status sent is 400 while the body says 404, and this response has a 404 field.
         // It must stay empty, which shows once more that the body's status does not choose the
         // field.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"cancel of a decided request", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CancelQuotaRequestWithResponse(ctx_, "p1", "qr-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"organization denial", 200, "application/json", request,
       [&]() -> base::Result<Fields> {
         auto r = client_.DenyOrganizationQuotaRequestWithResponse(ctx_, "o1", "qr-1", {});
         if (!r) return std::unexpected(r.error());
         // The body says "approved" although the call is a denial. That does not matter, since the
         // case asks only whether JSON200 was filled.
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       "JSON200"},
  });
#undef FIELD
}

}  // namespace
}  // namespace gen
