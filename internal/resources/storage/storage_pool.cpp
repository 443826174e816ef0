#include "internal/resources/storage/storage_pool.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "api/gen/storage.api.gen.h"
#include "codegen/generated/resource_storage_pool_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_storage_pool::StoragePoolModel;

namespace {


bool IsTrue(const types::BoolValue& v) { return types::Known(v) && v.ValueBool(); }

}  // namespace

std::vector<std::string> stringList(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  std::vector<std::string> out;
  if (list.IsNull() || list.IsUnknown()) return out;
  diags.Append(list.ElementsAs(out));
  return out;
}

DiskDiff diffDisks(const std::vector<std::string>& planned, const std::vector<std::string>& prior) {
  DiskDiff d;
  auto has = [](const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  for (const auto& p : planned) {
    if (!has(prior, p)) d.add.push_back(p);
  }
  for (const auto& p : prior) {
    if (!has(planned, p)) d.remove.push_back(p);
  }
  return d;
}

void syncStoragePoolState(const base::Context& ctx, StoragePoolModel& m, const gen::StoragePool& pool,
                          tf::diag::Diagnostics& diags) {
  resource_storage_pool::Sync(m, pool, diags);
  m.StateReason = types::StringValue::Known(pool.StateReason.value_or(""));
  m.VolumeGroup = types::StringValue::Known(pool.VolumeGroup.value_or(""));
  const std::vector<std::string> paths(pool.DevicePaths.begin(), pool.DevicePaths.end());
  // The platform lists the device paths in its own order; the same members
  // in the configured order are the same pool.
  if (!common::sameMembers(ctx, m.Disks, paths)) m.Disks = common::StringList(paths);
  if (m.CreateStorageClass.IsNull() || m.CreateStorageClass.IsUnknown()) {
    m.CreateStorageClass = types::BoolValue::Known(false);
  }
  if (m.ForceWipe.IsNull() || m.ForceWipe.IsUnknown()) m.ForceWipe = types::BoolValue::Known(false);
  if (m.StorageClassName.IsUnknown()) {
    m.StorageClassName = m.CreateStorageClass.ValueBool() ? types::StringValue::Known(pool.Name) : types::StringValue();
  }
}

namespace {

// Waits for the intent to be done; "error" (with the node's error text)
// or the time-out fails.
base::Result<gen::NodeStorageIntent> waitIntent(const common::frameTools& t, const base::Context& ctx,
                                                const std::string& id) {
  velmoraclient::PollOptions options = kStorageIntentWait;
  options.ID = id;
  return velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<gen::NodeStorageIntent>> {
        auto got = t.client.storage->GetNodeStorageIntentWithResponse(c, id);
        if (!got) return std::unexpected(got.error());
        if (got->JSON200) return std::optional<gen::NodeStorageIntent>(*got->JSON200);
        return std::optional<gen::NodeStorageIntent>();
      },
      [](const gen::NodeStorageIntent& intent) {
        velmoraclient::PollVerdict verdict;
        verdict.State = intent.State.Value();
        verdict.Done = verdict.State == gen::NodeStorageIntentState::kDone;
        verdict.Failed = verdict.State == gen::NodeStorageIntentState::kError;
        if (verdict.Failed) verdict.FailureReason = "failed: " + intent.Error.value_or("no error reported");
        return verdict;
      },
      options, t.clock);
}

// The read and the import are the description's.
struct storagePoolShape : resource_storage_pool::Frame {
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;
  static constexpr auto Sync = syncStoragePoolState;

  static constexpr const char* kDelete = "Delete storage pool";
  static base::Result<gen::DeleteStoragePoolResponse> Delete(const common::frameTools& t, const base::Context& ctx,
                                                             const Model& m) {
    auto answer = t.client.storage->DeleteStoragePoolWithResponse(ctx, m.Name.ValueString());
    if (!answer || !answer->JSON202) return answer;
    // Queued on the node, which may still fail it.
    if (auto done = waitIntent(t, ctx, answer->JSON202->Id); !done) return std::unexpected(std::move(done.error()));
    return answer;
  }
};

class storagePoolResource final : public common::resourceFrame<storagePoolShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    auto& diags = resp.diagnostics;
    StoragePoolModel model;
    diags.Append(req.plan.Get(model));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    const gen::CreateStoragePoolRequest body = resource_storage_pool::CreateBody(model, diags);
    if (diags.HasError()) return;
    const common::frameTools t = tools();
    // A pool that reads as gone once its create is done was an earlier
    // create's answer (or intent), replayed for the same key: it is sent
    // once more under a fresh key.
    std::optional<std::string> intent;  // the attempt's queued intent, if any
    const auto read_back = common::ReadBackBy(t.client, &gen::StoragePool::Name, [&](const std::string& name) {
      return t.client.storage->GetStoragePoolWithResponse(ctx, name);
    });
    auto got = common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_storage_pool create",
         .key = resource_storage_pool::CreateKey(model),
         .noun = "storage pool",
         .gone = "the object " + body.Name + " is gone after its create",
         .settle_failed = "",
         .gone_answer = common::GoneAnswer::kTracked},
        [&](const gen::RequestEditorFn& editor) {
          intent.reset();
          auto answer = t.client.storage->CreateStoragePoolWithResponse(ctx, body, {editor});
          if (answer && answer->JSON202) {
            // Queued: the pool is named by the name it was sent under, and
            // built once the intent is done.
            intent = answer->JSON202->Id;
            answer->JSON201.emplace().Name = body.Name;
          }
          return answer;
        },
        &gen::CreateStoragePoolResponse::JSON201,
        [&](const gen::StoragePool& made) -> common::Settled<gen::StoragePool> {
          // Queued on the node: the pool is being built and stays tracked
          // from here, tainted when the node fails it.
          if (intent) {
            if (auto done = waitIntent(t, ctx, *intent); !done) return std::unexpected(std::move(done.error()));
          }
          return read_back(made);
        });
    if (!got.object || got.error.empty()) {
      common::WriteCreated(ctx, resp, "Create storage pool", model, got, syncStoragePoolState);
      return;
    }
    // The pool exists but did not settle: it stays tracked (tainted) by the
    // name it was sent under, with what the plan held.
    common::NullUnknowns(model);
    diags.Append(resp.state.Set(model));
    diags.AddError("Create storage pool", got.error);
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    auto& diags = resp.diagnostics;
    StoragePoolModel plan;
    StoragePoolModel prior;
    diags.Append(req.plan.Get(plan));
    diags.Append(req.state.Get(prior));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    const std::vector<std::string> planned = stringList(plan.Disks, diags);
    const std::vector<std::string> before = stringList(prior.Disks, diags);
    if (diags.HasError()) return;
    const DiskDiff diff = diffDisks(planned, before);
    const std::string name = plan.Name.ValueString();
    if (!diff.add.empty()) {
      gen::ExtendStoragePoolRequest body;
      body.Disks = gen::List<std::string>(diff.add);
      if (IsTrue(plan.ForceWipe)) body.ForceWipe = true;
      auto answer = client->storage->ExtendStoragePoolWithResponse(ctx, name, body);
      const auto* record = common::Record(*client, answer, "Extend storage pool", diags);
      if (!record) return;
    }
    if (!diff.remove.empty()) {
      gen::ShrinkStoragePoolRequest body;
      body.Disks = gen::List<std::string>(diff.remove);
      auto answer = client->storage->ShrinkStoragePoolWithResponse(ctx, name, body);
      const auto* got = common::Record(*client, answer, "Shrink storage pool", diags);
      if (!got) return;
    }
    // The pool as it now stands ("Read storage pool" on failure, a 404
    // included).
    auto answer = client->storage->GetStoragePoolWithResponse(ctx, name);
    const auto* got = common::Record(*client, answer, "Read storage pool", diags);
    if (!got) return;
    syncStoragePoolState(ctx, plan, *got, diags);
    if (diags.HasError()) return;
    diags.Append(resp.state.Set(plan));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewStoragePoolResource() { return std::make_unique<storagePoolResource>(); }

std::unique_ptr<resource::Resource> NewStoragePoolResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                  const velmoraclient::WaitClock& clock) {
  return std::make_unique<storagePoolResource>(std::move(client), clock);
}

}  // namespace storage
