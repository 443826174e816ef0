#include "internal/resources/network/resolver_inbound_endpoint.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/dns.api.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/string_lists.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kResolverInboundEndpointDescription =
    "A resolver inbound endpoint (VLM-743): binds an allocated floating IP to the VPC's managed recursor so on-prem "
    "clients can resolve the VPC's private zones. The outbound half of hybrid DNS is `/dns/resolver-rules` "
    "(per-domain forwarding).\n\n"
    "**Set `allowed_cidrs`** — an endpoint without it answers only the VPC's own clients, which is to say it does "
    "nothing an inbound endpoint is for (VLM-1200).";

struct resolverInboundEndpointShape {
  using Model = resolverInboundEndpointModel;
  static constexpr const char* kTypeSuffix = "_dns_resolver_inbound_endpoint";
  static schema::Schema Schema(const base::Context& ctx) {
    schema::Schema s = resource_dns_resolver_inbound_endpoint::DnsResolverInboundEndpointResourceSchema(ctx);
    s.markdown_description = kResolverInboundEndpointDescription;
    return s;
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kRead = "Read resolver inbound endpoint";
  static void Sync(const base::Context& ctx, Model& m, const gen::ResolverInboundEndpoint& e) {
    resolverInboundAPIToModel(ctx, e, m);
  }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.dns->GetResolverInboundEndpointWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete resolver inbound endpoint";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return common::DeletedAndGone(ctx, t, "resolver inbound endpoint", m.Id.ValueString(), common::kAccepted202,
                                  t.client.dns->DeleteResolverInboundEndpointWithResponse(ctx, m.ProjectId.ValueString(),
                                                                                          m.Id.ValueString()),
                                  [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};

  static constexpr const char* kCreate = "Create resolver inbound endpoint";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::ResolverInboundEndpoint> Create(const common::frameTools& t,
                                                                    const base::Context& ctx, Model& m,
                                                                    tf::diag::Diagnostics& diags) {
    gen::CreateResolverInboundEndpointRequest body;
    body.VpcId = m.VpcId.ValueString();
    body.FloatingIPId = m.FloatingIpId.ValueString();
    body.AllowedCidrs = stringsIfKnown(m.AllowedCidrs, diags);
    body.SubnetIds = stringsIfKnown(m.SubnetIds, diags);
    body.SecurityGroupIds = stringsIfKnown(m.SecurityGroupIds, diags);
    if (diags.HasError()) return {};
    return createAsAnswered(
        t, "resolver inbound endpoint", [&](const gen::RequestEditorFn& editor) {
          return t.client.dns->CreateResolverInboundEndpointWithResponse(ctx, m.ProjectId.ValueString(), body,
                                                                         {editor});
        },
        &gen::CreateResolverInboundEndpointResponse::JSON202);
  }

  // Every change of what the platform holds replaces the endpoint; what is
  // left is a list between null and empty, none either way.
  static constexpr bool kUpdateWritesPlan = true;
};

using resolverInboundEndpointResource = common::resourceFrame<resolverInboundEndpointShape>;

}  // namespace

void resolverInboundAPIToModel(const base::Context& ctx, const gen::ResolverInboundEndpoint& e,
                               resolverInboundEndpointModel& m) {
  m.Id = types::StringValue::Known(e.Id);
  m.ProjectId = types::StringValue::Known(e.ProjectId);
  m.VpcId = types::StringValue::Known(e.VpcId);
  m.FloatingIpId = types::StringValue::Known(e.FloatingIPId);
  m.NicIds = stringListOrEmpty(ctx, e.NicIds);
  m.SubnetIds = answeredInputList(ctx, m.SubnetIds, e.SubnetIds);
  m.SecurityGroupIds = answeredInputList(ctx, m.SecurityGroupIds, e.SecurityGroupIds);
  if (e.AllowedCidrs && !e.AllowedCidrs->empty()) {
    m.AllowedCidrs = keepHeldOrder(ctx, m.AllowedCidrs, stringListOrEmpty(ctx, e.AllowedCidrs));
  } else if (!(types::Known(m.AllowedCidrs) && m.AllowedCidrs.Elements().empty())) {
    // A configured empty list is sent as [] and answered as none: the two
    // mean the same, and the planned empty list must survive the apply.
    m.AllowedCidrs = types::ListValue::Null(types::StringType());
  }
  m.Address = common::NullableString(e.Address);
}

std::unique_ptr<resource::Resource> NewResolverInboundEndpointResource() {
  return std::make_unique<resolverInboundEndpointResource>();
}

std::unique_ptr<resource::Resource> NewResolverInboundEndpointResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<resolverInboundEndpointResource>(std::move(client), clock);
}

}  // namespace network
