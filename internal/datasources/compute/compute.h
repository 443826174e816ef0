// The compute area's data sources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_DATASOURCES_COMPUTE_COMPUTE_H_
#define VELMORA_INTERNAL_DATASOURCES_COMPUTE_COMPUTE_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace compute {

std::unique_ptr<tf::datasource::DataSource> NewInstanceTypeDataSource();
std::unique_ptr<tf::datasource::DataSource> NewImageDataSource();
std::unique_ptr<tf::datasource::DataSource> NewImagesDataSource();

}  // namespace compute

#endif  // VELMORA_INTERNAL_DATASOURCES_COMPUTE_COMPUTE_H_
