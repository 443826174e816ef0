#include "internal/resources/storage/storage_pool.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "api/gen/storage.api.gen.h"
#include "codegen/generated/resource_storage_pool_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"

namespace storage {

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
  const std::vector<std::string> paths(pool.DevicePaths.begin(), pool.DevicePaths.end());
  // The platform lists the device paths in its own order; the same members
  // in the configured order are the same pool.
  if (!common::sameMembers(ctx, m.Disks, paths)) m.Disks = common::StringList(paths);
  if (m.StorageClassName.IsUnknown()) {
    m.StorageClassName = m.CreateStorageClass.ValueBool() ? types::StringValue::Known(pool.Name) : types::StringValue();
  }
}

base::Result<gen::GetStoragePoolResponse> updateStoragePool(const common::frameTools& t, const base::Context& ctx,
                                                            const StoragePoolModel& plan,
                                                            const StoragePoolModel& prior,
                                                            tf::diag::Diagnostics& diags) {
  const std::vector<std::string> planned = stringList(plan.Disks, diags);
  const std::vector<std::string> before = stringList(prior.Disks, diags);
  if (diags.HasError()) return base::Fail("the disk lists do not convert");
  const DiskDiff diff = diffDisks(planned, before);
  const std::string name = plan.Name.ValueString();
  if (!diff.add.empty()) {
    gen::ExtendStoragePoolRequest body;
    body.Disks = gen::List<std::string>(diff.add);
    if (IsTrue(plan.ForceWipe)) body.ForceWipe = true;
    auto answer = t.client.storage->ExtendStoragePoolWithResponse(ctx, name, body);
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
  // The pool as it now stands.
  return t.client.storage->GetStoragePoolWithResponse(ctx, name);
}

}  // namespace storage
