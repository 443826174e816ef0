// The backup area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_BACKUP_BACKUP_H_
#define VELMORA_INTERNAL_RESOURCES_BACKUP_BACKUP_H_

#include <memory>

#include "framework/resource/resource.h"

namespace backup {

std::unique_ptr<tf::resource::Resource> NewBackupVaultResource();
std::unique_ptr<tf::resource::Resource> NewBackupPlanResource();

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_BACKUP_H_
