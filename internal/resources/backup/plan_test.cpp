// velmora_backup_plan's request bodies and the copy of the platform's record,
// as its description gives them.
#include "codegen/generated/resource_backup_plan_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/gen/json.h"

namespace backup {
namespace {

namespace types = tf::types;
using backupPlanModel = resource_backup_plan::BackupPlanModel;
using resource_backup_plan::CreateBody;
using resource_backup_plan::UpdateBody;

// A plan as it stands before its create: the identifier, display name and vault are unknown. The
// volumes, selector and tags are left at their defaults, so a test that needs them known sets them
// itself.
backupPlanModel Planned() {
  backupPlanModel m;
  m.Id = types::StringValue::Unknown();
  m.ProjectId = types::StringValue::Known("p-1");
  m.Name = types::StringValue::Known("nightly");
  m.DisplayName = types::StringValue::Unknown();
  m.VaultId = types::StringValue::Unknown();
  m.ScheduleCron = types::StringValue::Known("0 3 * * *");
  m.RetentionCount = types::Int64Value::Known(7);
  m.Enabled = types::BoolValue::Known(true);
  return m;
}

// Comparing the encoded text also shows which fields are absent, because a field without a value
// writes no key.
std::string Encoded(const auto& body) {
  gen::JSONWriter w;
  EXPECT_TRUE(gen::EncodeJSON(w, body));
  return w.Take();
}

TEST(BackupPlan, BodiesSendWhatTheyMust) {
  const base::Context ctx = base::Context::Background();
  tf::diag::Diagnostics diags;
  backupPlanModel m = Planned();
  m.VolumeIds = types::ListValue::Must(types::StringType(), {});
  m.TagSelector = types::MapValue::Must(types::StringType(), {{"backup", types::StringValue::Known("yes")}});
  m.Tags = types::MapValue::Must(types::StringType(), {});
  // The unknown display name and vault are missing here, and so are the empty volumes and tags.
  // Only the selector, which holds an entry, is sent among the collections.
  EXPECT_EQ(Encoded(CreateBody(m, diags)),
            R"({"enabled":true,"name":"nightly","retentionCount":7,"scheduleCron":"0 3 * * *",)"
            R"("tagSelector":{"backup":"yes"}})");
  // Known but empty is not the same as unknown: this vault identifier does reach the body.
  m.VaultId = types::StringValue::Known("");
  EXPECT_EQ(CreateBody(m, diags).VaultId, "");

  // An update clears what the configuration no longer holds.
  backupPlanModel removed = Planned();
  // False must be sent as a value and not dropped as if it were unset.
  removed.Enabled = types::BoolValue::Known(false);
  EXPECT_EQ(Encoded(UpdateBody(removed, diags)),
            R"({"enabled":false,"retentionCount":7,"scheduleCron":"0 3 * * *","tagSelector":{},"tags":{},)"
            R"("volumeIds":[]})");
  EXPECT_FALSE(diags.HasError());
}

TEST(BackupPlan, CopyKeepsEmptyCollectionsAsPlanned) {
  gen::BackupPlan p;
  auto v = gen::ParseJSON(R"({"id":"bp-1","projectId":"p-1","name":"nightly","displayName":"nightly",
      "enabled":true,"retentionCount":7,"scheduleCron":"0 3 * * *","tagSelector":{},"tags":{},
      "vaultId":"bv-default","volumeIds":[]})");
  ASSERT_TRUE(v);
  ASSERT_TRUE(gen::DecodeJSON(*v, p, ""));
  // The volumes are known and empty while the selector and tags are unset. The record returns all
  // three empty, so any difference after the copy comes from the model's earlier values.
  backupPlanModel m = Planned();
  m.VolumeIds = types::ListValue::Must(types::StringType(), {});
  tf::diag::Diagnostics diags;
  resource_backup_plan::Sync(m, p, diags);
  EXPECT_EQ(m.VolumeIds, types::ListValue::Must(types::StringType(), {}));
  EXPECT_TRUE(m.TagSelector.IsNull());
  EXPECT_TRUE(m.Tags.IsNull());
  // The vault was unknown in the plan and takes the identifier the platform reports.
  EXPECT_EQ(m.VaultId.ValueString(), "bv-default");
  EXPECT_EQ(m.Id.ValueString(), "bp-1");
  EXPECT_TRUE(resource_backup_plan::BackupPlanResourceSchema(base::Context::Background()).Validate());
}

}  // namespace
}  // namespace backup
