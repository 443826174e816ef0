// The secrets area's hand-written resources, in the order the provider lists
// them; velmora_secrets_secret and velmora_secrets_rotation_schedule are the
// generated resource_secrets_secret::NewResource and
// resource_secrets_rotation_schedule::NewResource.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_SECRETS_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_SECRETS_H_

#include <memory>

#include "framework/resource/resource.h"

namespace secrets {

std::unique_ptr<tf::resource::Resource> NewSecretVersionResource();

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_SECRETS_H_
