#include "internal/resources/network/security_group.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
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

gen::CreateSecurityGroupRequest buildSecurityGroupCreateBody(const SecurityGroupModel& m,
                                                             tf::diag::Diagnostics& diags) {
  gen::CreateSecurityGroupRequest body;
  body.Name = m.Name.ValueString();
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Description = common::OptionalString(m.Description);
  body.Region = common::OptionalString(m.Region);
  body.DefaultEgressAllow = common::OptionalBool(m.DefaultEgressAllow);
  body.Tags = common::TagsFromModel(m.Tags, diags);
  return body;
}

gen::UpdateSecurityGroupRequest buildSecurityGroupUpdateBody(const SecurityGroupModel& m,
                                                             tf::diag::Diagnostics& diags) {
  gen::UpdateSecurityGroupRequest body;
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Description = common::OptionalString(m.Description);
  body.DefaultEgressAllow = common::OptionalBool(m.DefaultEgressAllow);
  body.Tags = common::TagsFromModel(m.Tags, diags);
  return body;
}

void syncSGState(SecurityGroupModel& m, const gen::SecurityGroup& g, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(g.Id);
  m.ProjectId = types::StringValue::Known(g.ProjectId);
  m.Name = types::StringValue::Known(g.Name);
  m.DisplayName = types::StringValue::Known(g.DisplayName);
  m.Region = types::StringValue::Known(g.Region);
  syncOptionalString(m.Description, g.Description);
  m.DefaultEgressAllow = types::BoolValue::Known(g.DefaultEgressAllow);
  m.OwnedBy = ownedByValue<resource_security_group::OwnedByValue>(g.OwnedBy,
                                                                 resource_security_group::NewOwnedByValueMust);
  syncTags(m.Tags, g.Tags, diags);
}

common::IdempotencyInputs securityGroupCreateIdempotency(const SecurityGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_security_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, StringOrEmpty(m.Region)}),
  };
}

common::IdempotencyInputs securityGroupUpdateIdempotency(const SecurityGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  return {
      .scope = "velmora_security_group/update/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description),
                                                 velmoraclient::BoolToStr(m.DefaultEgressAllow),
                                                 common::TagsFingerprint(m.Tags)}),
  };
}

namespace {

struct securityGroupShape {
  using Model = SecurityGroupModel;
  static constexpr const char* kTypeSuffix = "_security_group";
  static constexpr const char* kMarkdownDescription =
      "Manages a security group. Rules are managed via separate API; this resource manages the SG envelope + "
      "default-egress-allow.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_security_group::SecurityGroupResourceSchema(ctx);
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  static constexpr const char* kRead = "Read security group";
  static constexpr auto Sync = syncSGState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetSecurityGroupWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete security group";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "security group", m.Id.ValueString(), kAcceptedTyped,
                          t.client.network->DeleteSecurityGroupWithResponse(ctx, m.ProjectId.ValueString(),
                                                                   m.Id.ValueString(), nullptr),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};
};

class securityGroupResource final : public common::resourceFrame<securityGroupShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    SecurityGroupModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateSecurityGroupRequest body = buildSecurityGroupCreateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto got = create(ctx, model, body);
    if (!got.id) {
      resp.diagnostics.AddError("Create security group", got.error);
      return;
    }
    model.Id = types::StringValue::Known(*got.id);
    if (got.object) syncSGState(model, *got.object, resp.diagnostics);
    if (!got.object || resp.diagnostics.HasError()) {
      // The object exists: keep it tracked (Terraform taints it).
      if (!got.object) {
        resp.diagnostics.AddError("Create security group", got.error);
        if (got.last_seen) syncSGState(model, *got.last_seen, resp.diagnostics);
      }
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    SecurityGroupModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::UpdateSecurityGroupRequest body = buildSecurityGroupUpdateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = update(ctx, model, body);
    const auto* got = common::Record(*client, answer, "Update security group", resp.diagnostics);
    if (!got) return;
    syncSGState(model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  // The one place each call is sent with its idempotency key.
  velmoraclient::CreateOutcome<gen::SecurityGroup> create(const base::Context& ctx, const SecurityGroupModel& m,
                                                 const gen::CreateSecurityGroupRequest& body) const {
    const auto key = securityGroupCreateIdempotency(m);
    const std::string project = m.ProjectId.ValueString();
    return createAndAwait<gen::SecurityGroup>(
        ctx, *client, *clock_, logger_,
        {.what = "velmora_security_group create", .scope = key.scope, .fingerprint = key.fingerprint},
        velmoraclient::waits::kSecurityGroup,
        [&](const gen::RequestEditorFn& editor) {
          return client->network->CreateSecurityGroupWithResponse(ctx, project, body, {editor});
        },
        [&](const base::Context& c, const std::string& id) {
          return client->network->GetSecurityGroupWithResponse(c, project, id);
        });
  }
  // The key covers the object's update time as it is now, so that a change
  // made once before (A to B, back to A, then B again) is a new request and
  // never gets the earlier answer replayed.
  base::Result<gen::UpdateSecurityGroupResponse> update(const base::Context& ctx, const SecurityGroupModel& m,
                                          const gen::UpdateSecurityGroupRequest& body) const {
    const auto key = securityGroupUpdateIdempotency(m);
    const std::string project = m.ProjectId.ValueString();
    const std::string id = m.Id.ValueString();
    auto revision = currentRevision(*client, [&] {
      return client->network->GetSecurityGroupWithResponse(ctx, project, id);
    });
    if (!revision) return std::unexpected(std::move(revision.error()));
    return velmoraclient::SendIdempotent(
        {.what = "velmora_security_group update", .scope = key.scope, .fingerprint = key.fingerprint, .revision = *revision},
        logger_,
        [&](const gen::RequestEditorFn& editor) {
          return client->network->UpdateSecurityGroupWithResponse(ctx, project, id, body, {editor});
        },
        [](const auto&) { return velmoraclient::Answer::kFresh; });
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewSecurityGroupResource() { return std::make_unique<securityGroupResource>(); }

std::unique_ptr<resource::Resource> NewSecurityGroupResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                    const velmoraclient::WaitClock& clock) {
  return std::make_unique<securityGroupResource>(std::move(client), clock);
}

}  // namespace network
