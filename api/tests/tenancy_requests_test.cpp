// The tenancy API's requests (api/openapi/tenancy.yaml) as they reach the
// fake platform over loopback HTTP: the paging and filter queries, and the
// exact JSON of the bodies (e-mail addresses bare, limits of 0 and -1
// written) with the bodyless POSTs.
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

// Query keys: only the set ones, in declaration order, escaped as query
// components; "page_token" in snake case, the filters in camel case.
TEST_F(TenancyOverHTTP, QueriesKeepTheirOrderKeysAndEscaping) {
  // All parameter objects are declared ahead of the table because its lambdas capture them by
  // reference and run only in the loop further down; they must live until then.
  ListOrganizationsParams unset_orgs;
  ListOrganizationsParams zero_limit;
  // A limit of 0 that was set is sent as "limit=0", while an unset one leaves the key out.
  // Presence decides, not the value.
  zero_limit.Limit = 0;
  ListOrganizationsParams page;
  page.Limit = 10;
  // The token holds the characters that would break a query apart: the space becomes "+", "&"
  // becomes "%26" and "=" becomes "%3D", so "a b&c=d" travels as "a+b%26c%3Dd".
  page.PageToken = "a b&c=d";
  ListProjectsInOrganizationParams org_page;
  // A slash is escaped as well, giving "t%2F1".
  org_page.PageToken = "t/1";
  ListProjectsParams projects;
  projects.Limit = 2;
  ListOperationsParams target_only;
  // Only the last of the four filters is set, so the query must start with it and have no empty
  // keys or stray "&" in front.
  target_only.TargetId = "vol 1/a";
  ListOperationsParams every_filter;
  every_filter.State = ListOperationsParamsState(ListOperationsParamsState::kCancelled);
  every_filter.Kind = "snapshot";
  every_filter.TargetType = "volume";
  every_filter.TargetId = "v-1";
  ListOperationsParams odd_state;
  // The spelling with one "l" differs from kCancelled, which goes out as "cancelled". The client
  // doesn't check the value against the enumeration and sends it as given.
  odd_state.State = ListOperationsParamsState("canceled");
  ListQuotaRequestsParams status_and_project;
  // Two filters are set and the ones between them are not, so the query has to join the first and
  // the last directly: "status=pending&projectId=p1".
  status_and_project.Status = "pending";
  status_and_project.ProjectId = "p1";
  ListQuotaRequestsParams every_request_filter;
  every_request_filter.Status = "approved";
  every_request_filter.RoutedTo = "organization";
  every_request_filter.OrganizationId = "o1";
  every_request_filter.ProjectId = "p1";
  ListQuotaRequestsParams unset_requests;
  ListOrganizationQuotaRequestsParams routed;
  // The route is set before the status on purpose of the check below: the query reads
  // "status=denied&routedTo=operator", so the order comes from the declaration and not from the
  // assignments.
  routed.RoutedTo = "operator";
  routed.Status = "denied";
  ListProjectQuotaRequestsParams odd_status;
  // This status is a plain string without a list of values, so even text with a space is sent, as
  // "any+thing".
  odd_status.Status = "any thing";

  // Each operation returns a result type of its own; the lambdas reduce them to a bool so that one
  // table can hold them all. The query is written as it appears on the wire, already escaped.
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::string path;
    const char* query;
  } cases[] = {
      {"organizations without params", [&] { return bool(client_.ListOrganizationsWithResponse(ctx_, nullptr)); },
       "/v1/organizations", ""},
      {"organizations with nothing set", [&] { return bool(client_.ListOrganizationsWithResponse(ctx_, &unset_orgs)); },
       "/v1/organizations", ""},
      {"organizations with limit 0", [&] { return bool(client_.ListOrganizationsWithResponse(ctx_, &zero_limit)); },
       "/v1/organizations", "limit=0"},
      {"organizations page", [&] { return bool(client_.ListOrganizationsWithResponse(ctx_, &page)); },
       "/v1/organizations", "limit=10&page_token=a+b%26c%3Dd"},
      {"projects of an organization",
       [&] { return bool(client_.ListProjectsInOrganizationWithResponse(ctx_, "o1", &org_page)); },
       "/v1/organizations/o1/projects", "page_token=t%2F1"},
      {"every project", [&] { return bool(client_.ListProjectsWithResponse(ctx_, &projects)); }, "/v1/projects",
       "limit=2"},
      {"operations on one target", [&] { return bool(client_.ListOperationsWithResponse(ctx_, "p1", &target_only)); },
       "/v1/projects/p1/operations", "targetId=vol+1%2Fa"},
      {"operations by every filter",
       [&] { return bool(client_.ListOperationsWithResponse(ctx_, "p1", &every_filter)); },
       "/v1/projects/p1/operations", "state=cancelled&kind=snapshot&targetType=volume&targetId=v-1"},
      {"operations in a state outside the list",
       [&] { return bool(client_.ListOperationsWithResponse(ctx_, "p1", &odd_state)); }, "/v1/projects/p1/operations",
       "state=canceled"},
      {"quota requests without params", [&] { return bool(client_.ListQuotaRequestsWithResponse(ctx_, nullptr)); },
       "/v1/admin/quotas/requests", ""},
      {"quota requests with nothing set",
       [&] { return bool(client_.ListQuotaRequestsWithResponse(ctx_, &unset_requests)); },
       "/v1/admin/quotas/requests", ""},
      {"quota requests by status and project",
       [&] { return bool(client_.ListQuotaRequestsWithResponse(ctx_, &status_and_project)); },
       "/v1/admin/quotas/requests", "status=pending&projectId=p1"},
      {"quota requests by every filter",
       [&] { return bool(client_.ListQuotaRequestsWithResponse(ctx_, &every_request_filter)); },
       "/v1/admin/quotas/requests", "status=approved&routedTo=organization&organizationId=o1&projectId=p1"},
      {"organization quota requests",
       [&] { return bool(client_.ListOrganizationQuotaRequestsWithResponse(ctx_, "o1", &routed)); },
       "/v1/organizations/o1/quota-requests", "status=denied&routedTo=operator"},
      {"project quota requests",
       [&] { return bool(client_.ListProjectQuotaRequestsWithResponse(ctx_, "p1", &odd_status)); },
       "/v1/projects/p1/quota-requests", "status=any+thing"},
  };
  // No answer is set in this test, so each call gets the fixture's 204 without a body. That is
  // enough for success and leaves nothing to decode, which keeps the test to the request alone.
  for (const auto& c : cases) {
    // The fake collects requests across calls, so it is emptied before each case; otherwise the
    // requests of earlier cases would still be there when OnlyRequest() looks.
    fake_.ClearRequests();
    // A failed call ends the test, as there may be no request to look at. The checks after it only
    // record a mismatch, so one run shows all the differing parts of a case.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, "GET") << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // The whole query is compared, so an extra key, a changed order or another escaping shows up,
    // and an empty string means that no parameter was sent.
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// What each request carries: method, path, content type and the exact body.
TEST_F(TenancyOverHTTP, RequestsCarryTheirExactBodies) {
  // The name is left untouched and still goes out as "name":"", so a forgotten name reaches the
  // platform instead of being stopped in the client.
  CreateOrganizationRequest empty_name;
  CreateOrganizationRequest with_contact;
  with_contact.Name = "acme";
  // The contact is set but has nothing in it, which is written as {}. Left unset, as in the
  // request above, the key is missing altogether.
  with_contact.BillingContact = OrganizationBillingContact{};
  CreateOrganizationRequest named_email;
  named_email.Name = "acme";
  named_email.BillingContact = OrganizationBillingContact{};
  // The display name is dropped when the body is built and only the address between the angle
  // brackets is sent.
  named_email.BillingContact->Email = Email("Ann Example <ann@example.com>");
  UpdateOrganizationRequest image_settings;
  // Both levels are set and empty, so the body keeps the nesting, {"settings":{"images":{}}}, and
  // doesn't shrink to {}.
  image_settings.Settings = OrganizationSettings{};
  image_settings.Settings->Images = OrganizationImageSettings{};
  UpdateOrganizationRequest no_regions;
  // An empty list that was set is sent as "regions":[], while an update with nothing set sends {}.
  // Code that means to leave the regions alone must not set the list.
  no_regions.Regions = List<std::string>::Empty();
  UpdateOrganizationRequest no_public_images;
  // The inner false is a set value and therefore written. Compare the empty image settings above,
  // which leave the flag out.
  no_public_images.Settings = OrganizationSettings{OrganizationImageSettings{false}};
  CreateProjectRequest project;
  project.Name = "web";
  // A false that was set has to reach the platform, so it must not be dropped as if it were a
  // default.
  project.DefaultVpc = false;
  // Tags are written as an object, one key for each tag. The three fields are assigned in another
  // order than they are sent: the body has defaultVpc, name and tags, sorted.
  project.Tags = Tags{{"env", "dev"}};
  UpdateProjectRequest project_regions;
  project_regions.Regions = List<std::string>{"eu-1"};
  ResolveRequest resolve_empty;
  // The refs are always part of this body, so a list that was never set is sent as null and an
  // empty one as []. The table has a case for both, and callers with nothing to resolve get []
  // only by setting it.
  resolve_empty.Refs = List<ResolveRef>::Empty();
  ResolveRequest resolve_one;
  // The fields are given by position. The middle one is unset and leaves no key behind, so the
  // body holds just the id and the type.
  resolve_one.Refs = List<ResolveRef>{ResolveRef{"vol-1", std::nullopt, "volume"}};
  resolve_one.ProjectId = "p1";
  // Nothing is set here, and the body still says "enabled":false. A request made by default
  // therefore switches the service off; to switch it on the field must be set.
  UpdateServiceRequest off;
  PutQuotaDefaultRequest unlimited;
  // The limit is sent as -1, and the case next to it sends a default request as 0, so the two stay
  // distinct on the wire.
  unlimited.Limit = -1;
  // As with the service switch, a request left as it is made says "enforced":false. It serves both
  // the global and the single service's case, which differ only in their path.
  PutQuotaEnforcementRequest not_enforced;
  // The limit is never assigned and goes out as 0, so a forgotten limit is not an absent one. The
  // ceiling, the override and the allocation share this request.
  PutQuotaOverrideRequest deny_all;
  PutQuotaOverrideRequest negative;
  // The client checks no range: -5 is sent as it stands, and judging it is left to the platform.
  negative.Limit = -5;
  DecideQuotaRequestRequest with_reason;
  // The reason is optional; the approval case passes a default request and sends {}, without an
  // empty reason.
  with_reason.Reason = "ok by finance";
  CreateQuotaRequestRequest ask;
  // Both fields are set here. The default request in the case before it sends "desired":0 and
  // leaves the justification out, so only the amount is written regardless.
  ask.Desired = 64;
  ask.Justification = "launch";

  // This table adds the method, the content type and the body to what the query table holds. Again
  // the lambdas refer to the requests above and run only in the loop.
  struct Case {
    std::string name;
    std::function<bool()> call;
    std::string method;
    std::string path;
    std::string content_type;  // "" for none
    std::string body;
  } cases[] = {
      {"organization with an empty name",
       [&] { return bool(client_.CreateOrganizationWithResponse(ctx_, empty_name)); }, "POST", "/v1/organizations",
       "application/json", R"({"name":""})"},
      {"organization with an empty contact",
       [&] { return bool(client_.CreateOrganizationWithResponse(ctx_, with_contact)); }, "POST", "/v1/organizations",
       "application/json", R"({"billingContact":{},"name":"acme"})"},
      {"contact e-mail sent bare",
       [&] { return bool(client_.CreateOrganizationWithResponse(ctx_, named_email)); }, "POST", "/v1/organizations",
       "application/json", R"({"billingContact":{"email":"ann@example.com"},"name":"acme"})"},
      {"organization update with nothing set",
       [&] { return bool(client_.UpdateOrganizationWithResponse(ctx_, "o1", {})); }, "PATCH", "/v1/organizations/o1",
       "application/json", "{}"},
      {"organization update with empty image settings",
       [&] { return bool(client_.UpdateOrganizationWithResponse(ctx_, "o1", image_settings)); }, "PATCH",
       "/v1/organizations/o1", "application/json", R"({"settings":{"images":{}}})"},
      {"organization update blocking nothing",
       [&] { return bool(client_.UpdateOrganizationWithResponse(ctx_, "o1", no_public_images)); }, "PATCH",
       "/v1/organizations/o1", "application/json", R"({"settings":{"images":{"blockPublicSharing":false}}})"},
      {"organization update to no regions",
       [&] { return bool(client_.UpdateOrganizationWithResponse(ctx_, "o1", no_regions)); }, "PATCH",
       "/v1/organizations/o1", "application/json", R"({"regions":[]})"},
      {"organization delete", [&] { return bool(client_.DeleteOrganizationWithResponse(ctx_, "o1")); }, "DELETE",
       "/v1/organizations/o1", "", ""},
      {"project create", [&] { return bool(client_.CreateProjectWithResponse(ctx_, "o1", project)); }, "POST",
       "/v1/organizations/o1/projects", "application/json",
       R"({"defaultVpc":false,"name":"web","tags":{"env":"dev"}})"},
      {"project update with nothing set", [&] { return bool(client_.UpdateProjectWithResponse(ctx_, "p1", {})); },
       "PATCH", "/v1/projects/p1", "application/json", "{}"},
      {"project update of regions",
       [&] { return bool(client_.UpdateProjectWithResponse(ctx_, "p1", project_regions)); }, "PATCH",
       "/v1/projects/p1", "application/json", R"({"regions":["eu-1"]})"},
      {"operation cancel is a delete", [&] { return bool(client_.CancelOperationWithResponse(ctx_, "p1", "op-1")); },
       "DELETE", "/v1/projects/p1/operations/op-1", "", ""},
      {"resolve with refs never set", [&] { return bool(client_.ResolveReferencesWithResponse(ctx_, {})); }, "POST",
       "/v1/resolve", "application/json", R"({"refs":null})"},
      {"resolve with no refs", [&] { return bool(client_.ResolveReferencesWithResponse(ctx_, resolve_empty)); },
       "POST", "/v1/resolve", "application/json", R"({"refs":[]})"},
      {"resolve one ref", [&] { return bool(client_.ResolveReferencesWithResponse(ctx_, resolve_one)); }, "POST",
       "/v1/resolve", "application/json", R"({"projectId":"p1","refs":[{"id":"vol-1","type":"volume"}]})"},
      {"service switched off",
       [&] { return bool(client_.UpdateServiceWithResponse(ctx_, ServiceKey(ServiceKey::kS3), off)); }, "PATCH",
       "/v1/admin/services/s3", "application/json", R"({"enabled":false})"},
      {"teardown of an empty plan id",
       [&] { return bool(client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {})); }, "POST",
       "/v1/admin/services/db/teardown", "application/json", R"({"planId":""})"},
      {"teardown plan has no body",
       [&] { return bool(client_.PlanServiceTeardownWithResponse(ctx_, ServiceKey(ServiceKey::kClientVpn))); },
       "POST", "/v1/admin/services/client-vpn/teardown-plan", "", ""},
      {"teardown cancel has no body",
       [&] { return bool(client_.CancelServiceTeardownWithResponse(ctx_, ServiceKey("k8s"))); }, "POST",
       "/v1/admin/services/k8s/teardown/cancel", "", ""},
      {"default of 0", [&] { return bool(client_.PutQuotaDefaultWithResponse(ctx_, "network.vpcs.count", {})); },
       "PUT", "/v1/admin/quotas/defaults/network.vpcs.count", "application/json", R"({"limit":0})"},
      {"default unlimited",
       [&] { return bool(client_.PutQuotaDefaultWithResponse(ctx_, "network.vpcs.count", unlimited)); }, "PUT",
       "/v1/admin/quotas/defaults/network.vpcs.count", "application/json", R"({"limit":-1})"},
      {"enforcement off", [&] { return bool(client_.PutQuotaEnforcementWithResponse(ctx_, not_enforced)); }, "PUT",
       "/v1/admin/quotas/enforcement", "application/json", R"({"enforced":false})"},
      {"service enforcement off",
       [&] { return bool(client_.PutQuotaServiceEnforcementWithResponse(ctx_, "compute", not_enforced)); }, "PUT",
       "/v1/admin/quotas/enforcement/services/compute", "application/json", R"({"enforced":false})"},
      {"service enforcement removed",
       [&] { return bool(client_.DeleteQuotaServiceEnforcementWithResponse(ctx_, "compute")); }, "DELETE",
       "/v1/admin/quotas/enforcement/services/compute", "", ""},
      {"ceiling of 0",
       [&] { return bool(client_.PutOrganizationQuotaCeilingWithResponse(ctx_, "o1", "compute.vcpus", deny_all)); },
       "PUT", "/v1/admin/quotas/organizations/o1/compute.vcpus", "application/json", R"({"limit":0})"},
      {"override of 0",
       [&] { return bool(client_.PutQuotaOverrideWithResponse(ctx_, "p1", "compute.vcpus", deny_all)); }, "PUT",
       "/v1/admin/quotas/projects/p1/compute.vcpus", "application/json", R"({"limit":0})"},
      {"override removed", [&] { return bool(client_.DeleteQuotaOverrideWithResponse(ctx_, "p1", "compute.vcpus")); },
       "DELETE", "/v1/admin/quotas/projects/p1/compute.vcpus", "", ""},
      {"project default below 0",
       [&] {
         // The path names only the organization and the dimension, with "project-default" at its
         // end; no project id is involved.
         return bool(client_.PutOrganizationProjectDefaultQuotaWithResponse(ctx_, "o1", "compute.vcpus", negative));
       },
       "PUT", "/v1/organizations/o1/quotas/compute.vcpus/project-default", "application/json", R"({"limit":-5})"},
      {"allocation of 0",
       [&] {
         // The organization, the project and the dimension are passed in the order in which the
         // path has them. The body is the same as for a ceiling or an override, so the path alone
         // tells these operations apart.
         return bool(client_.PutOrganizationProjectQuotaWithResponse(ctx_, "o1", "p1", "compute.vcpus", deny_all));
       },
       "PUT", "/v1/organizations/o1/projects/p1/quotas/compute.vcpus", "application/json", R"({"limit":0})"},
      {"allocation removed",
       [&] { return bool(client_.DeleteOrganizationProjectQuotaWithResponse(ctx_, "o1", "p1", "compute.vcpus")); },
       "DELETE", "/v1/organizations/o1/projects/p1/quotas/compute.vcpus", "", ""},
      {"approval without a reason", [&] { return bool(client_.ApproveQuotaRequestWithResponse(ctx_, "qr-1", {})); },
       "POST", "/v1/admin/quotas/requests/qr-1/actions/approve", "application/json", "{}"},
      {"denial with a reason",
       [&] { return bool(client_.DenyOrganizationQuotaRequestWithResponse(ctx_, "o1", "qr-1", with_reason)); },
       "POST", "/v1/organizations/o1/quota-requests/qr-1/actions/deny", "application/json",
       R"({"reason":"ok by finance"})"},
      {"cancel has no body", [&] { return bool(client_.CancelQuotaRequestWithResponse(ctx_, "p1", "qr-1")); }, "POST",
       "/v1/projects/p1/quota-requests/qr-1/actions/cancel", "", ""},
      {"request for 0 without a justification",
       [&] { return bool(client_.CreateQuotaRequestWithResponse(ctx_, "p1", "compute.vcpus", {})); }, "POST",
       "/v1/projects/p1/quotas/compute.vcpus/requests", "application/json", R"({"desired":0})"},
      {"request with a justification",
       [&] { return bool(client_.CreateQuotaRequestWithResponse(ctx_, "p1", "compute.vcpus", ask)); }, "POST",
       "/v1/projects/p1/quotas/compute.vcpus/requests", "application/json",
       R"({"desired":64,"justification":"launch"})"},
  };
  for (const auto& c : cases) {
    // Emptying the list first ties the request read below to this case and to no earlier one.
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // None of these operations takes a query, so anything after the path would be a mistake in
    // building the address.
    EXPECT_EQ(r.query, "") << c.name;
    // A request without a body must not announce a type either; for those cases the header reads
    // as an empty string.
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    // The comparison is by bytes, so the order of keys, the white space and the presence of each
    // optional key all count, not just the meaning of the JSON.
    EXPECT_EQ(r.body, c.body) << c.name;
  }

  // An e-mail address that does not parse fails the build; nothing is sent.
  CreateOrganizationRequest bad_email;
  bad_email.Name = "acme";
  // The address is accepted when the record is made and is parsed only when the body is built, so
  // the error appears at the call and not here.
  bad_email.BillingContact = OrganizationBillingContact{Email("not an address"), std::nullopt};
  // The last case of the table left its request behind, which would make the check for an empty
  // list fail.
  fake_.ClearRequests();
  EXPECT_FALSE(client_.CreateOrganizationWithResponse(ctx_, bad_email));
  // A false result alone could also come from a bad answer. The empty list shows that the call
  // stopped before anything went out.
  EXPECT_TRUE(fake_.Requests().empty());
}

}  // namespace
}  // namespace gen
