// velmora_ssh_ca: the settings of a project's SSH certificate authority, a
// per-project singleton that create and update write with one PUT and
// destroy only forgets. The constructor is in compute.h.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_

#include "api/gen/compute.gen.h"
#include "codegen/generated/resource_ssh_ca.h"

namespace compute {

// The PUT body: each of the four settings only when its attribute is known.
gen::SSHCAConfigRequest buildSSHCARequest(const resource_ssh_ca::SshCaModel& model);

// Copies the platform's whole configuration into `model` (every attribute
// known).
void syncSSHCAState(resource_ssh_ca::SshCaModel& model, const gen::SSHCAConfig& config);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
