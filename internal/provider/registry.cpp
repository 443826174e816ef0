#include "internal/provider/registry.h"

#include "internal/datasources/compute/compute.h"
#include "internal/resources/compute/compute.h"
#include "internal/resources/db/db.h"

namespace provider {

// Each area's constructors go in at the place of their type names in
// kResourceTypeNames / kDataSourceTypeNames; registry_test.cpp holds the
// lists to that order.

std::vector<tf::resource::Constructor> ResourceConstructors() {
  return {
      db::NewSubnetGroupResource,
      db::NewParameterGroupResource,
      db::NewInstanceResource,
      db::NewSnapshotResource,
      db::NewBlueGreenResource,
      compute::NewInstanceTypeResource,
      compute::NewKeyPairResource,
      compute::NewInstanceResource,
      compute::NewSSHCAResource,
  };
}

std::vector<tf::datasource::Constructor> DataSourceConstructors() {
  return {
      db::NewEngineVersionsDataSource,
      db::NewInstanceClassesDataSource,
      compute::NewInstanceTypeDataSource,
      compute::NewImageDataSource,
      compute::NewImagesDataSource,
  };
}

}  // namespace provider
