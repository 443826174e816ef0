#include "internal/provider/registry.h"

#include "internal/datasources/compute/compute.h"
#include "internal/datasources/storage/storage.h"
#include "internal/resources/compute/compute.h"
#include "internal/resources/images/images.h"
#include "internal/resources/storage/storage.h"

namespace provider {

// Each area's constructors go in at the place of their type names in
// kResourceTypeNames / kDataSourceTypeNames; registry_test.cpp holds the
// lists to that order.

std::vector<tf::resource::Constructor> ResourceConstructors() {
  return {
      storage::NewStorageClassResource,
      storage::NewStoragePoolResource,
      storage::NewVolumeResource,
      storage::NewSnapshotResource,
      storage::NewVolumeAttachmentResource,
      storage::NewImageFromSnapshotResource,
      images::NewImageShareResource,
      compute::NewInstanceTypeResource,
      compute::NewKeyPairResource,
      compute::NewInstanceResource,
      compute::NewSSHCAResource,
  };
}

std::vector<tf::datasource::Constructor> DataSourceConstructors() {
  return {
      storage::NewStorageClassDataSource,
      compute::NewInstanceTypeDataSource,
      storage::NewVolumeDataSource,
      storage::NewSnapshotDataSource,
      compute::NewImageDataSource,
      compute::NewImagesDataSource,
  };
}

}  // namespace provider
