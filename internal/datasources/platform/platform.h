// The tenancy area's hand-written data source (velmora_organization and
// velmora_project are generated whole from codegen/data_sources).
#ifndef VELMORA_INTERNAL_DATASOURCES_PLATFORM_PLATFORM_H_
#define VELMORA_INTERNAL_DATASOURCES_PLATFORM_PLATFORM_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace platform {

std::unique_ptr<tf::datasource::DataSource> NewProjectQuotasDataSource();

}  // namespace platform

#endif  // VELMORA_INTERNAL_DATASOURCES_PLATFORM_PLATFORM_H_
