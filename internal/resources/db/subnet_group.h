// velmora_db_subnet_group: the customer subnets of one VPC a database
// instance's endpoint lands in, addressed by the project and the group's
// name. Create, update and delete answer at once. The constructor is in
// db.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_

#include "api/gen/database.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_db_subnet_group.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace db {

// The create body of a planned group: name and subnets as planned,
// description and tags only when known.
gen::DBSubnetGroupCreateRequest buildSubnetGroupCreateBody(const base::Context& ctx,
                                                           const resource_db_subnet_group::DbSubnetGroupModel& plan,
                                                           tf::diag::Diagnostics& diags);

// The update body of a planned group. A known value is sent ("" and {}
// clear); a null description or tags map is sent empty; an unknown one (an
// attribute the configuration leaves to the platform) is not sent, so the
// platform's value stays. The subnets are sent when known.
gen::DBSubnetGroupUpdateRequest buildSubnetGroupUpdateBody(const base::Context& ctx,
                                                           const resource_db_subnet_group::DbSubnetGroupModel& plan,
                                                           tf::diag::Diagnostics& diags);

// Copies the group into `model`. `subnet_ids` keeps the model's order while
// it holds the same members; a known empty `description` stays "" when the
// platform reports none; `tags` is null while the platform has none and the
// model's is null or unknown.
void syncSubnetGroup(const base::Context& ctx, resource_db_subnet_group::DbSubnetGroupModel& model,
                     const gen::DBSubnetGroup& group, tf::diag::Diagnostics& diags);

// Scope "velmora_db_subnet_group/<project_id>/<name>", fingerprint the name
// (the only replacement-forcing input the body carries). `model` has its
// project filled.
common::IdempotencyInputs subnetGroupIdempotency(const resource_db_subnet_group::DbSubnetGroupModel& model);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_
