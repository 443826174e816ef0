// The catalog data sources, in the order the provider lists them: the
// first two of all.
#ifndef VELMORA_INTERNAL_DATASOURCES_CATALOG_CATALOG_H_
#define VELMORA_INTERNAL_DATASOURCES_CATALOG_CATALOG_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace catalog {

std::unique_ptr<tf::datasource::DataSource> NewRegionsDataSource();
std::unique_ptr<tf::datasource::DataSource> NewAvailabilityZonesDataSource();

}  // namespace catalog

#endif  // VELMORA_INTERNAL_DATASOURCES_CATALOG_CATALOG_H_
