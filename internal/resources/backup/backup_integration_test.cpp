// The backup resources' calls against the fake platform over loopback HTTP:
// what a create sends and keeps, and the statuses a delete accepts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/resources/common/over_http_test_support.h"
#include "codegen/generated/resource_backup_vault.h"
#include "codegen/generated/resource_backup_vault_resource.h"
#include "tests/fakeapi/fake_platform.h"

namespace backup {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::Value;
using backupVaultModel = resource_backup_vault::BackupVaultModel;

// The resources configured with the provider's Client, which starts with no
// default project: each is made in the project it is given.
class BackupOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  common::testing::TestClientOptions ClientOptions() const override {
    return {.project = "", .retry_max = std::nullopt, .version = "0.0.1"};
  }
  Configured Make(std::unique_ptr<resource::Resource> r, std::string project) {
    return MakeWithProject(std::move(r), std::move(project));
  }
};

backupVaultModel PlannedVault() {
  backupVaultModel m;
  m.Id = types::StringValue::Unknown();
  m.ProjectId = types::StringValue::Unknown();
  m.Name = types::StringValue::Known("weekly");
  m.DisplayName = types::StringValue::Unknown();
  return m;
}

TEST_F(BackupOverHTTP, ACreateNeedsAProjectAndKeepsThePlannedValues) {
  auto none = Make(resource_backup_vault::NewResource(), "");
  resource::CreateResponse refused = Create(none, PlannedVault());
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Missing project");
  EXPECT_TRUE(fake_.Requests().empty());

  auto c = Make(resource_backup_vault::NewResource(), "p-1");
  resource::CreateResponse resp = Create(c, PlannedVault());
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  backupVaultModel state;
  ASSERT_FALSE(resp.state.Get(state).HasError());
  EXPECT_EQ(state.ProjectId.ValueString(), "p-1");
  EXPECT_EQ(state.DisplayName.ValueString(), "weekly");
  EXPECT_TRUE(state.Tags.IsNull());
  ASSERT_EQ(fake_.Requests().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(fake_.Requests()[0].body), (nlohmann::json{{"name", "weekly"}}));
  // The platform's own random key, not a deterministic one: the same create
  // again is a new request (and the name is taken).
  resource::CreateResponse again = Create(c, PlannedVault());
  ASSERT_TRUE(again.diagnostics.HasError());
  EXPECT_EQ(again.diagnostics[0].summary, "Create backup vault");
  EXPECT_NE(again.diagnostics[0].detail.find("409"), std::string::npos);
}

TEST_F(BackupOverHTTP, DeletesAcceptOnly204And404) {
  auto c = Make(resource_backup_vault::NewResource(), "p-1");
  resource::CreateResponse created = Create(c, PlannedVault());
  ASSERT_FALSE(created.diagnostics.HasError());
  backupVaultModel state;
  ASSERT_FALSE(created.state.Get(state).HasError());
  const std::string path = "/v1/projects/p-1/backup/vaults/" + state.Id.ValueString();
  struct Case {
    int status;  // 0: no fault
    bool ok;
  };
  for (const Case& tc : std::vector<Case>{{200, false}, {409, false}, {0, true}, {404, true}}) {
    if (tc.status != 0) fake_.FailNext(1, tc.status, "", path, "DELETE");
    resource::DeleteResponse resp = Delete(c, state);
    EXPECT_EQ(resp.diagnostics.HasError(), !tc.ok) << tc.status;
    if (!tc.ok) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Delete backup vault") << tc.status;
    }
  }
  EXPECT_FALSE(fake_.Get(path));
}

}  // namespace
}  // namespace backup
