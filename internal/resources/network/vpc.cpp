#include "internal/resources/network/vpc.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "framework/log/logger.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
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

gen::CreateVPCRequest buildVPCCreateBody(const VpcModel& m, tf::diag::Diagnostics& diags) {
  gen::CreateVPCRequest body;
  body.Name = m.Name.ValueString();
  body.CidrBlock = common::OptionalString(m.CidrBlock);
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Description = common::OptionalString(m.Description);
  body.Region = common::OptionalString(m.Region);
  body.InternetGateway = common::OptionalBool(m.InternetGateway);
  body.DnsHostnames = common::OptionalBool(m.DnsHostnames);
  body.DnsResolution = common::OptionalBool(m.DnsResolution);
  body.Tags = common::TagsFromModel(m.Tags, diags);
  return body;
}

gen::UpdateVPCRequest buildVPCUpdateBody(const VpcModel& m, tf::diag::Diagnostics& diags) {
  gen::UpdateVPCRequest body;
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Description = common::OptionalString(m.Description);
  body.InternetGateway = common::OptionalBool(m.InternetGateway);
  body.DnsHostnames = common::OptionalBool(m.DnsHostnames);
  body.DnsResolution = common::OptionalBool(m.DnsResolution);
  body.Tags = common::TagsFromModel(m.Tags, diags);
  return body;
}

void syncVPCState(VpcModel& m, const gen::VPC& vpc, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(vpc.Id);
  m.ProjectId = types::StringValue::Known(vpc.ProjectId);
  m.Name = types::StringValue::Known(vpc.Name);
  m.DisplayName = types::StringValue::Known(vpc.DisplayName);
  m.CidrBlock = types::StringValue::Known(vpc.CidrBlock);
  m.Region = types::StringValue::Known(vpc.Region);
  syncOptionalString(m.Description, vpc.Description);
  m.Arn = common::NullableString(vpc.Arn);
  m.TransitIp = common::NullIfEmpty(vpc.TransitIp);
  m.DhcpOptionsId = common::NullIfEmpty(vpc.DhcpOptionsId);
  m.InternetGateway = types::BoolValue::Known(vpc.InternetGateway);
  m.DnsHostnames = types::BoolValue::Known(vpc.DnsHostnames);
  m.DnsResolution = types::BoolValue::Known(vpc.DnsResolution);
  m.OwnedBy = ownedByValue<resource_vpc::OwnedByValue>(vpc.OwnedBy, resource_vpc::NewOwnedByValueMust);
  syncTags(m.Tags, vpc.Tags, diags);
  m.SecondaryCidrBlocks = nullableStringList(vpc.SecondaryCidrBlocks ? &*vpc.SecondaryCidrBlocks : nullptr);
}

common::IdempotencyInputs vpcCreateIdempotency(const VpcModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_vpc/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, StringOrEmpty(m.CidrBlock), StringOrEmpty(m.Region)}),
  };
}

common::IdempotencyInputs vpcUpdateIdempotency(const VpcModel& m) {
  using velmoraclient::BoolToStr;
  using velmoraclient::StringOrEmpty;
  return {
      .scope = "velmora_vpc/update/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint(
          {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), BoolToStr(m.InternetGateway),
           BoolToStr(m.DnsHostnames), BoolToStr(m.DnsResolution), common::TagsFingerprint(m.Tags)}),
  };
}

namespace {

struct vpcShape {
  using Model = VpcModel;
  static constexpr const char* kTypeSuffix = "_vpc";
  static constexpr const char* kMarkdownDescription = "Manages a Velmora VPC. Async — blocks until state=available.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_vpc::VpcResourceSchema(ctx);
    s.attributes.at("cidr_block").options.validators.push_back(validators::CIDR(true));
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  static constexpr const char* kRead = "Read VPC";
  static constexpr auto Sync = syncVPCState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetVPCWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete VPC";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const std::string project = m.ProjectId.ValueString();
    const std::string id = m.Id.ValueString();
    if (types::Known(m.InternetGateway) && m.InternetGateway.ValueBool()) {
      // Without the gateway the platform can take the VPC down; whatever this
      // answers, the delete below decides.
      gen::UpdateVPCRequest off;
      off.InternetGateway = false;
      auto switched = t.client.network->UpdateVPCWithResponse(ctx, project, id, nullptr, off);
      if (!switched && t.logger != nullptr) {
        t.logger->Warn("disabling the VPC internet gateway before delete failed; attempting the delete anyway",
                       {{"vpcId", id}, {"err", switched.error().Text()}});
      }
    }
    return deletedAndGone(ctx, t, "VPC", id, kAcceptedTyped, t.client.network->DeleteVPCWithResponse(ctx, project, id, nullptr),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};
};

class vpcResource final : public common::resourceFrame<vpcShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    VpcModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateVPCRequest body = buildVPCCreateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto got = create(ctx, model, body);
    if (!got.id) {
      resp.diagnostics.AddError("Create VPC", got.error);
      return;
    }
    model.Id = types::StringValue::Known(*got.id);
    if (got.object) syncVPCState(model, *got.object, resp.diagnostics);
    if (!got.object || resp.diagnostics.HasError()) {
      // The VPC exists: keep it tracked (Terraform taints it) with what the
      // create answered.
      if (!got.object) {
        resp.diagnostics.AddError("Create VPC", got.error);
        if (got.last_seen) syncVPCState(model, *got.last_seen, resp.diagnostics);
      }
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    VpcModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::UpdateVPCRequest body = buildVPCUpdateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = update(ctx, model, body);
    const auto* got = common::Record(*client, answer, "Update VPC", resp.diagnostics);
    if (!got) return;
    syncVPCState(model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  // The one place each call is sent with its idempotency key.
  velmoraclient::CreateOutcome<gen::VPC> create(const base::Context& ctx, const VpcModel& m,
                                                const gen::CreateVPCRequest& body) const {
    const auto key = vpcCreateIdempotency(m);
    const std::string project = m.ProjectId.ValueString();
    return createAndAwait<gen::VPC>(
        ctx, *client, *clock_, logger_,
        {.what = "velmora_vpc create", .scope = key.scope, .fingerprint = key.fingerprint}, velmoraclient::waits::kVPC,
        [&](const gen::RequestEditorFn& editor) {
          return client->network->CreateVPCWithResponse(ctx, project, body, {editor});
        },
        [&](const base::Context& c, const std::string& id) {
          return client->network->GetVPCWithResponse(c, project, id);
        });
  }
  // The key covers the VPC's update time as it is now, so that a change
  // made once before (A to B, back to A, then B again) is a new request and
  // never gets the earlier answer replayed.
  base::Result<gen::UpdateVPCResponse> update(const base::Context& ctx, const VpcModel& m,
                                              const gen::UpdateVPCRequest& body) const {
    const auto key = vpcUpdateIdempotency(m);
    const std::string project = m.ProjectId.ValueString();
    const std::string id = m.Id.ValueString();
    auto revision = currentRevision(*client, [&] { return client->network->GetVPCWithResponse(ctx, project, id); });
    if (!revision) return std::unexpected(std::move(revision.error()));
    return velmoraclient::SendIdempotent(
        {.what = "velmora_vpc update", .scope = key.scope, .fingerprint = key.fingerprint, .revision = *revision},
        logger_,
        [&](const gen::RequestEditorFn& editor) {
          return client->network->UpdateVPCWithResponse(ctx, project, id, nullptr, body, {editor});
        },
        [](const auto&) { return velmoraclient::Answer::kFresh; });
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewVPCResource() { return std::make_unique<vpcResource>(); }

std::unique_ptr<resource::Resource> NewVPCResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                          const velmoraclient::WaitClock& clock) {
  return std::make_unique<vpcResource>(std::move(client), clock);
}

}  // namespace network
