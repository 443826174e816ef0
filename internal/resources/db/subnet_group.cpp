#include "internal/resources/db/subnet_group.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "api/gen/database.gen.h"
#include "codegen/generated/resource_db_subnet_group_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
using resource_db_subnet_group::DbSubnetGroupModel;

common::IdempotencyInputs subnetGroupIdempotency(const DbSubnetGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_db_subnet_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name}),
  };
}

namespace {

// The description's copy, delete and import; the shape adds the read of an
// imported "<project>/<name>", the create under a deterministic key and the
// update that checks its body before sending.
struct subnetGroupShape : resource_db_subnet_group::Frame {
  static constexpr const char* kRead = "Read db subnet group";
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const auto [project, name] = projectAndID(m.ProjectId, m.Name);
    return t.client.database->GetDBSubnetGroupWithResponse(ctx, project, name);
  }

  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kCreate = "Create db subnet group";
  static constexpr auto kProject = &DbSubnetGroupModel::ProjectId;
  static common::CreatedObject<gen::DBSubnetGroup> Create(const common::frameTools& t, const base::Context& ctx,
                                                          Model& m, tf::diag::Diagnostics& diags) {
    const gen::DBSubnetGroupCreateRequest body = resource_db_subnet_group::CreateBody(m, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_db_subnet_group create", .key = subnetGroupIdempotency(m), .noun = "subnet group"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.database->CreateDBSubnetGroupWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateDBSubnetGroupResponse::JSON201,
        common::ReadBackBy(t.client, &gen::DBSubnetGroup::Name, [&](const std::string& name) {
          return t.client.database->GetDBSubnetGroupWithResponse(ctx, project, name);
        }));
  }

  // The group is named by the project it was made in and its name.
  static constexpr const char* kUpdate = "Update db subnet group";
  static base::Result<gen::UpdateDBSubnetGroupResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                               const Model& plan, const Model& prior,
                                                               tf::diag::Diagnostics& diags) {
    const gen::DBSubnetGroupUpdateRequest body = resource_db_subnet_group::UpdateBody(plan, diags);
    if (diags.HasError()) return base::Fail("the update body does not convert");
    return t.client.database->UpdateDBSubnetGroupWithResponse(ctx, velmoraclient::StringOrEmpty(prior.ProjectId),
                                                              plan.Name.ValueString(), body);
  }
};

using subnetGroupResource = common::resourceFrame<subnetGroupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewSubnetGroupResource() { return std::make_unique<subnetGroupResource>(); }

}  // namespace db
