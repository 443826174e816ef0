// The storage area's data sources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_DATASOURCES_STORAGE_STORAGE_H_
#define VELMORA_INTERNAL_DATASOURCES_STORAGE_STORAGE_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace storage {

std::unique_ptr<tf::datasource::DataSource> NewStorageClassDataSource();
std::unique_ptr<tf::datasource::DataSource> NewVolumeDataSource();
std::unique_ptr<tf::datasource::DataSource> NewSnapshotDataSource();

}  // namespace storage

#endif  // VELMORA_INTERNAL_DATASOURCES_STORAGE_STORAGE_H_
