#include "internal/resources/storage/storage_class.h"

#include <map>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "api/gen/storage.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_storage_class::QosValue;
using resource_storage_class::StorageClassModel;
using velmoraclient::StringOrEmpty;

namespace {


std::string Limit(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "-"; }

// Known options as a string map (an empty map stays present); null or
// unknown: absent.
std::optional<gen::Map<std::string>> OptionsFromModel(const types::MapValue& options, tf::diag::Diagnostics& diags) {
  return common::TagsFromModel(options, diags);
}

}  // namespace

std::optional<gen::StorageClassQoS> qosFromPlan(const QosValue& qos) {
  if (qos.IsNull() || qos.IsUnknown()) return std::nullopt;
  gen::StorageClassQoS out;
  out.DefaultIopsLimit = common::OptionalInt64(qos.DefaultIopsLimit);
  out.DefaultThroughputLimitMbps = common::OptionalInt64(qos.DefaultThroughputLimitMbps);
  out.MaxIopsLimit = common::OptionalInt64(qos.MaxIopsLimit);
  out.MaxThroughputLimitMbps = common::OptionalInt64(qos.MaxThroughputLimitMbps);
  return out;
}

std::string qosKey(const gen::StorageClassQoS& q) {
  return Limit(q.DefaultIopsLimit) + "," + Limit(q.MaxIopsLimit) + "," + Limit(q.DefaultThroughputLimitMbps) + "," +
         Limit(q.MaxThroughputLimitMbps);
}

IdempotencyInputs storageClassCreateIdempotency(const StorageClassModel& m) {
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_storage_class/" + name,
          .fingerprint = velmoraclient::Fingerprint({name, StringOrEmpty(m.Driver), StringOrEmpty(m.Pool)})};
}

IdempotencyInputs storageClassUpdateIdempotency(const StorageClassModel& m, const gen::StorageClassQoS& sent) {
  return {.scope = "velmora_storage_class/update/" + StringOrEmpty(m.Name),
          .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description),
                                                     velmoraclient::BoolToStr(m.IsDefault), qosKey(sent),
                                                     common::TagsFingerprint(m.Options)})};
}

void syncStorageClassState(StorageClassModel& m, const gen::StorageClass& sc, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(sc.Id);
  m.Name = types::StringValue::Known(sc.Name);
  m.DisplayName = types::StringValue::Known(sc.DisplayName);
  m.Driver = types::StringValue::Known(sc.Driver.Value());
  m.Pool = types::StringValue::Known(sc.Pool);
  m.IsDefault = types::BoolValue::Known(sc.IsDefault);
  m.Description = common::StringKeepingEmpty(m.Description, sc.Description);
  m.Options = common::TagsKeepingEmpty(
      m.Options, sc.Options.IsNull() ? std::nullopt : std::optional<gen::Tags>(sc.Options), diags);
  const gen::StorageClassQoS q = sc.Qos.value_or(gen::StorageClassQoS{});
  m.Qos = resource_storage_class::NewQosValue(QosValue::AttributeTypes(),
                                              {{"default_iops_limit", common::NullableInt64(q.DefaultIopsLimit)},
                                               {"default_throughput_limit_mbps",
                                                common::NullableInt64(q.DefaultThroughputLimitMbps)},
                                               {"max_iops_limit", common::NullableInt64(q.MaxIopsLimit)},
                                               {"max_throughput_limit_mbps",
                                                common::NullableInt64(q.MaxThroughputLimitMbps)}},
                                              diags);
}

namespace {

struct storageClassShape {
  using Model = StorageClassModel;
  static constexpr const char* kTypeSuffix = "_storage_class";
  static constexpr const char* kMarkdownDescription =
      "Manages a Velmora storage class — the operator-facing tier name that maps to a (driver, pool, options) tuple "
      "(SPEC-012 D-STO-2).";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_storage_class::StorageClassResourceSchema(ctx);
  }

  static constexpr const char* kRead = "Read storage class";
  static constexpr auto Sync = syncStorageClassState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.storage->GetStorageClassWithResponse(ctx, m.Name.ValueString());
  }

  static constexpr const char* kDelete = "Delete storage class";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.storage->DeleteStorageClassWithResponse(ctx, m.Name.ValueString());
  }

  static constexpr const char* kImportAttribute = "name";
};

class storageClassResource final : public common::resourceFrame<storageClassShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    StorageClassModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    createClass(ctx, model, resp);
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    StorageClassModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    updateClass(ctx, model, resp);
  }

 private:
  void createClass(const base::Context& ctx, StorageClassModel& model, resource::CreateResponse& resp) {
    auto& diags = resp.diagnostics;
    const IdempotencyInputs key = storageClassCreateIdempotency(model);
    gen::CreateStorageClassRequest body;
    body.Name = model.Name.ValueString();
    body.Driver = gen::CreateStorageClassRequestDriver(model.Driver.ValueString());
    body.Pool = model.Pool.ValueString();
    body.DisplayName = common::OptionalString(model.DisplayName);
    body.Description = common::OptionalString(model.Description);
    body.IsDefault = common::OptionalBool(model.IsDefault);
    body.Options = OptionsFromModel(model.Options, diags);
    body.Qos = qosFromPlan(model.Qos);
    if (diags.HasError()) return;
    // A class that reads as gone right after its create was an earlier
    // create's answer, replayed for the same key: it is sent once more
    // under a fresh key.
    const std::string name = body.Name;
    auto got = velmoraclient::SendCreate<gen::StorageClass>(
        {.what = "velmora_storage_class create", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
        [&](const gen::RequestEditorFn& editor) -> base::Result<std::string> {
          auto answer = velmoraclient::SendReadable(
              [&] { return client->storage->CreateStorageClassWithResponse(ctx, body, {editor}); },
              [](const auto& a) { return a.StatusCode() == 201 && !a.JSON201; });
          if (!answer) return std::unexpected(answer.error());
          if (!answer->JSON201) return base::Fail(client->HTTPError(answer->StatusCode(), answer->Body).Text());
          return answer->JSON201->Id;
        },
        [&](const std::string&, velmoraclient::CreateOutcome<gen::StorageClass>& out) {
          velmoraclient::ReadBack(
              name, out, [&](const std::string& n) { return client->storage->GetStorageClassWithResponse(ctx, n); },
              [](const auto& r) { return r.JSON200 ? &*r.JSON200 : nullptr; },
              [&](const auto& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); });
        });
    if (!got.id) {
      diags.AddError("Create storage class", got.error);
      return;
    }
    model.Id = types::StringValue::Known(*got.id);
    if (got.object) syncStorageClassState(model, *got.object, diags);
    if (!got.object || diags.HasError()) {
      // The class exists: it stays tracked (tainted).
      common::NullUnknowns(model);
      diags.Append(resp.state.Set(model));
      if (!got.object) diags.AddError("Create storage class", got.error);
      return;
    }
    diags.Append(resp.state.Set(model));
  }

  void updateClass(const base::Context& ctx, StorageClassModel& model, resource::UpdateResponse& resp) {
    auto& diags = resp.diagnostics;
    gen::UpdateStorageClassRequest body;
    body.DisplayName = common::OptionalString(model.DisplayName);
    body.Description = common::OptionalString(model.Description);
    body.IsDefault = common::OptionalBool(model.IsDefault);
    body.Options = OptionsFromModel(model.Options, diags);
    // Always sent: an unconfigured qos clears the limits.
    body.Qos = qosFromPlan(model.Qos).value_or(gen::StorageClassQoS{});
    if (diags.HasError()) return;
    const IdempotencyInputs key = storageClassUpdateIdempotency(model, *body.Qos);
    const std::string name = model.Name.ValueString();
    // The key covers the class's update time as it is now, so that a change
    // made once before (A to B, back to A, then B again) is a new request
    // and never gets the earlier answer replayed.
    auto answer = velmoraclient::SendAtUpdateTime(
        {.what = "velmora_storage_class update", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
        [&] { return client->storage->GetStorageClassWithResponse(ctx, name); },
        [&](const auto& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); },
        [&](const gen::RequestEditorFn& editor) {
          return client->storage->UpdateStorageClassWithResponse(ctx, name, body, {editor});
        });
    const auto* got = common::Record(*client, answer, "Update storage class", diags);
    if (!got) return;
    syncStorageClassState(model, *got, diags);
    if (diags.HasError()) return;
    diags.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewStorageClassResource() { return std::make_unique<storageClassResource>(); }

}  // namespace storage
