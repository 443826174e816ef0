// The tenancy data sources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_DATASOURCES_PLATFORM_PLATFORM_H_
#define VELMORA_INTERNAL_DATASOURCES_PLATFORM_PLATFORM_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace platform {

std::unique_ptr<tf::datasource::DataSource> NewOrganizationDataSource();
std::unique_ptr<tf::datasource::DataSource> NewProjectQuotasDataSource();
std::unique_ptr<tf::datasource::DataSource> NewProjectDataSource();

}  // namespace platform

#endif  // VELMORA_INTERNAL_DATASOURCES_PLATFORM_PLATFORM_H_
