#include "internal/resources/db/snapshot.h"

#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "base/text.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/db/accepted_create.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/util.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_db_snapshot::DbSnapshotModel;
using tf::tftypes::AttributePath;

void syncSnapshot(const base::Context& ctx, DbSnapshotModel& m, const gen::DBSnapshot& s,
                  tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(s.Id);
  m.Arn = types::StringValue::Known(s.Arn);
  m.ProjectId = types::StringValue::Known(s.ProjectId);
  m.Name = types::StringValue::Known(s.Name);
  m.DbInstanceId = types::StringValue::Known(s.DbInstanceId);
  m.DbInstanceName = types::StringValue::Known(s.DbInstanceName);
  m.Type = types::StringValue::Known(s.Type.value);
  m.Status = types::StringValue::Known(s.Status.value);
  m.Engine = types::StringValue::Known(s.Engine);
  m.EngineVersion = types::StringValue::Known(s.EngineVersion);
  m.InstanceClass = types::StringValue::Known(s.InstanceClass);
  m.AllocatedStorage = types::Int64Value::Known(s.AllocatedStorage);
  m.StorageClass = types::StringValue::Known(s.StorageClass);
  m.StorageEncrypted = types::BoolValue::Known(s.StorageEncrypted);
  m.MasterUsername = types::StringValue::Known(s.MasterUsername);
  m.DbSubnetGroupName = types::StringValue::Known(s.DbSubnetGroupName);
  m.DbParameterGroupName = types::StringValue::Known(s.DbParameterGroupName);
  m.VpcId = common::NullIfEmpty(s.VpcId);
  m.AvailabilityZone = common::NullIfEmpty(s.AvailabilityZone);
  m.SnapshotTime = common::nullableUTCTime(s.SnapshotTime);
  m.ExpiresAt = common::nullableUTCTime(s.ExpiresAt);
  setTags(ctx, m.Tags, s.Tags, diags);
}

common::IdempotencyInputs snapshotIdempotency(const DbSnapshotModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_db_snapshot/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, StringOrEmpty(m.DbInstanceId)}),
  };
}

snapshotWaitResult waitSnapshot(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& project,
                                const std::string& id, std::chrono::seconds timeout) {
  return waitFor(
      ctx, client, clock, timeout, "the snapshot is gone",
      [&] { return client.database->DescribeDBSnapshotWithResponse(ctx, project, id); },
      [](const gen::DBSnapshot& s, snapshotWaitResult& out) {
        const std::string& status = s.Status.value;
        if (status == "failed") {
          out.error = base::Error("the snapshot failed" + (s.StatusReason ? ": " + *s.StatusReason : std::string()));
          return true;
        }
        if (status == "available") return true;
        if (velmoraclient::IsGoneState(status)) {
          out.gone = true;
          out.error = base::Error("the snapshot is " + status);
          return true;
        }
        return false;
      },
      [timeout](const gen::DBSnapshot& s) {
        return "the snapshot is still " + s.Status.value + " after " + base::FormatDuration(timeout) +
               "; apply again to pick it up";
      });
}

void waitSnapshotDeleted(const base::Context& ctx, const common::clientAPI& client,
                         const velmoraclient::WaitClock& clock,
                         const std::string& project, const std::string& id, tf::diag::Diagnostics& diags) {
  const auto deadline = clock.Now() + kDeleteTimeout;
  for (;;) {
    if (clock.Now() >= deadline) {
      diags.AddError("Delete db snapshot", "the snapshot is still being deleted after " +
                                               base::FormatDuration(kDeleteTimeout) + "; it will finish on its own");
      return;
    }
    if (!sleepCtx(ctx, kPollInterval, clock)) return;
    auto answer = client.database->DescribeDBSnapshotWithResponse(ctx, project, id);
    if (!answer) {
      diags.AddError("Delete db snapshot", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404) return;
  }
}

namespace {

struct snapshotShape {
  using Model = DbSnapshotModel;
  static constexpr const char* kTypeSuffix = "_db_snapshot";
  static constexpr const char* kMarkdownDescription =
      "Manages a manual database snapshot (SPEC-068 D-DB-10): a consistent point of an instance (its WAL archive "
      "makes point-in-time restore possible from it). Create waits for `available`; a manual snapshot has no "
      "expiry. Every attribute but `name`, `db_instance_id` and `tags` is the instance's at the time of the "
      "snapshot. A blue/green switchover moves the snapshots taken before it to the retained old instance (they are "
      "of its data), so `db_instance_id` then reads as that instance and the next apply replaces the resource with "
      "a fresh snapshot of the new engine — add `lifecycle { ignore_changes = [db_instance_id] }` to keep the "
      "pre-upgrade one. Import with `<projectId>/<snapshotId>`.";
  static constexpr auto Schema = resource_db_snapshot::DbSnapshotResourceSchema;
  static constexpr std::string_view kImportAttribute = "id";

  static constexpr const char* kRead = "Read db snapshot";
  static constexpr auto Sync = syncSnapshot;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const auto [project, id] = projectAndID(m.ProjectId, m.Id);
    return t.client.database->DescribeDBSnapshotWithResponse(ctx, project, id);
  }
  static constexpr auto ReadsGone = readsDeleting<gen::DBSnapshot>;

  static constexpr const char* kCreate = "Create db snapshot";
  static constexpr auto kProject = &DbSnapshotModel::ProjectId;
  static common::CreatedObject<gen::DBSnapshot> Create(const common::frameTools& t, const base::Context& ctx,
                                                       Model& m, tf::diag::Diagnostics& diags) {
    gen::DBSnapshotCreateRequest body;
    body.DbInstanceId = m.DbInstanceId.ValueString();
    body.Name = m.Name.ValueString();
    body.Tags = mapStrings(ctx, m.Tags, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return createAccepted(
        t, {.what = "velmora_db_snapshot create", .key = snapshotIdempotency(m), .noun = "snapshot"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.database->CreateDBSnapshotWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateDBSnapshotResponse::JSON202, [&](const std::string& id) {
          return waitSnapshot(ctx, t.client, t.clock, project, id, kSnapshotCreateTimeout);
        });
  }
  static constexpr auto SyncCreated = syncAccepted<syncSnapshot>;
};

class snapshotResource final : public common::resourceFrame<snapshotShape> {
 public:
  using resourceFrame::resourceFrame;

  // No call changes a snapshot: the prior state stands while the tags are
  // the same, and a change of them is refused.
  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    DbSnapshotModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError()) return;
    if (plan.Tags == prior.Tags) {
      resp.diagnostics.Append(resp.state.Set(prior));
      return;
    }
    resp.diagnostics.AddAttributeError(AttributePath().WithAttributeName("tags"), "Snapshot tags are immutable",
                                       "a snapshot's tags are set at creation; recreate the snapshot to change them");
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    DbSnapshotModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = velmoraclient::StringOrEmpty(model.ProjectId);
    const std::string id = velmoraclient::StringOrEmpty(model.Id);
    auto answer = client->database->DeleteDBSnapshotWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Delete db snapshot", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 204 || status == 404) return;
    if (status == 202) {
      waitSnapshotDeleted(ctx, *client, *clock_, project, id, resp.diagnostics);
      return;
    }
    resp.diagnostics.AddError("Delete db snapshot", client->HTTPError(status, answer->Body).Text());
  }
};

}  // namespace

std::unique_ptr<resource::Resource> newSnapshotResource(std::shared_ptr<const common::clientAPI> client,
                                                        const velmoraclient::WaitClock& clock) {
  return std::make_unique<snapshotResource>(std::move(client), clock);
}

std::unique_ptr<resource::Resource> NewSnapshotResource() {
  return newSnapshotResource(nullptr, velmoraclient::SystemWaitClock());
}

}  // namespace db
