// The certificate area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_ACM_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_ACM_H_

#include <memory>

#include "framework/resource/resource.h"

namespace acm {

std::unique_ptr<tf::resource::Resource> NewCertificateResource();

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_ACM_H_
