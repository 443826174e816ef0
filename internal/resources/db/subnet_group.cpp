#include "internal/resources/db/subnet_group.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/resource_db_subnet_group_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_db_subnet_group::DbSubnetGroupModel;

gen::DBSubnetGroupCreateRequest buildSubnetGroupCreateBody(const base::Context& ctx, const DbSubnetGroupModel& plan,
                                                           tf::diag::Diagnostics& diags) {
  gen::DBSubnetGroupCreateRequest body = resource_db_subnet_group::CreateBody(plan, diags);
  body.SubnetIds = listStrings(ctx, plan.SubnetIds, diags).value_or(gen::List<std::string>());
  return body;
}

gen::DBSubnetGroupUpdateRequest buildSubnetGroupUpdateBody(const base::Context& ctx, const DbSubnetGroupModel& plan,
                                                           tf::diag::Diagnostics& diags) {
  gen::DBSubnetGroupUpdateRequest body = resource_db_subnet_group::UpdateBody(plan, diags);
  body.SubnetIds = listStrings(ctx, plan.SubnetIds, diags);
  return body;
}

void syncSubnetGroup(const base::Context& ctx, DbSubnetGroupModel& model, const gen::DBSubnetGroup& group,
                     tf::diag::Diagnostics& diags) {
  resource_db_subnet_group::Sync(model, group, diags);
  const std::vector<std::string> subnets(group.SubnetIds.begin(), group.SubnetIds.end());
  if (!common::sameMembers(ctx, model.SubnetIds, subnets)) setList(ctx, model.SubnetIds, subnets, false, diags);
  setList(ctx, model.AvailabilityZones,
          std::vector<std::string>(group.AvailabilityZones.begin(), group.AvailabilityZones.end()), false, diags);
}

common::IdempotencyInputs subnetGroupIdempotency(const DbSubnetGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_db_subnet_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name}),
  };
}

namespace {

struct subnetGroupShape {
  using Model = DbSubnetGroupModel;
  static constexpr const char* kTypeSuffix = "_db_subnet_group";
  static constexpr auto Schema = resource_db_subnet_group::DbSubnetGroupResourceSchema;

  static constexpr const char* kRead = "Read db subnet group";
  static constexpr auto Sync = syncSubnetGroup;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const auto [project, name] = projectAndID(m.ProjectId, m.Name);
    return t.client.database->GetDBSubnetGroupWithResponse(ctx, project, name);
  }

  static constexpr const char* kDelete = "Delete db subnet group";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.database->DeleteDBSubnetGroupWithResponse(ctx, velmoraclient::StringOrEmpty(m.ProjectId),
                                                              velmoraclient::StringOrEmpty(m.Name));
  }
  static constexpr auto Gone = common::GoneOrNoContent;

  static constexpr std::string_view kImportAttribute = "name";
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kCreate = "Create db subnet group";
  static constexpr auto kProject = &DbSubnetGroupModel::ProjectId;
  static common::CreatedObject<gen::DBSubnetGroup> Create(const common::frameTools& t, const base::Context& ctx,
                                                          Model& m, tf::diag::Diagnostics& diags) {
    const gen::DBSubnetGroupCreateRequest body = buildSubnetGroupCreateBody(ctx, m, diags);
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
    const gen::DBSubnetGroupUpdateRequest body = buildSubnetGroupUpdateBody(ctx, plan, diags);
    if (diags.HasError()) return base::Fail("the update body does not convert");
    return t.client.database->UpdateDBSubnetGroupWithResponse(ctx, velmoraclient::StringOrEmpty(prior.ProjectId),
                                                              plan.Name.ValueString(), body);
  }
};

using subnetGroupResource = common::resourceFrame<subnetGroupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewSubnetGroupResource() { return std::make_unique<subnetGroupResource>(); }

}  // namespace db
