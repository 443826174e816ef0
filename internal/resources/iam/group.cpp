#include "internal/resources/iam/group.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_group_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;

common::IdempotencyInputs groupIdempotency(const groupModel& plan) {
  const std::string name = velmoraclient::StringOrEmpty(plan.Name);
  return {.scope = "velmora_iam_group/" + name, .fingerprint = velmoraclient::Fingerprint({name})};
}

namespace {

struct groupShape {
  using Model = groupModel;
  static constexpr const char* kTypeSuffix = "_iam_group";
  static constexpr auto Schema = resource_iam_group::IamGroupResourceSchema;
  static constexpr const char* kRead = "Read group";
  static constexpr auto Sync = resource_iam_group::Sync;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.identity->GetGroupWithResponse(ctx, m.Id.ValueString());
  }
  static constexpr const char* kDelete = "Delete group";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.identity->DeleteGroupWithResponse(ctx, m.Id.ValueString());
  }
  static constexpr const char* kImportAttribute = "id";

  static constexpr const char* kCreate = "Create group";
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::IamGroupCreateRequest body = resource_iam_group::CreateBody(m, diags);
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
                     tf::diag::Diagnostics& diags) {
    return t.client.identity->UpdateGroupWithResponse(ctx, prior.Id.ValueString(),
                                                      resource_iam_group::UpdateBody(plan, diags));
  }
};

using groupResource = common::resourceFrame<groupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewGroupResource() { return std::make_unique<groupResource>(); }

}  // namespace iam
