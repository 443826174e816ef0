#include "internal/resources/network/security_group.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_security_group_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/values.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

void syncSGState(SecurityGroupModel& m, const gen::SecurityGroup& g, tf::diag::Diagnostics& diags) {
  resource_security_group::Sync(m, g, diags);
  m.OwnedBy = ownedByValue<resource_security_group::OwnedByValue>(g.OwnedBy,
                                                                 resource_security_group::NewOwnedByValueMust);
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

struct securityGroupShape : resource_security_group::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_security_group::SecurityGroupResourceSchema(ctx);
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  static constexpr auto Sync = syncSGState;

  static constexpr const char* kDelete = "Delete security group";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "security group", m.Id.ValueString(), kAcceptedTyped,
                          t.client.network->DeleteSecurityGroupWithResponse(ctx, m.ProjectId.ValueString(),
                                                                   m.Id.ValueString(), nullptr),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr const char* kCreate = "Create security group";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::SecurityGroup> Create(const common::frameTools& t, const base::Context& ctx,
                                                          Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateSecurityGroupRequest body = resource_security_group::CreateBody(m, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return createAwaited(
        t, ctx, "velmora_security_group create", securityGroupCreateIdempotency(m),
        velmoraclient::waits::kSecurityGroup,
        [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateSecurityGroupWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateSecurityGroupResponse::JSON202,
        [&](const base::Context& c, const std::string& id) {
          return t.client.network->GetSecurityGroupWithResponse(c, project, id);
        });
  }

  static constexpr const char* kUpdate = "Update security group";
  static base::Result<gen::UpdateSecurityGroupResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                               const Model& plan, const Model&,
                                                               tf::diag::Diagnostics& diags) {
    const gen::UpdateSecurityGroupRequest body = resource_security_group::UpdateBody(plan, diags);
    if (diags.HasError()) return notSent();
    const std::string project = plan.ProjectId.ValueString();
    const std::string id = plan.Id.ValueString();
    return sendAtUpdateTime(
        t, "velmora_security_group update", securityGroupUpdateIdempotency(plan),
        [&] { return t.client.network->GetSecurityGroupWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return t.client.network->UpdateSecurityGroupWithResponse(ctx, project, id, body, {editor});
        });
  }
};

using securityGroupResource = common::resourceFrame<securityGroupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewSecurityGroupResource() { return std::make_unique<securityGroupResource>(); }

std::unique_ptr<resource::Resource> NewSecurityGroupResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                    const velmoraclient::WaitClock& clock) {
  return std::make_unique<securityGroupResource>(std::move(client), clock);
}

}  // namespace network
