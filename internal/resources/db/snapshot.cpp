#include "internal/resources/db/snapshot.h"

#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/resource_db_snapshot_api.h"
#include "base/text.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/util.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
using resource_db_snapshot::DbSnapshotModel;
using tf::tftypes::AttributePath;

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

struct snapshotShape : resource_db_snapshot::Frame {
  static constexpr auto ReadsGone = readsDeleting<gen::DBSnapshot>;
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
