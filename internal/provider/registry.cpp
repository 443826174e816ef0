#include "internal/provider/registry.h"

namespace provider {

// Each area's constructors go in at the place of their type names in
// kResourceTypeNames / kDataSourceTypeNames; registry_test.cpp holds the
// lists to that order.

std::vector<tf::resource::Constructor> ResourceConstructors() { return {}; }

std::vector<tf::datasource::Constructor> DataSourceConstructors() { return {}; }

}  // namespace provider
