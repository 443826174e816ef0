// The compute area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_COMPUTE_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_COMPUTE_H_

#include <memory>

#include "framework/resource/resource.h"

namespace compute {

std::unique_ptr<tf::resource::Resource> NewInstanceTypeResource();
std::unique_ptr<tf::resource::Resource> NewKeyPairResource();
std::unique_ptr<tf::resource::Resource> NewInstanceResource();
std::unique_ptr<tf::resource::Resource> NewSSHCAResource();

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_COMPUTE_H_
