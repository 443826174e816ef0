// velmora_ssh_ca's one piece of its own: a per-project singleton that
// destroy leaves on the platform.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_

#include "codegen/generated/resource_ssh_ca.h"

namespace compute {

// Destroy leaves the authority on the platform: only the state goes.
inline bool sshCaKept(const resource_ssh_ca::SshCaModel&) { return true; }

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
