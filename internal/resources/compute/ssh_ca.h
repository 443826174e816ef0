// velmora_ssh_ca: the settings of a project's SSH certificate authority, a
// per-project singleton that create and update write with one PUT and
// destroy only forgets. The constructor is in compute.h; the PUT body (each
// setting only when known) and the state copy are resource_ssh_ca's
// PutBody and Sync.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_

#include "api/gen/compute.gen.h"
#include "codegen/generated/resource_ssh_ca_api.h"

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
