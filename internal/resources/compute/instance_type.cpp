#include "internal/resources/compute/instance_type.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/hosts.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/compute/compute.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace compute {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_instance_type::InstanceTypeModel;

gen::CreateInstanceTypeRequest buildInstanceTypeCreateBody(const base::Context&, const InstanceTypeModel& model,
                                                           tf::diag::Diagnostics& diags) {
  gen::CreateInstanceTypeRequest body;
  body.Name = model.Name.ValueString();
  body.Vcpus = model.Vcpus.ValueInt64();
  body.MemoryBytes = model.MemoryBytes.ValueInt64();
  body.Architecture = model.Architecture.ValueString();
  body.HypervisorDriver = model.HypervisorDriver.ValueString();
  body.DisplayName = common::OptionalString(model.DisplayName);
  body.Description = common::OptionalString(model.Description);
  body.NetworkPerformance = common::OptionalString(model.NetworkPerformance);
  body.DefaultRootVolumeBytes = common::OptionalInt64(model.DefaultRootVolumeBytes);
  body.Tags = common::TagsFromModel(model.Tags, diags);
  if (diags.HasError()) return body;
  body.NetworkThroughputMbps = common::OptionalInt64(model.NetworkThroughputMbps);
  body.DiskIops = common::OptionalInt64(model.DiskIops);
  body.DiskThroughputMbps = common::OptionalInt64(model.DiskThroughputMbps);
  return body;
}

void syncInstanceTypeState(const base::Context&, InstanceTypeModel& model, const gen::InstanceType& it,
                           tf::diag::Diagnostics& diags) {
  model.Id = types::StringValue::Known(it.Id);
  model.Name = types::StringValue::Known(it.Name);
  model.DisplayName = common::NullableString(it.DisplayName);
  model.Description = common::NullableString(it.Description);
  model.Vcpus = types::Int64Value::Known(it.Vcpus);
  model.MemoryBytes = types::Int64Value::Known(it.MemoryBytes);
  model.NetworkPerformance = common::NullableString(it.NetworkPerformance);
  model.DefaultRootVolumeBytes = common::NullableInt64(it.DefaultRootVolumeBytes);
  model.NetworkThroughputMbps = common::NullableInt64(it.NetworkThroughputMbps);
  model.DiskIops = common::NullableInt64(it.DiskIops);
  model.DiskThroughputMbps = common::NullableInt64(it.DiskThroughputMbps);
  model.Architecture = types::StringValue::Known(it.Architecture.Value());
  model.HypervisorDriver = types::StringValue::Known(it.HypervisorDriver);
  model.Tags = common::TagsToModel(it.Tags, diags);
}

IdempotencyInputs instanceTypeIdempotency(const InstanceTypeModel& m) {
  using velmoraclient::Extra;
  using velmoraclient::Int64OrZero;
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_instance_type/" + name,
      // No call changes an entry, so every other input it sends can only
      // change by a new entry.
      .fingerprint = velmoraclient::Fingerprint(
          {name, Int64OrZero(m.Vcpus), Int64OrZero(m.MemoryBytes), StringOrEmpty(m.Architecture),
           StringOrEmpty(m.HypervisorDriver)},
          {
              Extra("default_root_volume_bytes", m.DefaultRootVolumeBytes),
              Extra("description", m.Description),
              Extra("disk_iops", m.DiskIops),
              Extra("disk_throughput_mbps", m.DiskThroughputMbps),
              Extra("display_name", m.DisplayName),
              Extra("network_performance", m.NetworkPerformance),
              Extra("network_throughput_mbps", m.NetworkThroughputMbps),
              Extra("tags", m.Tags, common::TagsFingerprint(m.Tags)),
          }),
  };
}

namespace {

struct instanceTypeShape {
  using Model = InstanceTypeModel;
  static constexpr const char* kTypeSuffix = "_instance_type";
  static constexpr const char* kMarkdownDescription =
      "Manages a Velmora instance type — the operator-managed catalog entry (e.g. `m1.large`) customers reference "
      "at launch (SPEC-013 D-CMP-2). Delete maps to the catalog's `remove` action and is refused while live "
      "instances reference the type.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_instance_type::InstanceTypeResourceSchema(ctx);
    // The API has no call that changes an entry: a configured change of any
    // of these can only be applied by a new entry.
    common::ReplaceOnChange(s, {"default_root_volume_bytes", "description", "disk_iops", "disk_throughput_mbps",
                                "display_name", "network_performance", "network_throughput_mbps", "tags"});
    return s;
  }

  static constexpr const char* kRead = "Read instance type";
  static constexpr auto Sync = syncInstanceTypeState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.hosts->GetInstanceTypeWithResponse(ctx, m.Name.ValueString());
  }

  static constexpr const char* kImportAttribute = "name";
};

class instanceTypeResource final : public common::resourceFrame<instanceTypeShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    InstanceTypeModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const IdempotencyInputs key = instanceTypeIdempotency(model);
    gen::CreateInstanceTypeRequest body = buildInstanceTypeCreateBody(ctx, model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    created got = velmoraclient::SendIdempotent(
        {.what = "velmora_instance_type create", .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}},
        logger_, [&](const gen::RequestEditorFn& editor) { return createOnce(ctx, body, editor); },
        [](const created& c) { return c.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
    if (!got.type) {
      resp.diagnostics.AddError("Create instance type", got.error);
      return;
    }
    model.Id = types::StringValue::Known(got.type->Id);
    syncInstanceTypeState(ctx, model, *got.type, resp.diagnostics);
    if (!got.error.empty()) resp.diagnostics.AddError("Create instance type", got.error);
    // The entry exists: whatever went wrong after the create, it goes into
    // state with the error, so the next apply replaces it.
    if (resp.diagnostics.HasError()) common::NullUnknowns(model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    InstanceTypeModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->hosts->GetInstanceTypeWithResponse(ctx, model.Name.ValueString());
    const auto* got = common::Record(*client, answer, "Update instance type", resp.diagnostics);
    if (!got) return;
    syncInstanceTypeState(ctx, model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    InstanceTypeModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->hosts->RemoveInstanceTypeWithResponse(ctx, model.Name.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Remove instance type", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404 || answer->JSON200) return;
    resp.diagnostics.AddError("Remove instance type", client->HTTPError(answer->StatusCode(), answer->Body).Text());
  }

 private:
  // One create under `editor`'s key and the read-back of the entry it
  // names, as key pairs do.
  struct created {
    std::optional<gen::InstanceType> type;
    bool gone = false;
    std::string error;
  };
  created createOnce(const base::Context& ctx, const gen::CreateInstanceTypeRequest& body,
                     const gen::RequestEditorFn& editor) const {
    created out;
    auto answer = client->hosts->CreateInstanceTypeWithResponse(ctx, body, {editor});
    // An answer that came but cannot be read: the same request under the
    // same key gets the answer the platform kept, and makes nothing more.
    if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
      answer = client->hosts->CreateInstanceTypeWithResponse(ctx, body, {editor});
    }
    if (!answer) {
      out.error = answer.error().Text();
      return out;
    }
    if (!answer->JSON201 && answer->StatusCode() != 201) {
      out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
      return out;
    }
    // A 201 whose body cannot be read still made the entry: the read-back
    // by its name finds it.
    if (answer->JSON201) out.type = *answer->JSON201;
    auto read = client->hosts->GetInstanceTypeWithResponse(ctx, body.Name);
    if (!read) {
      out.error = read.error().Text();
    } else if (read->StatusCode() == 404 || (read->JSON200 && velmoraclient::IsGoneState(read->JSON200->State.Value()))) {
      out.gone = true;
      out.error = "instance type " + body.Name + " is gone after its create";
      out.type.reset();
    } else if (!read->JSON200) {
      out.error = client->HTTPError(read->StatusCode(), read->Body).Text();
      if (!out.type) out.error = "the create's answer could not be read, nor the entry after it: " + out.error;
    } else {
      out.type = *read->JSON200;
    }
    return out;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewInstanceTypeResource() { return std::make_unique<instanceTypeResource>(); }

}  // namespace compute
