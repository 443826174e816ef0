// The compute area's hand-written data sources, in the order the provider lists
// them (velmora_compute_instance_type is generated whole from
// codegen/data_sources).
#ifndef VELMORA_INTERNAL_DATASOURCES_COMPUTE_COMPUTE_H_
#define VELMORA_INTERNAL_DATASOURCES_COMPUTE_COMPUTE_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace compute {

std::unique_ptr<tf::datasource::DataSource> NewImageDataSource();
std::unique_ptr<tf::datasource::DataSource> NewImagesDataSource();

}  // namespace compute

#endif  // VELMORA_INTERNAL_DATASOURCES_COMPUTE_COMPUTE_H_
