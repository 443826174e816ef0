#include "internal/resources/network/resolver_inbound_endpoint.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/dns.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/collection_validators.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/same_members.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/schema_parts.h"
#include "internal/resources/network/string_lists.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"

namespace network {

namespace planmodifier = tf::planmodifier;
namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using schema_parts::WithMarkdown;

namespace {

constexpr const char* kResolverInboundEndpointDescription =
    "A resolver inbound endpoint (VLM-743): binds an allocated floating IP to the VPC's managed recursor so on-prem "
    "clients can resolve the VPC's private zones. The outbound half of hybrid DNS is `/dns/resolver-rules` "
    "(per-domain forwarding).\n\n"
    "**Set `allowed_cidrs`** — an endpoint without it answers only the VPC's own clients, which is to say it does "
    "nothing an inbound endpoint is for (VLM-1200).";

constexpr const char* kAllowedCIDRs =
    "Client networks permitted to query through this endpoint, e.g. `[\"172.24.0.0/16\"]` for an on-prem "
    "resolver's subnet (VLM-1200).\n\n"
    "**An endpoint with no `allowed_cidrs` answers only the VPC's own clients.** DNAT preserves the querying "
    "client's source address, so an off-cluster resolver arrives from outside the VPC CIDR and the recursor's "
    "default is to refuse it — and the refusal is itself lost on the return path, so the symptom is a timeout "
    "rather than a REFUSED.\n\n"
    "The list drives both the recursor's allow list and the return routes, so naming a network here is what makes "
    "it work in both directions. `0.0.0.0/0` is rejected: the endpoint sits on a routable floating IP, and an "
    "all-sources list makes it an open recursive resolver.";

constexpr const char* kSubnetIDs =
    "Tenant subnets the endpoint places an interface in (VLM-1237).\n\n"
    "Each one gets a Velmora-owned NIC, and that NIC is what the floating IP forwards to.\n\n"
    "Required for `security_group_ids` — a security group binds to a port, so without an interface of its own "
    "there is nothing for one to attach to.";

constexpr const char* kSecurityGroupIDs =
    "Security groups applied to the endpoint's interfaces (VLM-1237). Requires `subnet_ids`.\n\n"
    "This is why the endpoint needs its own interface rather than a rule on the VPC's shared resolver port: a "
    "group there would govern in-VPC queries too, and a rule that missed a legitimate source would take DNS from "
    "every instance in the VPC. With its own port, a mistake here costs the endpoint and nothing else.\n\n"
    "Mutually exclusive with `allowed_cidrs`.";

// An identifier input that replaces the endpoint: required, or (the
// project) optional and computed, keeping its state when unset.
schema::Attribute Identifier(bool required, const char* prefix, const char* text) {
  schema::Options o{.required = required, .optional = !required, .computed = !required};
  o.plan_modifiers = {planmodifier::RequiresReplace()};
  if (!required) o.plan_modifiers.insert(o.plan_modifiers.begin(), planmodifier::UseStateForUnknown());
  o.validators = {validators::ID(prefix)};
  return schema::StringAttribute(WithMarkdown(o, text));
}

// An optional list input that replaces the endpoint, `element` checking
// each member. The platform answers each list sorted, and holds none for a
// list left out as for an empty one: the same members in another order, or
// none either way, are the same endpoint.
schema::Attribute InputList(tf::validator::ValidatorPtr element, const char* text) {
  schema::Options o{.optional = true};
  o.plan_modifiers = {common::sameMembersKeepState(), common::requiresReplaceEmptyIsNull()};
  o.validators = {tf::validator::ListValueStringsAre({std::move(element)})};
  return schema::ListAttribute(tf::tftypes::Type::String(), WithMarkdown(o, text));
}

schema::Schema EndpointSchema() {
  schema::Schema s;
  s.markdown_description = kResolverInboundEndpointDescription;
  schema::Options id{.computed = true};
  id.plan_modifiers = {planmodifier::UseStateForUnknown()};
  s.attributes.emplace("id", schema::StringAttribute(WithMarkdown(id, "Endpoint ID (`rie-*`).")));
  s.attributes.emplace("project_id", Identifier(false, "p", nullptr));
  s.attributes.emplace("vpc_id",
                       Identifier(true, "vpc", "VPC whose recursor to expose (needs `dns_resolution = true`)."));
  s.attributes.emplace("floating_ip_id",
                       Identifier(true, "fip", "An allocated (unassociated) floating IP owned by the project."));
  s.attributes.emplace("allowed_cidrs", InputList(validators::CIDRShape(), kAllowedCIDRs));
  s.attributes.emplace("subnet_ids", InputList(validators::ID("subnet"), kSubnetIDs));
  s.attributes.emplace("security_group_ids", InputList(validators::ID("sg"), kSecurityGroupIDs));
  schema::Options nics{.computed = true};
  nics.plan_modifiers = {planmodifier::UseStateForUnknown()};
  s.attributes.emplace("nic_ids", schema::ListAttribute(tf::tftypes::Type::String(),
                                                        WithMarkdown(nics, "The Velmora-owned NICs backing this endpoint, "
                                                                           "one per subnet. These carry the security "
                                                                           "groups.")));
  s.attributes.emplace(
      "address", schema::StringAttribute(WithMarkdown(
                     {.computed = true}, "The floating IP address on-prem resolvers point at (:53 udp+tcp).")));
  return s;
}

struct resolverInboundEndpointShape {
  using Model = resolverInboundEndpointModel;
  static constexpr const char* kTypeSuffix = "_dns_resolver_inbound_endpoint";
  static schema::Schema Schema(const base::Context&) { return EndpointSchema(); }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kRead = "Read resolver inbound endpoint";
  static void Sync(const base::Context& ctx, Model& m, const gen::ResolverInboundEndpoint& e) {
    resolverInboundAPIToModel(ctx, e, m);
  }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.dns->GetResolverInboundEndpointWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
  }

  static constexpr const char* kDelete = "Delete resolver inbound endpoint";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "resolver inbound endpoint", m.ID.ValueString(), kAccepted202,
                          t.client.dns->DeleteResolverInboundEndpointWithResponse(ctx, m.ProjectID.ValueString(),
                                                                             m.ID.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};

  static constexpr const char* kCreate = "Create resolver inbound endpoint";
  static constexpr auto kProject = &Model::ProjectID;
  static common::CreatedObject<gen::ResolverInboundEndpoint> Create(const common::frameTools& t,
                                                                    const base::Context& ctx, Model& m,
                                                                    tf::diag::Diagnostics& diags) {
    gen::CreateResolverInboundEndpointRequest body;
    body.VpcId = m.VPCID.ValueString();
    body.FloatingIPId = m.FloatingIPID.ValueString();
    body.AllowedCidrs = stringsIfKnown(m.AllowedCIDRs, diags);
    body.SubnetIds = stringsIfKnown(m.SubnetIDs, diags);
    body.SecurityGroupIds = stringsIfKnown(m.SecurityGroupIDs, diags);
    if (diags.HasError()) return {};
    return createAsAnswered(
        t, "resolver inbound endpoint", [&](const gen::RequestEditorFn& editor) {
          return t.client.dns->CreateResolverInboundEndpointWithResponse(ctx, m.ProjectID.ValueString(), body,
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
  m.ID = types::StringValue::Known(e.Id);
  m.ProjectID = types::StringValue::Known(e.ProjectId);
  m.VPCID = types::StringValue::Known(e.VpcId);
  m.FloatingIPID = types::StringValue::Known(e.FloatingIPId);
  m.NICIDs = stringListOrEmpty(ctx, e.NicIds);
  m.SubnetIDs = answeredInputList(ctx, m.SubnetIDs, e.SubnetIds);
  m.SecurityGroupIDs = answeredInputList(ctx, m.SecurityGroupIDs, e.SecurityGroupIds);
  if (e.AllowedCidrs && !e.AllowedCidrs->empty()) {
    m.AllowedCIDRs = keepHeldOrder(ctx, m.AllowedCIDRs, stringListOrEmpty(ctx, e.AllowedCidrs));
  } else if (!(types::Known(m.AllowedCIDRs) && m.AllowedCIDRs.Elements().empty())) {
    // A configured empty list is sent as [] and answered as none: the two
    // mean the same, and the planned empty list must survive the apply.
    m.AllowedCIDRs = types::ListValue::Null(types::StringType());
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
