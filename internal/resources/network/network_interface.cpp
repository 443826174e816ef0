#include "internal/resources/network/network_interface.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/gen/network.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/values.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// A known list of strings; null, unknown or a list that does not convert:
// absent.
std::optional<gen::List<std::string>> OptionalStrings(const types::ListValue& list) {
  if (!types::Known(list)) return std::nullopt;
  gen::List<std::string> out = gen::List<std::string>::Empty();
  for (const auto& e : list.Elements()) {
    const auto* s = e.As<types::StringValue>();
    if (s == nullptr || !types::Known(*s)) return std::nullopt;
    out.push_back(s->ValueString());
  }
  return out;
}

// The fingerprint text of a list of strings: "" when unset, else a JSON
// array, so that no member can pass for a separator.
std::string StringsFingerprint(const types::ListValue& list) {
  auto strings = OptionalStrings(list);
  if (!strings) return "";
  return nlohmann::json(static_cast<const std::vector<std::string>&>(*strings)).dump();
}

}  // namespace

gen::CreateNetworkInterfaceRequest buildNICCreateBody(const NetworkInterfaceModel& m, tf::diag::Diagnostics& diags) {
  gen::CreateNetworkInterfaceRequest body;
  body.Name = m.Name.ValueString();
  body.SubnetId = m.SubnetId.ValueString();
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Description = common::OptionalString(m.Description);
  body.SourceDestCheck = common::OptionalBool(m.SourceDestCheck);
  body.ThroughputMbps = common::OptionalInt64(m.ThroughputMbps);
  body.SecurityGroupIds = OptionalStrings(m.SecurityGroupIds);
  body.Tags = common::TagsFromModel(m.Tags, diags);
  return body;
}

gen::UpdateNetworkInterfaceRequest buildNICUpdateBody(const NetworkInterfaceModel& m, tf::diag::Diagnostics& diags) {
  gen::UpdateNetworkInterfaceRequest body;
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Description = common::OptionalString(m.Description);
  body.SourceDestCheck = common::OptionalBool(m.SourceDestCheck);
  body.SecurityGroupIds = OptionalStrings(m.SecurityGroupIds);
  body.Tags = common::TagsFromModel(m.Tags, diags);
  return body;
}

void syncNICState(const base::Context& ctx, NetworkInterfaceModel& m, const gen::NetworkInterface& nic,
                  tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(nic.Id);
  m.ProjectId = types::StringValue::Known(nic.ProjectId);
  m.SubnetId = types::StringValue::Known(nic.SubnetId);
  m.Name = types::StringValue::Known(nic.Name);
  m.DisplayName = types::StringValue::Known(nic.DisplayName);
  syncOptionalString(m.Description, nic.Description);
  m.InterfaceType =
      nic.InterfaceType ? types::StringValue::Known(std::string(nic.InterfaceType->Value())) : types::StringValue();
  m.OwnerId = common::NullableString(nic.OwnerId);
  m.SourceDestCheck = types::BoolValue::Known(nic.SourceDestCheck);
  // The platform keeps the groups in an order of its own; the configured
  // order stays while the members are the same.
  const std::vector<std::string>& groups = nic.SecurityGroupIds;
  if (nic.SecurityGroupIds.IsNull()) {
    m.SecurityGroupIds = types::ListValue::Null(types::StringType());
  } else if (!common::sameMembers(ctx, m.SecurityGroupIds, groups)) {
    m.SecurityGroupIds = nullableStringList(&groups);
  }
  common::NullIfUnknown(m.ThroughputMbps);
  syncTags(m.Tags, nic.Tags, diags);
}

common::IdempotencyInputs nicCreateIdempotency(const NetworkInterfaceModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  const std::string subnet = StringOrEmpty(m.SubnetId);
  return {
      .scope = "velmora_network_interface/" + StringOrEmpty(m.ProjectId) + "/" + subnet + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, subnet, velmoraclient::Int64OrZero(m.ThroughputMbps)}),
  };
}

common::IdempotencyInputs nicUpdateIdempotency(const NetworkInterfaceModel& m) {
  using velmoraclient::StringOrEmpty;
  return {
      .scope = "velmora_network_interface/update/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint(
          {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), StringsFingerprint(m.SecurityGroupIds),
           velmoraclient::BoolToStr(m.SourceDestCheck), common::TagsFingerprint(m.Tags)}),
  };
}

namespace {

struct networkInterfaceShape {
  using Model = NetworkInterfaceModel;
  static constexpr const char* kTypeSuffix = "_network_interface";
  static constexpr const char* kMarkdownDescription =
      "Manages a network interface (NIC). The MAC + primary IP are server-allocated. The attachment to an instance "
      "is driven by the compute lifecycle (not by this resource), and so is a floating IP's association.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_network_interface::NetworkInterfaceResourceSchema(ctx);
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    common::ReplaceOnChange(s, {"throughput_mbps"});
    return s;
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kRead = "Read network interface";
  static constexpr auto Sync = syncNICState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetNetworkInterfaceWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete network interface";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "network interface", m.Id.ValueString(), kAcceptedTyped,
                          t.client.network->DeleteNetworkInterfaceWithResponse(ctx, m.ProjectId.ValueString(),
                                                                      m.Id.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};
};

class networkInterfaceResource final : public common::resourceFrame<networkInterfaceShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    NetworkInterfaceModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateNetworkInterfaceRequest body = buildNICCreateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto got = create(ctx, model, body);
    if (!got.id) {
      resp.diagnostics.AddError("Create network interface", got.error);
      return;
    }
    model.Id = types::StringValue::Known(*got.id);
    if (got.object) syncNICState(ctx, model, *got.object, resp.diagnostics);
    if (!got.object || resp.diagnostics.HasError()) {
      // The object exists: keep it tracked (Terraform taints it).
      if (!got.object) {
        resp.diagnostics.AddError("Create network interface", got.error);
        if (got.last_seen) syncNICState(ctx, model, *got.last_seen, resp.diagnostics);
      }
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    NetworkInterfaceModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::UpdateNetworkInterfaceRequest body = buildNICUpdateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = update(ctx, model, body);
    const auto* got = common::Record(*client, answer, "Update network interface", resp.diagnostics);
    if (!got) return;
    syncNICState(ctx, model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  // The one place each call is sent with its idempotency key.
  velmoraclient::CreateOutcome<gen::NetworkInterface> create(const base::Context& ctx, const NetworkInterfaceModel& m,
                                                 const gen::CreateNetworkInterfaceRequest& body) const {
    const auto key = nicCreateIdempotency(m);
    const std::string project = m.ProjectId.ValueString();
    return createAndAwait<gen::NetworkInterface>(
        ctx, *client, *clock_, logger_,
        {.what = "velmora_network_interface create", .scope = key.scope, .fingerprint = key.fingerprint},
        velmoraclient::waits::kNetworkInterface,
        [&](const gen::RequestEditorFn& editor) {
          return client->network->CreateNetworkInterfaceWithResponse(ctx, project, body, {editor});
        },
        [&](const base::Context& c, const std::string& id) {
          return client->network->GetNetworkInterfaceWithResponse(c, project, id);
        });
  }
  // The key covers the object's update time as it is now, so that a change
  // made once before (A to B, back to A, then B again) is a new request and
  // never gets the earlier answer replayed.
  base::Result<gen::UpdateNetworkInterfaceResponse> update(const base::Context& ctx, const NetworkInterfaceModel& m,
                                          const gen::UpdateNetworkInterfaceRequest& body) const {
    const auto key = nicUpdateIdempotency(m);
    const std::string project = m.ProjectId.ValueString();
    const std::string id = m.Id.ValueString();
    auto revision = currentRevision(*client, [&] {
      return client->network->GetNetworkInterfaceWithResponse(ctx, project, id);
    });
    if (!revision) return std::unexpected(std::move(revision.error()));
    return velmoraclient::SendIdempotent(
        {.what = "velmora_network_interface update", .scope = key.scope, .fingerprint = key.fingerprint, .revision = *revision},
        logger_,
        [&](const gen::RequestEditorFn& editor) {
          return client->network->UpdateNetworkInterfaceWithResponse(ctx, project, id, body, {editor});
        },
        [](const auto&) { return velmoraclient::Answer::kFresh; });
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewNetworkInterfaceResource() {
  return std::make_unique<networkInterfaceResource>();
}

std::unique_ptr<resource::Resource> NewNetworkInterfaceResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                       const velmoraclient::WaitClock& clock) {
  return std::make_unique<networkInterfaceResource>(std::move(client), clock);
}

}  // namespace network
