#include "internal/resources/iam/group.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr std::string_view kGroupMarkdownDescription =
    "Manages a Velmora IAM group: a named bundle of users that policies attach to and roles bind to "
    "(SPEC-054 D-AZ2-7). Members, role bindings and policy attachments are separate resources: "
    "`velmora_iam_group_membership`, `velmora_iam_group_role_binding` and `velmora_iam_policy_attachment`.";

}  // namespace

schema::Schema groupSchema() {
  schema::Schema s = resource_iam_group::IamGroupResourceSchema(base::Context::Background());
  s.markdown_description = std::string(kGroupMarkdownDescription);
  return s;
}

gen::IamGroupCreateRequest buildGroupCreateBody(const groupModel& plan) {
  gen::IamGroupCreateRequest body;
  body.Name = plan.Name.ValueString();
  body.Description = common::OptionalString(plan.Description);
  return body;
}

gen::IamGroupUpdateRequest buildGroupUpdateBody(const groupModel& plan) {
  gen::IamGroupUpdateRequest body;
  body.Description = Known(plan.Description) ? plan.Description.ValueString() : std::string();
  return body;
}

common::IdempotencyInputs groupIdempotency(const groupModel& plan) {
  const std::string name = velmoraclient::StringOrEmpty(plan.Name);
  return {.scope = "velmora_iam_group/" + name, .fingerprint = velmoraclient::Fingerprint({name})};
}

void applyAPI(groupModel& model, const gen::IamGroup& group) {
  model.Id = types::StringValue::Known(group.Id);
  model.Name = types::StringValue::Known(group.Name);
  model.Description = common::TextKeepingEmpty(model.Description, group.Description);
  model.MemberCount = types::Int64Value::Known(group.MemberCount);
  model.CreatedAt = types::StringValue::Known(common::stateTime(group.CreatedAt));
  model.UpdatedAt = types::StringValue::Known(common::stateTime(group.UpdatedAt));
}

namespace {

struct groupShape {
  using Model = groupModel;
  static constexpr const char* kTypeSuffix = "_iam_group";
  static tf::schema::Schema Schema(const base::Context&) { return groupSchema(); }
  static constexpr const char* kRead = "Read group";
  static constexpr auto Sync = static_cast<void (*)(groupModel&, const gen::IamGroup&)>(applyAPI);
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.identity->GetGroupWithResponse(ctx, m.Id.ValueString());
  }
  static constexpr const char* kDelete = "Delete group";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.identity->DeleteGroupWithResponse(ctx, m.Id.ValueString());
  }
  static constexpr const char* kImportAttribute = "id";

  static constexpr const char* kCreate = "Create group";
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {
    const gen::IamGroupCreateRequest body = buildGroupCreateBody(m);
    return common::CreateUnderKey(
        t.client, t.logger, {.what = "velmora_iam_group create", .key = groupIdempotency(m), .noun = "group"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.identity->CreateGroupWithResponse(ctx, body, {editor});
        },
        &gen::CreateGroupResponse::JSON201, common::ReadBackBy(t.client, &gen::IamGroup::Id, [&](const std::string& id) {
          return t.client.identity->GetGroupWithResponse(ctx, id);
        }));
  }

  static constexpr const char* kUpdate = "Update group";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model& prior,
                     tf::diag::Diagnostics&) {
    return t.client.identity->UpdateGroupWithResponse(ctx, prior.Id.ValueString(), buildGroupUpdateBody(plan));
  }
};

using groupResource = common::resourceFrame<groupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewGroupResource() { return std::make_unique<groupResource>(); }

}  // namespace iam
