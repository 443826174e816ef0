// The quota and service resources' calls against the fake platform over
// loopback HTTP: where each kind writes and reads, what a missing entry or
// a 404 means for each, and what destroying writes back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "codegen/generated/resource_organization_quota_default_resource.h"
#include "codegen/generated/resource_organization_quota_resource.h"
#include "codegen/generated/resource_quota_allocation_resource.h"
#include "codegen/generated/resource_quota_default_resource.h"
#include "codegen/generated/resource_quota_enforcement_resource.h"
#include "codegen/generated/resource_quota_override.h"
#include "codegen/generated/resource_quota_override_resource.h"
#include "codegen/generated/resource_service_enablement_resource.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/platform/org_quota.h"
#include "internal/resources/platform/project.h"
#include "internal/resources/platform/quota_settings.h"
#include "internal/resources/platform/service_enablement.h"
#include "tests/fakeapi/fake_platform.h"

namespace platform {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using nlohmann::json;
using types::StringValue;
using quotaOverrideModel = resource_quota_override::QuotaOverrideModel;

class SettingsOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  void SetUp() override {
    // An override replaces the base's SetUp, so it has to be called by hand, and before the
    // records below are added to the fake platform.
    ResourcesOverHTTP::SetUp();
    fake_.Put("/v1/organizations/o-1", {{"id", "o-1"}, {"name", "acme"}});
    // The project names o-1 as its organization, matching the allocation's path, which goes
    // through both.
    fake_.Put("/v1/projects/p-1", {{"id", "p-1"}, {"name", "web"}, {"organizationId", "o-1"}});
  }

  // The method and path of every request since the last clear.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& r : fake_.Requests()) out.push_back(r.method + " " + r.path);
    // Clearing on every call lets each check see just the requests of its own step. A bare Calls()
    // in a test throws away what earlier steps sent.
    fake_.ClearRequests();
    return out;
  }
};

// The same plan goes to all three kinds. The project is set throughout, but only the allocation
// puts p-1 into its path and its id.
orgQuotaModel Planned(std::int64_t limit) {
  orgQuotaModel m;
  m.Id = StringValue::Unknown();
  m.OrganizationId = StringValue::Known("o-1");
  m.ProjectId = StringValue::Known("p-1");
  m.Dimension = StringValue::Known("compute.vcpus");
  m.Limit = types::Int64Value::Known(limit);
  return m;
}

TEST_F(SettingsOverHTTP, OrganizationQuotasWriteReadAndRemoveByKind) {
  struct Case {
    std::unique_ptr<resource::Resource> (*make)();
    const char* path;  // written and removed
    // The default and the allocation are both read from the organization's one list, so each has
    // to pick its own part out of it. The ceiling has a separate list under the admin path.
    const char* read;  // listed
    const char* summary;
    bool missing_organization_is_an_error;
  };
  const std::vector<Case> cases = {
      {resource_organization_quota::NewResource, "/v1/admin/quotas/organizations/o-1/compute.vcpus",
       "/v1/admin/quotas/organizations/o-1", "organization_quota", true},
      {resource_organization_quota_default::NewResource, "/v1/organizations/o-1/quotas/compute.vcpus/project-default",
       "/v1/organizations/o-1/quotas", "organization_quota_default", false},
      {resource_quota_allocation::NewResource, "/v1/organizations/o-1/projects/p-1/quotas/compute.vcpus",
       "/v1/organizations/o-1/quotas", "quota_allocation", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    Configured r = Make(c.make());
    const bool allocation = std::string(c.summary) == "quota_allocation";
    // limit = 0 denies, and is sent.
    resource::CreateResponse created = Create(r, Planned(0));
    // The streamed text is evaluated only when the assertion fails, so indexing the first
    // diagnostic does no harm while the list is empty.
    ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    // Exactly one PUT and no read after it: the new state has to come from the plan and the
    // write's answer.
    EXPECT_THAT(Calls(), ::testing::ElementsAre(std::string("PUT ") + c.path));
    orgQuotaModel state;
    ASSERT_FALSE(created.state.Get(state).HasError());
    EXPECT_EQ(state.Id.ValueString(), allocation ? "o-1/p-1/compute.vcpus" : "o-1/compute.vcpus");
    EXPECT_TRUE(state.ProjectId.Equal(StringValue::Known(allocation ? "p-1" : ""))) << "never null";
    // If nothing was stored, value_or gives a null json whose limit is null as well, so the check
    // fails with a mismatch instead of an exception.
    EXPECT_EQ(fake_.Get(c.path).value_or(json())["limit"], 0);

    // Read finds it in its list; the platform's value wins.
    fake_.Put(c.path, {{"dimension", "compute.vcpus"}, {"limit", 12}, {"scopeId", "o-1"},
                       {"scopeType", "organization"}, {"updatedAt", "2026-01-01T00:00:00Z"}, {"updatedBy", "u"}});
    resource::ReadResponse read = Read(r, state);
    ASSERT_FALSE(read.diagnostics.HasError());
    orgQuotaModel refreshed;
    ASSERT_FALSE(read.state.Get(refreshed).HasError());
    // The state passed in still holds the 0 from the create, so 12 can only have come from the
    // platform.
    EXPECT_EQ(refreshed.Limit.ValueInt64(), 12);
    EXPECT_THAT(Calls(), ::testing::ElementsAre(std::string("GET ") + c.read));

    // Missing from the list: gone.
    ASSERT_TRUE(fake_.Delete(c.path));
    read = Read(r, state);
    EXPECT_FALSE(read.diagnostics.HasError());
    // A null state without an error is how a read reports that the resource is gone; Terraform
    // then plans to create it again.
    EXPECT_TRUE(read.state.Raw().IsNull());

    // The organization answers 404: an error for the ceiling, gone for the rest.
    orgQuotaModel other = state;
    // This organization was never put on the fake platform, so a list read under it is answered
    // 404.
    other.OrganizationId = StringValue::Known("o-gone");
    read = Read(r, other);
    EXPECT_EQ(read.diagnostics.HasError(), c.missing_organization_is_an_error);
    if (c.missing_organization_is_an_error) {
      EXPECT_EQ(read.diagnostics[0].summary, std::string("Read ") + c.summary);
      EXPECT_THAT(read.diagnostics[0].detail, ::testing::StartsWith("http 404: "));
    } else {
      EXPECT_TRUE(read.state.Raw().IsNull());
    }

    // Delete: 404 is done; a 200 is not what a removal answers.
    Calls();
    // The entry was already taken off the fake platform above, so this DELETE meets a 404 and must
    // still succeed.
    EXPECT_FALSE(Delete(r, state).diagnostics.HasError());
    EXPECT_THAT(Calls(), ::testing::ElementsAre(std::string("DELETE ") + c.path));
    // The fault is bound to DELETE and to this kind's path, so it cannot disturb the cases that
    // follow.
    fake_.AddFault({.method = "DELETE", .path_prefix = c.path, .status = 200, .body = "{}"});
    resource::DeleteResponse deleted = Delete(r, state);
    ASSERT_TRUE(deleted.diagnostics.HasError());
    EXPECT_EQ(deleted.diagnostics[0].summary, std::string("Delete ") + c.summary);
    EXPECT_EQ(deleted.diagnostics[0].detail, "http 200: {}");
    // Drops the failed DELETE from the log, since the next kind starts by expecting a single PUT.
    Calls();
  }
}

TEST_F(SettingsOverHTTP, QuotaDefaultDestroyRestoresTheBuiltInValue) {
  Configured r = Make(resource_quota_default::NewResource());
  const std::string path = "/v1/admin/quotas/defaults/compute.vcpus";
  quotaDefaultModel plan;
  plan.Id = StringValue::Unknown();
  plan.Dimension = StringValue::Known("compute.vcpus");
  plan.Limit = types::Int64Value::Known(-1);
  // Built-in limit, service and unit are for the platform to supply, so the plan has them unknown.
  // The create must fill them from the answer, for example 64 as the built-in limit.
  plan.BuiltinLimit = types::Int64Value::Unknown();
  plan.Service = StringValue::Unknown();
  plan.Unit = StringValue::Unknown();
  resource::CreateResponse created = Create(r, plan);
  ASSERT_FALSE(created.diagnostics.HasError());
  quotaDefaultModel state;
  ASSERT_FALSE(created.state.Get(state).HasError());
  EXPECT_EQ(state.Limit.ValueInt64(), -1) << "unlimited is sent as -1";
  EXPECT_EQ(state.BuiltinLimit.ValueInt64(), 64);
  EXPECT_EQ(state.Service.ValueString(), "compute");
  EXPECT_EQ(state.Id.ValueString(), "compute.vcpus");
  Calls();

  // Set apart from its built-in value: the value is written back.
  ASSERT_FALSE(Delete(r, state).diagnostics.HasError());
  // The destroy lists the defaults, compares the limit of -1 with the built-in 64, and writes 64.
  // No DELETE is sent: the entry stays, back at its built-in value.
  EXPECT_THAT(Calls(), ::testing::ElementsAre("GET /v1/admin/quotas/defaults", "PUT " + path));
  auto after = fake_.Get(path);
  ASSERT_TRUE(after);
  EXPECT_EQ((*after)["limit"], 64);
  // At its built-in value, or no longer listed: nothing is written.
  ASSERT_FALSE(Delete(r, state).diagnostics.HasError());
  // The state passed in is the old one, with its limit still at -1. That no PUT follows shows that
  // the decision rests on the fresh list and not on the stored limit.
  EXPECT_THAT(Calls(), ::testing::ElementsAre("GET /v1/admin/quotas/defaults"));
  ASSERT_TRUE(fake_.Delete(path));
  ASSERT_FALSE(Delete(r, state).diagnostics.HasError());
  EXPECT_THAT(Calls(), ::testing::ElementsAre("GET /v1/admin/quotas/defaults"));
  // A list that fails is an error, not a removal.
  fake_.FailNext(1, 403, "", "/v1/admin/quotas/defaults");
  // The entry is already deleted at this point, so a read that took the failed list for an empty
  // one would wrongly report the dimension as gone.
  resource::ReadResponse read = Read(r, state);
  ASSERT_TRUE(read.diagnostics.HasError());
  EXPECT_EQ(read.diagnostics[0].summary, "Read quota default");
  // The failure was set for one request only, so the same read now gets the real list.
  read = Read(r, state);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.Raw().IsNull()) << "a dimension no longer listed is gone";
}

TEST_F(SettingsOverHTTP, QuotaEnforcementPerServiceAndInstallWide) {
  Configured r = Make(resource_quota_enforcement::NewResource());
  quotaEnforcementModel plan;
  plan.Id = StringValue::Unknown();
  plan.Service = StringValue::Known("compute");
  plan.Enforced = types::BoolValue::Known(false);
  resource::CreateResponse created = Create(r, plan);
  ASSERT_FALSE(created.diagnostics.HasError());
  quotaEnforcementModel state;
  ASSERT_FALSE(created.state.Get(state).HasError());
  EXPECT_EQ(state.Id.ValueString(), "compute");
  EXPECT_FALSE(state.Enforced.ValueBool());
  EXPECT_THAT(Calls(), ::testing::ElementsAre("PUT /v1/admin/quotas/enforcement/services/compute"));

  // Dropped from the setting: gone on refresh.
  ASSERT_FALSE(Delete(r, state).diagnostics.HasError());
  EXPECT_THAT(Calls(), ::testing::ElementsAre("DELETE /v1/admin/quotas/enforcement/services/compute"));
  resource::ReadResponse read = Read(r, state);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.Raw().IsNull());
  // A second delete is answered 404: done.
  EXPECT_FALSE(Delete(r, state).diagnostics.HasError());
  // Clears the read and the second DELETE, so the next check sees the install-wide PUT alone.
  Calls();

  // The install-wide switch: written, always found, destroyed without a call.
  plan.Service = StringValue::Null();
  created = Create(r, plan);
  ASSERT_FALSE(created.diagnostics.HasError());
  ASSERT_FALSE(created.state.Get(state).HasError());
  EXPECT_EQ(state.Id.ValueString(), "install");
  EXPECT_THAT(Calls(), ::testing::ElementsAre("PUT /v1/admin/quotas/enforcement"));
  EXPECT_FALSE(Delete(r, state).diagnostics.HasError());
  EXPECT_THAT(Calls(), ::testing::IsEmpty());
  // The plan was reused with enforced still false. Since the destroy makes no call, the platform
  // keeps the value last written instead of going back to some default.
  EXPECT_EQ(fake_.Get("/v1/admin/quotas/enforcement").value_or(json())["enforced"], false);
}

TEST_F(SettingsOverHTTP, QuotaOverrideTakesTheDefaultProjectAndReadsItsList) {
  Configured r = Make(resource_quota_override::NewResource());
  quotaOverrideModel plan;
  plan.Id = StringValue::Unknown();
  // Left open as when the configuration names no project. The resource then uses the provider's
  // default project, which is p-1 here and has to reach the state, the id and the path.
  plan.ProjectId = StringValue::Unknown();
  plan.Dimension = StringValue::Known("network.vpcs.count");
  plan.Limit = types::Int64Value::Known(3);
  resource::CreateResponse created = Create(r, plan);
  ASSERT_FALSE(created.diagnostics.HasError());
  quotaOverrideModel state;
  ASSERT_FALSE(created.state.Get(state).HasError());
  EXPECT_EQ(state.ProjectId.ValueString(), "p-1");
  EXPECT_EQ(state.Id.ValueString(), "p-1/network.vpcs.count");
  EXPECT_THAT(Calls(), ::testing::ElementsAre("PUT /v1/admin/quotas/projects/p-1/network.vpcs.count"));

  resource::ReadResponse read = Read(r, state);
  ASSERT_FALSE(read.diagnostics.HasError());
  EXPECT_FALSE(read.state.Raw().IsNull());
  ASSERT_TRUE(fake_.Delete("/v1/admin/quotas/projects/p-1/network.vpcs.count"));
  read = Read(r, state);
  EXPECT_TRUE(read.state.Raw().IsNull());
  // A project the platform does not know: an error, not a removal.
  state.ProjectId = StringValue::Known("p-gone");
  read = Read(r, state);
  // As with the organization's ceiling, an entry counts as gone only when the list was answered
  // without it. A list that could not be read says nothing about the entry, and dropping the state
  // would lose track of it.
  ASSERT_TRUE(read.diagnostics.HasError());
  EXPECT_EQ(read.diagnostics[0].summary, "Read quota override");

  // Without any project, nothing is sent.
  Configured bare = MakeWithProject(resource_quota_override::NewResource(), "");
  Calls();
  // The plan's project is still unknown and this resource was set up with an empty default, so
  // there is no project to put in the path.
  created = Create(bare, plan);
  ASSERT_TRUE(created.diagnostics.HasError());
  EXPECT_EQ(created.diagnostics[0].summary, "Missing project");
  EXPECT_THAT(Calls(), ::testing::IsEmpty());
}

TEST_F(SettingsOverHTTP, ServiceEnablementDestroySwitchesBackOnOnlyWhatItMay) {
  Configured r = Make(resource_service_enablement::NewResource());
  const auto state = [](const char* key, bool enabled) {
    serviceEnablementModel m;
    m.Id = StringValue::Known(key);
    m.Key = StringValue::Known(key);
    m.Enabled = types::BoolValue::Known(enabled);
    // Each case claims to be available and switchable and, by the argument passed below, disabled.
    // Going by the stored state alone, all five would be switched on; the calls differ only
    // because the destroy asks the platform first.
    m.Available = types::BoolValue::Known(true);
    m.Switchable = types::BoolValue::Known(true);
    m.Summary = StringValue::Known("");
    m.Reason = StringValue::Known("");
    return m;
  };
  struct Case {
    const char* key;
    std::vector<std::string> calls;
  };
  // The test sets up none of these services itself; their states come with the fixture's fake
  // platform, and changing them there changes the calls expected here.
  const std::vector<Case> cases = {
      {"backup", {"GET /v1/admin/services/backup"}},                                  // enabled
      {"asg", {"GET /v1/admin/services/asg"}},                                        // unavailable
      {"security", {"GET /v1/admin/services/security"}},                              // not switchable
      {"k8s", {"GET /v1/admin/services/k8s", "PATCH /v1/admin/services/k8s"}},       // switched off
      {"nosuch", {"GET /v1/admin/services/nosuch"}},                                  // 404
  };
  for (const Case& c : cases) {
    resource::DeleteResponse deleted = Delete(r, state(c.key, false));
    EXPECT_FALSE(deleted.diagnostics.HasError()) << c.key;
    EXPECT_EQ(Calls(), c.calls) << c.key;
  }
  // The model passed in had enabled set to false, so a true on the platform shows that the destroy
  // changed the flag before it built the PATCH body.
  EXPECT_EQ(fake_.Get("/v1/admin/services/k8s").value_or(json())["enabled"], true);
}

}  // namespace
}  // namespace platform
