// The secrets area's hand-written resources, in the order the provider lists
// them; velmora_secrets_secret is the generated resource_secrets_secret::NewResource.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_SECRETS_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_SECRETS_H_

#include <memory>

#include "framework/resource/resource.h"

namespace secrets {

std::unique_ptr<tf::resource::Resource> NewSecretVersionResource();
std::unique_ptr<tf::resource::Resource> NewRotationScheduleResource();

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_SECRETS_H_
