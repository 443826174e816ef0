#include "internal/resources/network/network_interface.h"

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_interface_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"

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
  gen::CreateNetworkInterfaceRequest body = resource_network_interface::CreateBody(m, diags);
  body.SecurityGroupIds = OptionalStrings(m.SecurityGroupIds);
  return body;
}

gen::UpdateNetworkInterfaceRequest buildNICUpdateBody(const NetworkInterfaceModel& m, tf::diag::Diagnostics& diags) {
  gen::UpdateNetworkInterfaceRequest body = resource_network_interface::UpdateBody(m, diags);
  body.SecurityGroupIds = OptionalStrings(m.SecurityGroupIds);
  return body;
}

void syncNICState(const base::Context& ctx, NetworkInterfaceModel& m, const gen::NetworkInterface& nic,
                  tf::diag::Diagnostics& diags) {
  resource_network_interface::Sync(m, nic, diags);
  // The platform keeps the groups in an order of its own; the configured
  // order stays while the members are the same.
  const std::vector<std::string>& groups = nic.SecurityGroupIds;
  if (nic.SecurityGroupIds.IsNull()) {
    m.SecurityGroupIds = types::ListValue::Null(types::StringType());
  } else if (!common::sameMembers(ctx, m.SecurityGroupIds, groups)) {
    m.SecurityGroupIds = common::StringList(groups);
  }
  common::NullIfUnknown(m.ThroughputMbps);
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

struct networkInterfaceShape : resource_network_interface::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_network_interface::NetworkInterfaceResourceSchema(ctx);
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    common::ReplaceOnChange(s, {"throughput_mbps"});
    return s;
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr auto Sync = syncNICState;

  static constexpr const char* kCreate = "Create network interface";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::NetworkInterface> Create(const common::frameTools& t, const base::Context& ctx,
                                                             Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateNetworkInterfaceRequest body = buildNICCreateBody(m, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return createAwaited(
        t, ctx, "velmora_network_interface create", nicCreateIdempotency(m), velmoraclient::waits::kNetworkInterface,
        [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateNetworkInterfaceWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateNetworkInterfaceResponse::JSON202,
        [&](const base::Context& c, const std::string& id) {
          return t.client.network->GetNetworkInterfaceWithResponse(c, project, id);
        });
  }

  static constexpr const char* kUpdate = "Update network interface";
  static base::Result<gen::UpdateNetworkInterfaceResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                                  const Model& plan, const Model&,
                                                                  tf::diag::Diagnostics& diags) {
    const gen::UpdateNetworkInterfaceRequest body = buildNICUpdateBody(plan, diags);
    if (diags.HasError()) return notSent();
    const std::string project = plan.ProjectId.ValueString();
    const std::string id = plan.Id.ValueString();
    return sendAtUpdateTime(
        t, "velmora_network_interface update", nicUpdateIdempotency(plan),
        [&] { return t.client.network->GetNetworkInterfaceWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return t.client.network->UpdateNetworkInterfaceWithResponse(ctx, project, id, body, {editor});
        });
  }
};

using networkInterfaceResource = common::resourceFrame<networkInterfaceShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewNetworkInterfaceResource() {
  return std::make_unique<networkInterfaceResource>();
}

std::unique_ptr<resource::Resource> NewNetworkInterfaceResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                       const velmoraclient::WaitClock& clock) {
  return std::make_unique<networkInterfaceResource>(std::move(client), clock);
}

}  // namespace network
