/*
 * Carries changes of a storage pool to the storage API and brings the answers back into the model.
 * Create and delete may be answered with an intent instead of a finished result, and both then
 * wait on it at one shared pace before they report an outcome. An update compares the planned
 * disks with the prior ones, sends up to two calls and ends with a fresh read. Failures travel two
 * ways, as diagnostics and as error results, so callers have to look at both.
 */
#include "internal/resources/storage/storage_pool.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "api/gen/storage.api.gen.h"
#include "codegen/generated/resource_storage_pool_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/poll.h"

namespace storage {

namespace types = tf::types;

namespace {

// The pace of the wait for a queued node storage intent (the description's
// wait until it is "done"; "error" fails at once): every 2 seconds, for at
// most 10 minutes.
const velmoraclient::PollOptions kStorageIntentWait{std::chrono::seconds(2), std::chrono::minutes(10),
                                                    "node storage intent", "", "done"};

// Null and unknown count as false, so the value is read just when there is one.
bool IsTrue(const types::BoolValue& v) { return types::Known(v) && v.ValueBool(); }

// The texts of a list attribute; null or unknown: none.
std::vector<std::string> stringList(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  // An empty result can also mean a failed conversion, so the caller has to check `diags` before
  // it acts on the list.
  return common::StringsOf(list, diags).value_or(std::vector<std::string>{});
}

}  // namespace

// Membership alone decides, not position: planned {sdb, sdd} over prior {sdb, sdc} adds sdd and
// removes sdc, while a mere reordering gives two empty lists and so no call.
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
  const std::vector<std::string> paths(pool.DevicePaths.begin(), pool.DevicePaths.end());
  // The platform lists the device paths in its own order; the same members
  // in the configured order are the same pool.
  if (!common::sameMembers(ctx, m.Disks, paths)) m.Disks = common::StringList(paths);
  // Just an unknown name is settled here; a configured, stored or null one stays. The generated
  // copy above has already made create_storage_class known, so its value can be read directly.
  if (m.StorageClassName.IsUnknown()) {
    m.StorageClassName = m.CreateStorageClass.ValueBool() ? types::StringValue::Known(pool.Name) : types::StringValue();
  }
}

base::Result<gen::GetStoragePoolResponse> updateStoragePool(const common::frameTools& t, const base::Context& ctx,
                                                            const StoragePoolModel& plan, const StoragePoolModel& prior,
                                                            tf::diag::Diagnostics& diags) {
  const std::vector<std::string> planned = stringList(plan.Disks, diags);
  const std::vector<std::string> before = stringList(prior.Disks, diags);
  // Stops before anything is sent: a list that failed to convert looks empty, and the diff would
  // then add or remove the wrong disks.
  if (diags.HasError()) return base::Fail("the disk lists do not convert");
  const DiskDiff diff = diffDisks(planned, before);
  const std::string name = plan.Name.ValueString();
  // Extend goes before shrink, so replacing {sdb} by {sdc} adds sdc before sdb leaves. If the
  // shrink then fails, the extension has already taken place.
  if (!diff.add.empty()) {
    gen::ExtendStoragePoolRequest body;
    body.Disks = gen::List<std::string>(diff.add);
    if (IsTrue(plan.ForceWipe)) body.ForceWipe = true;
    auto answer = t.client.storage->ExtendStoragePoolWithResponse(ctx, name, body);
    // No record means failure, with the reason in `diags`. A queued 202 counts as one too, since
    // an update does not follow intents.
    const auto* record = common::Record(t.client, answer, "Extend storage pool", diags);
    if (!record) return base::Fail("the pool was not extended");
  }
  if (!diff.remove.empty()) {
    gen::ShrinkStoragePoolRequest body;
    body.Disks = gen::List<std::string>(diff.remove);
    auto answer = t.client.storage->ShrinkStoragePoolWithResponse(ctx, name, body);
    const auto* got = common::Record(t.client, answer, "Shrink storage pool", diags);
    if (!got) return base::Fail("the pool was not shrunk");
  }
  // Read even when neither call was made, as after a reordering, so the caller gets a current pool
  // in each successful case.
  return t.client.storage->GetStoragePoolWithResponse(ctx, name);
}

common::CreatedObject<std::optional<gen::StoragePool>> createStoragePool(const common::frameTools& t,
                                                                         const base::Context& ctx, StoragePoolModel& m,
                                                                         tf::diag::Diagnostics& diags) {
  const gen::CreateStoragePoolRequest body = resource_storage_pool::CreateBody(m, diags);
  if (diags.HasError()) return {};
  // Shared by the two lambdas below: the send sets it and the settling step waits on it.
  std::optional<std::string> intent;  // the attempt's queued intent, if any
  const auto read_back = common::ReadBackBy(t.client, &gen::StoragePool::Name, [&](const std::string& name) {
    return t.client.storage->GetStoragePoolWithResponse(ctx, name);
  });
  auto got = common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_storage_pool create", .key = resource_storage_pool::CreateKey(m), .noun = "storage pool",
       .gone = "the object " + body.Name + " is gone after its create", .settle_failed = "",
       .gone_answer = common::GoneAnswer::kTracked},
      [&](const gen::RequestEditorFn& editor) {
        // Cleared for each attempt. Otherwise a second attempt answered with 201 would wait on the
        // intent of the first.
        intent.reset();
        auto answer = t.client.storage->CreateStoragePoolWithResponse(ctx, body, {editor});
        if (answer && answer->JSON202) {
          intent = answer->JSON202->Id;
          // Gives a queued create the record that a direct one has. The name is enough, because
          // read_back looks the pool up by name.
          answer->JSON201.emplace().Name = body.Name;
        }
        return answer;
      },
      &gen::CreateStoragePoolResponse::JSON201,
      [&](const gen::StoragePool& made) -> common::Settled<gen::StoragePool> {
        // A pool made directly has no intent and is read at once. A failed intent returns before
        // the read, and its error becomes the create's.
        if (intent) {
          if (auto done = resource_storage_pool::AwaitDone(t, ctx, *intent, kStorageIntentWait); !done) {
            return std::unexpected(std::move(done.error()));
          }
        }
        return read_back(made);
      });
  // Three outcomes: no object, so nothing to track; an object with an error, returned as an empty
  // pool that still counts as created; and the settled pool.
  if (!got.object) return {.gone = got.gone, .error = std::move(got.error)};
  if (!got.error.empty()) return {.object = std::optional<gen::StoragePool>(), .error = std::move(got.error)};
  return {.object = std::move(got.object)};
}

void syncCreatedStoragePool(const base::Context& ctx, StoragePoolModel& m, const std::optional<gen::StoragePool>& pool,
                            tf::diag::Diagnostics& diags) {
  // An empty pool leaves the model as planned, so the resource stays in the state under its name.
  if (pool) syncStoragePoolState(ctx, m, *pool, diags);
}

base::Result<gen::DeleteStoragePoolResponse> deleteStoragePool(const common::frameTools& t, const base::Context& ctx,
                                                               const StoragePoolModel& m) {
  auto answer = t.client.storage->DeleteStoragePoolWithResponse(ctx, m.Name.ValueString());
  // Failed calls and answers other than 202 go back as they are, for the caller to judge.
  if (!answer || !answer->JSON202) return answer;
  if (auto done = resource_storage_pool::AwaitDone(t, ctx, answer->JSON202->Id, kStorageIntentWait); !done) {
    return std::unexpected(std::move(done.error()));
  }
  // Reached for a queued delete once its intent is done, so the 202 now stands for a finished
  // delete.
  return answer;
}

}  // namespace storage
