// What is particular to the tenancy API (api/openapi/tenancy.yaml):
// organizations and projects, long-running operations, regions and zones,
// branding, summaries and reference resolution, the managed services with
// their teardown, and the quota operations. The paging and filter queries,
// the exact JSON of the bodies (e-mail addresses bare, limits of 0 and -1
// written), the bodyless POSTs, which typed field each declared status
// fills over loopback HTTP against the fake platform, the refused teardown's
// body kept whole, and what the records decode.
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
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ---------------------------------------------

constexpr areatest::Listed kTenancyOperations[] = {
    // Organizations and projects.
    {"ListOrganizations", "GET", "/v1/organizations"},
    {"CreateOrganization", "POST", "/v1/organizations"},
    {"DeleteOrganization", "DELETE", "/v1/organizations/{organizationId}"},
    {"GetOrganization", "GET", "/v1/organizations/{organizationId}"},
    {"UpdateOrganization", "PATCH", "/v1/organizations/{organizationId}"},
    {"ListProjectsInOrganization", "GET", "/v1/organizations/{organizationId}/projects"},
    {"CreateProject", "POST", "/v1/organizations/{organizationId}/projects"},
    {"ListProjects", "GET", "/v1/projects"},
    {"DeleteProject", "DELETE", "/v1/projects/{projectId}"},
    {"GetProject", "GET", "/v1/projects/{projectId}"},
    {"UpdateProject", "PATCH", "/v1/projects/{projectId}"},
    // Long-running operations.
    {"ListOperations", "GET", "/v1/projects/{projectId}/operations"},
    {"CancelOperation", "DELETE", "/v1/projects/{projectId}/operations/{operationId}"},
    {"GetOperation", "GET", "/v1/projects/{projectId}/operations/{operationId}"},
    // Regions, zones, branding, summary, resolution and public services.
    {"GetProjectSummary", "GET", "/v1/projects/{projectId}/summary"},
    {"ListRegions", "GET", "/v1/regions"},
    {"GetRegion", "GET", "/v1/regions/{regionName}"},
    {"ListAvailabilityZones", "GET", "/v1/regions/{regionName}/availability-zones"},
    {"GetAvailabilityZone", "GET", "/v1/regions/{regionName}/availability-zones/{azName}"},
    {"ListAllAvailabilityZones", "GET", "/v1/availability-zones"},
    {"GetBranding", "GET", "/v1/branding"},
    {"ResolveReferences", "POST", "/v1/resolve"},
    {"ListPublicServices", "GET", "/v1/services"},
    // Service administration and teardown.
    {"ListServices", "GET", "/v1/admin/services"},
    {"GetService", "GET", "/v1/admin/services/{key}"},
    {"UpdateService", "PATCH", "/v1/admin/services/{key}"},
    {"GetServiceTeardown", "GET", "/v1/admin/services/{key}/teardown"},
    {"ExecuteServiceTeardown", "POST", "/v1/admin/services/{key}/teardown"},
    {"PlanServiceTeardown", "POST", "/v1/admin/services/{key}/teardown-plan"},
    {"CancelServiceTeardown", "POST", "/v1/admin/services/{key}/teardown/cancel"},
    // Quota defaults, dimensions and enforcement.
    {"ListQuotaDefaults", "GET", "/v1/admin/quotas/defaults"},
    {"PutQuotaDefault", "PUT", "/v1/admin/quotas/defaults/{dimension}"},
    {"ListQuotaDimensions", "GET", "/v1/admin/quotas/dimensions"},
    {"GetQuotaEnforcement", "GET", "/v1/admin/quotas/enforcement"},
    {"PutQuotaEnforcement", "PUT", "/v1/admin/quotas/enforcement"},
    {"DeleteQuotaServiceEnforcement", "DELETE", "/v1/admin/quotas/enforcement/services/{service}"},
    {"PutQuotaServiceEnforcement", "PUT", "/v1/admin/quotas/enforcement/services/{service}"},
    // Organization quota ceilings and project quota overrides.
    {"ListOrganizationQuotaCeilings", "GET", "/v1/admin/quotas/organizations/{organizationId}"},
    {"DeleteOrganizationQuotaCeiling", "DELETE", "/v1/admin/quotas/organizations/{organizationId}/{dimension}"},
    {"PutOrganizationQuotaCeiling", "PUT", "/v1/admin/quotas/organizations/{organizationId}/{dimension}"},
    {"ListQuotaOverrides", "GET", "/v1/admin/quotas/projects/{projectId}"},
    {"DeleteQuotaOverride", "DELETE", "/v1/admin/quotas/projects/{projectId}/{dimension}"},
    {"PutQuotaOverride", "PUT", "/v1/admin/quotas/projects/{projectId}/{dimension}"},
    // Organization and project quotas.
    {"GetOrganizationQuotas", "GET", "/v1/organizations/{organizationId}/quotas"},
    {"DeleteOrganizationProjectDefaultQuota", "DELETE",
     "/v1/organizations/{organizationId}/quotas/{dimension}/project-default"},
    {"PutOrganizationProjectDefaultQuota", "PUT", "/v1/organizations/{organizationId}/quotas/{dimension}/project-default"},
    {"DeleteOrganizationProjectQuota", "DELETE",
     "/v1/organizations/{organizationId}/projects/{projectId}/quotas/{dimension}"},
    {"PutOrganizationProjectQuota", "PUT", "/v1/organizations/{organizationId}/projects/{projectId}/quotas/{dimension}"},
    {"GetProjectQuotas", "GET", "/v1/projects/{projectId}/quotas"},
    // Quota requests.
    {"ListQuotaRequests", "GET", "/v1/admin/quotas/requests"},
    {"ApproveQuotaRequest", "POST", "/v1/admin/quotas/requests/{requestId}/actions/approve"},
    {"DenyQuotaRequest", "POST", "/v1/admin/quotas/requests/{requestId}/actions/deny"},
    {"ListOrganizationQuotaRequests", "GET", "/v1/organizations/{organizationId}/quota-requests"},
    {"ApproveOrganizationQuotaRequest", "POST",
     "/v1/organizations/{organizationId}/quota-requests/{requestId}/actions/approve"},
    {"DenyOrganizationQuotaRequest", "POST", "/v1/organizations/{organizationId}/quota-requests/{requestId}/actions/deny"},
    {"ListProjectQuotaRequests", "GET", "/v1/projects/{projectId}/quota-requests"},
    {"CancelQuotaRequest", "POST", "/v1/projects/{projectId}/quota-requests/{requestId}/actions/cancel"},
    {"CreateQuotaRequest", "POST", "/v1/projects/{projectId}/quotas/{dimension}/requests"},
};

TEST(TenancyOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("tenancy");
  EXPECT_EQ(described.size(), std::size(kTenancyOperations));
  EXPECT_EQ(described.size(), 58u);
  for (const auto& want : kTenancyOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in tenancy.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(TenancyOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kTenancyOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -----------------------------------------------------------

// A fake platform whose every /v1/ request gets the answer set last with
// Answer(), so that any status, content type and body reaches any operation.
class TenancyOverHTTP : public areatest::AnsweringTest {
 protected:
  TenancyOverHTTP() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

// Query keys: only the set ones, in declaration order, escaped as query
// components; "page_token" in snake case, the filters in camel case.
TEST_F(TenancyOverHTTP, QueriesKeepTheirOrderKeysAndEscaping) {
  ListOrganizationsParams unset_orgs;
  ListOrganizationsParams zero_limit;
  zero_limit.Limit = 0;
  ListOrganizationsParams page;
  page.Limit = 10;
  page.PageToken = "a b&c=d";
  ListProjectsInOrganizationParams org_page;
  org_page.PageToken = "t/1";
  ListProjectsParams projects;
  projects.Limit = 2;
  ListOperationsParams target_only;
  target_only.TargetId = "vol 1/a";
  ListOperationsParams every_filter;
  every_filter.State = ListOperationsParamsState(ListOperationsParamsState::kCancelled);
  every_filter.Kind = "snapshot";
  every_filter.TargetType = "volume";
  every_filter.TargetId = "v-1";
  ListOperationsParams odd_state;
  odd_state.State = ListOperationsParamsState("canceled");
  ListQuotaRequestsParams status_and_project;
  status_and_project.Status = "pending";
  status_and_project.ProjectId = "p1";
  ListQuotaRequestsParams every_request_filter;
  every_request_filter.Status = "approved";
  every_request_filter.RoutedTo = "organization";
  every_request_filter.OrganizationId = "o1";
  every_request_filter.ProjectId = "p1";
  ListQuotaRequestsParams unset_requests;
  ListOrganizationQuotaRequestsParams routed;
  routed.RoutedTo = "operator";
  routed.Status = "denied";
  ListProjectQuotaRequestsParams odd_status;
  odd_status.Status = "any thing";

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
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, "GET") << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// What each request carries: method, path, content type and the exact body.
TEST_F(TenancyOverHTTP, RequestsCarryTheirExactBodies) {
  CreateOrganizationRequest empty_name;
  CreateOrganizationRequest with_contact;
  with_contact.Name = "acme";
  with_contact.BillingContact = OrganizationBillingContact{};
  CreateOrganizationRequest named_email;
  named_email.Name = "acme";
  named_email.BillingContact = OrganizationBillingContact{};
  named_email.BillingContact->Email = Email("Ann Example <ann@example.com>");
  UpdateOrganizationRequest image_settings;
  image_settings.Settings = OrganizationSettings{};
  image_settings.Settings->Images = OrganizationImageSettings{};
  UpdateOrganizationRequest no_regions;
  no_regions.Regions = List<std::string>::Empty();
  UpdateOrganizationRequest no_public_images;
  no_public_images.Settings = OrganizationSettings{OrganizationImageSettings{false}};
  CreateProjectRequest project;
  project.Name = "web";
  project.DefaultVpc = false;
  project.Tags = Tags{{"env", "dev"}};
  UpdateProjectRequest project_regions;
  project_regions.Regions = List<std::string>{"eu-1"};
  ResolveRequest resolve_empty;
  resolve_empty.Refs = List<ResolveRef>::Empty();
  ResolveRequest resolve_one;
  resolve_one.Refs = List<ResolveRef>{ResolveRef{"vol-1", std::nullopt, "volume"}};
  resolve_one.ProjectId = "p1";
  UpdateServiceRequest off;
  PutQuotaDefaultRequest unlimited;
  unlimited.Limit = -1;
  PutQuotaEnforcementRequest not_enforced;
  PutQuotaOverrideRequest deny_all;
  PutQuotaOverrideRequest negative;
  negative.Limit = -5;
  DecideQuotaRequestRequest with_reason;
  with_reason.Reason = "ok by finance";
  CreateQuotaRequestRequest ask;
  ask.Desired = 64;
  ask.Justification = "launch";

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
         return bool(client_.PutOrganizationProjectDefaultQuotaWithResponse(ctx_, "o1", "compute.vcpus", negative));
       },
       "PUT", "/v1/organizations/o1/quotas/compute.vcpus/project-default", "application/json", R"({"limit":-5})"},
      {"allocation of 0",
       [&] {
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
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }

  // An e-mail address that does not parse fails the build; nothing is sent.
  CreateOrganizationRequest bad_email;
  bad_email.Name = "acme";
  bad_email.BillingContact = OrganizationBillingContact{Email("not an address"), std::nullopt};
  fake_.ClearRequests();
  EXPECT_FALSE(client_.CreateOrganizationWithResponse(ctx_, bad_email));
  EXPECT_TRUE(fake_.Requests().empty());
}

// Which typed field each answer fills: the first declared status equal to the
// answer's, with "json" in its content type; nothing else.
TEST_F(TenancyOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string problem = R"({"code":"NOT_FOUND","status":404,"title":"Not Found","type":"about:blank","requestId":"r"})";
  const std::string org = R"({"id":"o1","name":"acme","state":"active","regions":["eu-1"]})";
  const std::string operation = R"({"id":"op-1","kind":"snapshot","state":"cancelled"})";
  const std::string plan = R"({"planId":"pl-1","service":"db","blocked":false,"count":0,"projects":[]})";
  const std::string service = R"({"key":"db","enabled":true,"bucket":"B","requires":["s3"]})";
  const std::string enforcement = R"({"enforced":true,"services":[],"source":"setting"})";
  const std::string override_ = R"({"dimension":"compute.vcpus","limit":8,"scopeType":"project","scopeId":"p1"})";
  const std::string request = R"({"id":"qr-1","status":"approved","routedTo":"operator","desired":8})";

#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  struct Case {
    std::string name;
    int status;
    std::string content_type;
    std::string body;
    std::function<base::Result<Fields>()> call;
    std::string filled;  // the one field filled, "" for none
  } cases[] = {
      {"organizations unauthorized", 401, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListOrganizationsWithResponse(ctx_, nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON401)};
       },
       "ApplicationproblemJSON401"},
      {"organization created as text", 201, "text/plain", org,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateOrganizationWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON401)};
       },
       ""},
      {"organization created", 201, "application/json", org,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateOrganizationWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON401),
                       FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"organization read declares no 401", 401, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetOrganizationWithResponse(ctx_, "o1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"organization delete conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteOrganizationWithResponse(ctx_, "o1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"project delete declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteProjectWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"project created", 201, "application/json", R"({"id":"p1","name":"web"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateProjectWithResponse(ctx_, "o1", {});
         if (!r) return std::unexpected(r.error());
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
         return Fields{FIELD(r, JSON200)};
       },
       ""},
      {"operation cancel conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CancelOperationWithResponse(ctx_, "p1", "op-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"operation read declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetOperationWithResponse(ctx_, "p1", "op-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"regions declare no 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListRegionsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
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
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON401)};
       },
       ""},
      {"services forbidden", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListServicesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON403"},
      {"service switch refused", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateServiceWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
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
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON202"},
      {"teardown answered 200", 200, "application/json", plan,
       [&]() -> base::Result<Fields> {
         auto r = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"teardown refused", 409, "application/problem+json", R"({"code":"PLAN_STALE","status":409,"plan":{}})",
       [&]() -> base::Result<Fields> {
         auto r = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
         if (!r) return std::unexpected(r.error());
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
         return Fields{FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"override deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteQuotaOverrideWithResponse(ctx_, "p1", "compute.vcpus");
         if (!r) return std::unexpected(r.error());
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
         return Fields{FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"allocation delete of a missing one", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteOrganizationProjectQuotaWithResponse(ctx_, "o1", "p1", "compute.vcpus");
         if (!r) return std::unexpected(r.error());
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
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"request create declares no 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateQuotaRequestWithResponse(ctx_, "p1", "compute.vcpus", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"approval declares no 400", 400, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ApproveQuotaRequestWithResponse(ctx_, "qr-1", {});
         if (!r) return std::unexpected(r.error());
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
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       "JSON200"},
  };
#undef FIELD
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    auto fields = c.call();
    ASSERT_TRUE(fields) << c.name << ": " << fields.error().Text();
    for (const auto& [field, set] : *fields) EXPECT_EQ(set, field == c.filled) << c.name << ": " << field;
  }
}

// The refused teardown's 409 body is kept whole, whichever variant it is;
// the caller reads it as a conflict or as a problem. Only a body that is not
// JSON fails the call.
TEST_F(TenancyOverHTTP, ARefusedTeardownKeepsItsWholeBody) {
  const std::string conflict =
      R"({"code":"TEARDOWN_BLOCKED","detail":"a volume is attached","plan":{"blocked":true,"count":1,)"
      R"("finalSnapshots":0,"planId":"pl-2","projects":[{"items":[{"action":"delete","blocker":"attached",)"
      R"("id":"vol-1","kind":"volume","projectId":"p1"}],"projectId":"p1"}],"service":"db"},"status":409,)"
      R"("title":"Conflict","type":"about:blank"})";
  Answer(409, "application/problem+json", conflict);
  auto rsp = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->ApplicationproblemJSON409);
  const ServiceTeardownRefusal& refusal = *rsp->ApplicationproblemJSON409;
  EXPECT_EQ(refusal.MarshalJSON(), rsp->Body);  // the fake adds a requestId to problem bodies

  auto [as_conflict, conflict_status] = refusal.AsServiceTeardownConflict();
  ASSERT_TRUE(conflict_status) << conflict_status.error().Text();
  EXPECT_EQ(as_conflict.Code, ServiceTeardownConflictCode(ServiceTeardownConflictCode::kTEARDOWNBLOCKED));
  EXPECT_EQ(as_conflict.Plan.PlanId, "pl-2");
  ASSERT_EQ(as_conflict.Plan.Projects.size(), 1u);
  EXPECT_EQ(as_conflict.Plan.Projects[0].Items.at(0).Blocker, "attached");
  EXPECT_FALSE(as_conflict.Plan.Projects[0].OrgName);
  auto as_problem = refusal.AsProblem();
  ASSERT_TRUE(as_problem) << as_problem.status.error().Text();
  EXPECT_EQ(as_problem.value.Code, "TEARDOWN_BLOCKED");
  EXPECT_EQ(as_problem.value.Status, 409);
  EXPECT_EQ(as_problem.value.Detail, "a volume is attached");
  EXPECT_FALSE(as_problem.value.RequestId.empty());
  EXPECT_FALSE(as_problem.value.Details);

  // Parsed from the bytes alone: exactly what came, nothing added.
  base::http::Response bare;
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
  Answer(409, "application/problem+json", plain);
  auto problem_rsp = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
  ASSERT_TRUE(problem_rsp && problem_rsp->ApplicationproblemJSON409);
  auto busy = problem_rsp->ApplicationproblemJSON409->AsProblem();
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy.value.Code, "SERVICE_BUSY");
  auto empty_plan = problem_rsp->ApplicationproblemJSON409->AsServiceTeardownConflict();
  ASSERT_TRUE(empty_plan);
  EXPECT_EQ(empty_plan.value.Code.Value(), "SERVICE_BUSY");
  EXPECT_EQ(empty_plan.value.Plan, ServiceTeardownPlan{});

  // Any JSON goes in whole, even what neither variant reads.
  Answer(409, "application/problem+json", "[1,2]");
  auto array_rsp = client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {});
  ASSERT_TRUE(array_rsp && array_rsp->ApplicationproblemJSON409);
  EXPECT_EQ(array_rsp->ApplicationproblemJSON409->MarshalJSON(), "[1,2]");
  auto not_a_problem = array_rsp->ApplicationproblemJSON409->AsProblem();
  EXPECT_FALSE(not_a_problem);
  EXPECT_EQ(not_a_problem.status.error().Text(), "json: cannot unmarshal array into value of type Problem");

  Answer(409, "application/problem+json", "{refused");
  EXPECT_FALSE(client_.ExecuteServiceTeardownWithResponse(ctx_, ServiceKey("db"), {}));
}

// The refusal's own operations, without a wire.
TEST(TenancyModels, RefusalHoldsBytesAndMergesVariants) {
  ServiceTeardownRefusal none;
  EXPECT_EQ(none.MarshalJSON(), "null");
  EXPECT_FALSE(none.AsProblem());  // nothing to decode

  // UnmarshalJSON keeps any bytes, JSON or not, and never fails.
  for (const char* bytes : {R"({"b":1, "a":2})", "", "not json", "null"}) {
    ServiceTeardownRefusal r;
    r.UnmarshalJSON(bytes);
    EXPECT_EQ(r.MarshalJSON(), bytes);
  }

  // A failed decoding still gives the record as far as it was filled.
  ServiceTeardownRefusal partial;
  partial.UnmarshalJSON(R"({"code":"PLAN_STALE","plan":{"planId":"pl-1","service":5}})");
  auto [stale, stale_status] = partial.AsServiceTeardownConflict();
  EXPECT_FALSE(stale_status);
  EXPECT_EQ(stale.Code.Value(), "PLAN_STALE");
  EXPECT_EQ(stale.Plan.PlanId, "pl-1");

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
  conflict.Plan.Projects = List<ServiceTeardownPlanProjects>::Empty();

  ServiceTeardownRefusal merged;
  ASSERT_TRUE(merged.FromProblem(problem));
  EXPECT_EQ(merged.MarshalJSON(), *EncodeJSONBody(problem));
  ASSERT_TRUE(merged.MergeServiceTeardownConflict(conflict));
  EXPECT_EQ(merged.MarshalJSON(),
            R"({"code":"PLAN_STALE","detail":"stale","details":{"x":1},"plan":{"blocked":false,"count":0,)"
            R"("finalSnapshots":0,"planId":"pl-2","projects":[],"service":""},"requestId":"r-1","status":409,)"
            R"("title":"Conflict","type":"about:blank"})");
  EXPECT_TRUE(merged.AsProblem());
  EXPECT_EQ(merged.AsServiceTeardownConflict().value.Plan.PlanId, "pl-2");

  // Merging into nothing merges into an empty object; into bytes that are not
  // JSON it fails and leaves nothing held.
  ServiceTeardownRefusal fresh;
  ASSERT_TRUE(fresh.MergeProblem(problem));
  EXPECT_EQ(fresh.MarshalJSON(), *EncodeJSONBody(problem));
  ServiceTeardownRefusal broken;
  broken.UnmarshalJSON("{oops");
  EXPECT_FALSE(broken.MergeProblem(problem));
  EXPECT_EQ(broken.MarshalJSON(), "null");

  // A record as a member: its held bytes are written as they are.
  ServiceTeardownRefusal member;
  member.UnmarshalJSON(R"({"z":1,"a":[true]})");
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
  ASSERT_TRUE(org && org->JSON200) << (org ? org->Body : org.error().Text());
  EXPECT_EQ(org->JSON200->State.Value(), "archived");
  EXPECT_FALSE(org->JSON200->State.Valid());
  ASSERT_TRUE(org->JSON200->BillingContact && org->JSON200->BillingContact->Email);
  EXPECT_EQ(org->JSON200->BillingContact->Email->value, "billing@example.com");
  ASSERT_TRUE(org->JSON200->Settings && org->JSON200->Settings->Images);
  EXPECT_FALSE(org->JSON200->Settings->Images->BlockPublicSharing);
  EXPECT_FALSE(org->JSON200->DeletedAt);

  Answer(200, "application/json", R"({"items":[{"id":"o1","billingContact":{"email":"no address"}}]})");
  EXPECT_FALSE(client_.ListOrganizationsWithResponse(ctx_, nullptr));

  Answer(200, "application/json", R"({"id":"op-1","kind":"import","state":"running","targetType":"image"})");
  auto op = client_.GetOperationWithResponse(ctx_, "p1", "op-1");
  ASSERT_TRUE(op && op->JSON200);
  EXPECT_EQ(op->JSON200->State, OperationState(OperationState::kRunning));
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
  EXPECT_EQ(summary->JSON200->Counts.Vpcs, 0);

  Answer(200, "application/json", "{}");
  auto branding = client_.GetBrandingWithResponse(ctx_);
  ASSERT_TRUE(branding && branding->JSON200);
  EXPECT_EQ(*branding->JSON200, Branding{});

  Answer(200, "application/json", R"({"items":[{"name":"eu-1","state":"unavailable"}]})");
  auto regions = client_.ListRegionsWithResponse(ctx_);
  ASSERT_TRUE(regions && regions->JSON200);
  EXPECT_FALSE(regions->JSON200->Items.at(0).State.Valid());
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
  EXPECT_EQ(defaults->JSON200->Items.at(0).Limit, -1);
  EXPECT_FALSE(defaults->JSON200->Items.at(0).UpdatedAt);
  EXPECT_FALSE(defaults->JSON200->Items.at(0).UpdatedBy);

  Answer(200, "application/json", R"({"items":[{"dimension":"compute.vcpus","limit":8,"scopeType":"tenant"}]})");
  auto overrides = client_.ListQuotaOverridesWithResponse(ctx_, "p1");
  ASSERT_TRUE(overrides && overrides->JSON200);
  EXPECT_EQ(overrides->JSON200->Items.at(0).ScopeType.Value(), "tenant");
  EXPECT_EQ(overrides->JSON200->Items.at(0).UpdatedAt, Time{});

  Answer(200, "application/json",
         R"({"enforced":true,"items":[{"dimension":"storage.bytes","limit":1099511627776,"source":"unenforced"}]})");
  auto quotas = client_.GetProjectQuotasWithResponse(ctx_, "p1");
  ASSERT_TRUE(quotas && quotas->JSON200);
  const auto& q = quotas->JSON200->Items.at(0);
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
  EXPECT_FALSE(oq.Projects.at(0).Allocation);

  Answer(200, "application/json", R"({"items":[{"id":"qr-1","status":"withdrawn","routedTo":"organization"}]})");
  auto requests = client_.ListProjectQuotaRequestsWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(requests && requests->JSON200);
  const auto& qr = requests->JSON200->Items.at(0);
  EXPECT_EQ(qr.Status.Value(), "withdrawn");
  EXPECT_EQ(qr.RoutedTo, QuotaRequestRoutedTo(QuotaRequestRoutedTo::kOrganization));
  EXPECT_FALSE(qr.DecidedAt);
  EXPECT_FALSE(qr.DecidedBy);
  EXPECT_FALSE(qr.DecisionReason);
}

// --- Without the wire ------------------------------------------------------------

TEST(TenancyPaths, ParametersStayInTheirOneSegment) {
  struct Case {
    const char* name;
    base::Result<base::http::Request> built;
    const char* want;
  } cases[] = {
      {"organization with a slash and a space", NewGetOrganizationRequest("http://h/", "o 1/x"),
       "http://h/v1/organizations/o%201%2Fx"},
      {"project with a slash", NewDeleteProjectRequest("http://h/", "p/1"), "http://h/v1/projects/p%2F1"},
      {"operation with a slash", NewGetOperationRequest("http://h/", "p1", "op/1"),
       "http://h/v1/projects/p1/operations/op%2F1"},
      {"region and zone in order", NewGetAvailabilityZoneRequest("http://h/", "eu 1", "a/b"),
       "http://h/v1/regions/eu%201/availability-zones/a%2Fb"},
      {"service key outside the list", NewGetServiceRequest("http://h/", ServiceKey("my svc/x")),
       "http://h/v1/admin/services/my%20svc%2Fx"},
      {"dimension keeps its dots", NewPutQuotaDefaultRequest("http://h/", "network.vpcs.count", PutQuotaDefaultRequest{}),
       "http://h/v1/admin/quotas/defaults/network.vpcs.count"},
      {"allocation path in order",
       NewDeleteOrganizationProjectQuotaRequest("http://h/", "o1", "p1", "compute.vcpus"),
       "http://h/v1/organizations/o1/projects/p1/quotas/compute.vcpus"},
      {"under a base path", NewListRegionsRequest("http://h/api/"), "http://h/api/v1/regions"},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(c.built) << c.name << ": " << c.built.error().Text();
    EXPECT_EQ(c.built->url, c.want) << c.name;
  }
}

TEST(TenancyEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
    std::vector<const char*> refused;
  } cases[] = {
      {"OrganizationState", [](const char* v) { return OrganizationState(v).Valid(); },
       {"active", "deleted", "creating", "deleting", "suspended"}, {"", "Active"}},
      {"ProjectState", [](const char* v) { return ProjectState(v).Valid(); },
       {"active", "deleted", "creating", "deleting", "suspended"}, {"archived"}},
      {"OperationState", [](const char* v) { return OperationState(v).Valid(); },
       {"failed", "pending", "running", "cancelled", "succeeded"}, {"canceled"}},
      {"ListOperationsParamsState", [](const char* v) { return ListOperationsParamsState(v).Valid(); },
       {"failed", "pending", "running", "cancelled", "succeeded"}, {"canceled"}},
      {"RegionState", [](const char* v) { return RegionState(v).Valid(); }, {"active", "deleted", "draining"},
       {"unavailable"}},
      {"AvailabilityZoneState", [](const char* v) { return AvailabilityZoneState(v).Valid(); },
       {"active", "deleted", "draining", "unavailable"}, {"down"}},
      {"PublicServiceStateWaitsFor", [](const char* v) { return PublicServiceStateWaitsFor(v).Valid(); },
       {"rgw", "ceph"}, {"osd"}},
      {"ServiceKey", [](const char* v) { return ServiceKey(v).Valid(); },
       {"db", "s3", "asg", "k8s", "backup", "secrets", "security", "client-vpn"}, {"client_vpn", "DB"}},
      {"ServiceStateBucket", [](const char* v) { return ServiceStateBucket(v).Valid(); }, {"B", "C"},
       {"A", "b", "BC", ""}},
      {"ServiceStateWaitsFor", [](const char* v) { return ServiceStateWaitsFor(v).Valid(); }, {"rgw", "ceph"}, {""}},
      {"ServiceStateListProfile", [](const char* v) { return ServiceStateListProfile(v).Valid(); },
       {"cluster", "single-node"}, {"single_node"}},
      {"ServiceTeardownStateState", [](const char* v) { return ServiceTeardownStateState(v).Valid(); },
       {"done", "running"}, {"pending"}},
      {"ServiceTeardownItemAction", [](const char* v) { return ServiceTeardownItemAction(v).Valid(); },
       {"delete", "final-snapshot-then-delete"}, {"snapshot"}},
      {"ServiceTeardownConflictCode", [](const char* v) { return ServiceTeardownConflictCode(v).Valid(); },
       {"PLAN_STALE", "TEARDOWN_BLOCKED"}, {"plan_stale"}},
      {"QuotaDefaultSource", [](const char* v) { return QuotaDefaultSource(v).Valid(); }, {"table", "builtin"},
       {"default"}},
      {"QuotaEnforcementSource", [](const char* v) { return QuotaEnforcementSource(v).Valid(); },
       {"default", "setting"}, {"table"}},
      {"QuotaOverrideScopeType", [](const char* v) { return QuotaOverrideScopeType(v).Valid(); },
       {"project", "organization", "org_allocation", "org_project_default"}, {"org-allocation"}},
      {"EffectiveQuotaSource", [](const char* v) { return EffectiveQuotaSource(v).Valid(); },
       {"system", "builtin", "default", "override", "unenforced", "organization"}, {""}},
      {"EffectiveQuotaConfiguredSource", [](const char* v) { return EffectiveQuotaConfiguredSource(v).Valid(); },
       {"system", "builtin", "default", "override", "organization"}, {"unenforced", ""}},
      {"QuotaRequestStatus", [](const char* v) { return QuotaRequestStatus(v).Valid(); },
       {"denied", "pending", "approved", "canceled"}, {"cancelled", ""}},
      {"QuotaRequestRoutedTo", [](const char* v) { return QuotaRequestRoutedTo(v).Valid(); },
       {"operator", "organization"}, {""}},
  };
  for (const auto& c : cases) {
    for (const char* v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
