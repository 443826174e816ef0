// The compute area's hand-written resources, in the order the provider lists
// them; velmora_instance_type and velmora_ssh_ca are the generated
// resource_instance_type::NewResource and resource_ssh_ca::NewResource.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_COMPUTE_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_COMPUTE_H_

#include <memory>

#include "framework/resource/resource.h"

namespace compute {

std::unique_ptr<tf::resource::Resource> NewInstanceResource();

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_COMPUTE_H_
