// The identity and access area's data sources, in the order the provider
// lists them.
#ifndef VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_
#define VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace iam {

std::unique_ptr<tf::datasource::DataSource> NewUserDataSource();
std::unique_ptr<tf::datasource::DataSource> NewRoleDataSource();
std::unique_ptr<tf::datasource::DataSource> NewActionsDataSource();

}  // namespace iam

#endif  // VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_
