#include "internal/resources/iam/group.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_group_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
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

// The create under the group's own key; every other step is the
// description's.
struct groupShape : resource_iam_group::Frame {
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
};

using groupResource = common::resourceFrame<groupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewGroupResource() { return std::make_unique<groupResource>(); }

}  // namespace iam
