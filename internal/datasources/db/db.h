// The database area's data sources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_DATASOURCES_DB_DB_H_
#define VELMORA_INTERNAL_DATASOURCES_DB_DB_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace db {

std::unique_ptr<tf::datasource::DataSource> NewEngineVersionsDataSource();
std::unique_ptr<tf::datasource::DataSource> NewInstanceClassesDataSource();

}  // namespace db

#endif  // VELMORA_INTERNAL_DATASOURCES_DB_DB_H_
