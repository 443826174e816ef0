// velmora_ssh_ca: the settings of a project's SSH certificate authority, a
// per-project singleton that create and update write with one PUT and
// destroy only forgets (resource_ssh_ca::NewResource). The PUT body (each
// setting only when known) and the state copy are resource_ssh_ca's
// PutBody and Sync; the import is the area's.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_

#include <string_view>

#include "base/context.h"
#include "framework/resource/resource.h"

namespace compute {

// The identifier, as it is, becomes both project_id and id.
void importSSHCA(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                 tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_SSH_CA_H_
