// velmora_db_subnet_group: the customer subnets of one VPC a database
// instance's endpoint lands in, addressed by the project and the group's
// name. Create, update and delete answer at once. The constructor is in
// db.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_

#include "codegen/generated/resource_db_subnet_group.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace db {

// Scope "velmora_db_subnet_group/<project_id>/<name>", fingerprint the name
// (the only replacement-forcing input the body carries). `model` has its
// project filled.
common::IdempotencyInputs subnetGroupIdempotency(const resource_db_subnet_group::DbSubnetGroupModel& model);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_
