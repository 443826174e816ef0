// What is particular to the tenancy API (api/openapi/tenancy.yaml) without
// the wire: organizations and projects, long-running operations, regions and
// zones, branding, summaries and reference resolution, the managed services
// with their teardown, and the quota operations. The operations of the area,
// path segments and the enumerations. Over loopback HTTP against the fake
// platform, the requests are in tenancy_requests_test.cpp, the answers in
// tenancy_answers_test.cpp and tenancy_records_test.cpp.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/tenancy.gen.h"
#include "api/tests/area_requests.h"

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

// The lookups prove that the described operations contain the table, and the size check proves
// that they hold nothing more, so together they show the two sets are equal. That works because
// the names in the table are distinct: a repeated row would be found twice and would hide one
// missing operation in the count. An operation added to tenancy.yaml needs a row in the table and
// a new total below.
TEST(TenancyOperations, TheAreaHoldsExactlyItsOperations) {
  // The result is looked up by operation name, and each entry pairs the method with the path.
  const auto described = areatest::AreaOperations("tenancy");
  // The loop below walks the table, so an operation that is in the description but has no row
  // would pass it unnoticed. This comparison is what catches it.
  EXPECT_EQ(described.size(), std::size(kTenancyOperations));
  // The literal is a second, independent count. Taking the same operation out of both the
  // description and the table would keep the two sizes equal, but 57 against 58 still fails here.
  EXPECT_EQ(described.size(), 58u);
  for (const auto& want : kTenancyOperations) {
    auto it = described.find(want.name);
    // This has to be an assertion that ends the test, because the next two lines read through the
    // iterator. The first missing name therefore stops the loop, and later rows are not compared
    // in that run.
    ASSERT_NE(it, described.end()) << want.name << " is not in tenancy.yaml";
    // Method and path are expectations rather than assertions, so a row that is wrong in both is
    // reported twice and the loop goes on to the next operation.
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// This checks the same table against the list for the whole platform. Sizes are left out on
// purpose, since that list may hold operations of other areas: the table has to be a subset of it,
// with equal methods and paths. A row can thus agree with tenancy.yaml in the test above and still
// fail here if the two sources differ.
TEST(TenancyOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty list is taken to mean that the source could not be read, and the test is skipped.
  // Without this line the first row, ListOrganizations, would fail as missing and look like a real
  // difference.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kTenancyOperations) {
    auto it = listed.find(want.name);
    // As above, the iterator is read on the next lines, so a name that is not found must end the
    // test.
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Without the wire ------------------------------------------------------------

TEST(TenancyPaths, ParametersStayInTheirOneSegment) {
  // A path parameter may contain a slash or a space and must still fill one segment, or the
  // request would reach a different route. With organization "o 1/x" the space becomes %20 and the
  // slash %2F, giving /v1/organizations/o%201%2Fx; a raw slash would add a fourth segment. Dots
  // need no escape, so network.vpcs.count stays as it is. The rows with two parameters also fix
  // which argument goes into which segment.
  struct Case {
    const char* name;
    // The builders run while the table is initialized, and nothing is sent: a row holds either a
    // finished request or the error from building it. This is why these cases need no fake
    // platform, and why the loop must look at the result before the URL.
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
    // The URL can be read only from a request that was built, so a failed build ends the test
    // here. The error text is evaluated on that failure branch alone, which is why it is fine to
    // ask for it in the message.
    ASSERT_TRUE(c.built) << c.name << ": " << c.built.error().Text();
    // Escapes are compared literally, with upper case hex digits. A space is %20 in a path, while
    // the query strings in the upgrade request tests write it as a plus sign, so the two escapers
    // are not interchangeable.
    EXPECT_EQ(c.built->url, c.want) << c.name;
  }
}

// The enumeration types can be constructed from any text, and Valid() tells afterwards whether the
// text is one of the listed values. ServiceKey("my svc/x") in the path test above relies on this:
// it is outside the list and still builds a request. The accepted values guard against one being
// dropped, the refused ones against the check becoming too loose.
TEST(TenancyEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    // Each enumeration is a type of its own, so a lambda hides the type behind one signature from
    // text to bool. That lets a single loop run all the rows.
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
    // The refused values are mostly near misses, and the spelling matters per type. OperationState
    // takes "cancelled" and refuses "canceled", while QuotaRequestStatus does the opposite.
    // "unenforced" is valid for EffectiveQuotaSource but not for EffectiveQuotaConfiguredSource,
    // and "unavailable" is valid for a zone but not for a region. Similar types must not be merged
    // or have their lists copied from one another.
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
    // Type and value are both in the message, since the line number is the same for all rows.
    // Expectations let one run report every value that is wrong.
    for (const char* v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    // The quotes make an empty or blank value visible in the failure text.
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
