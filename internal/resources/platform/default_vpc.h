// A project's default VPC as `default_vpc` stands for it: true while the
// project has asked for it (being built, built, or its build failed), false
// when the project declined it or the VPC was deleted. The network API
// keeps where it stands (GetProjectDefaultVPC) and asks for one later
// (CreateDefaultVPC); it has no call that takes one away, so the VPC is
// removed by deleting it, after which the record reads "deleted".
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_DEFAULT_VPC_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_DEFAULT_VPC_H_

#include <initializer_list>
#include <optional>
#include <string_view>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"

namespace platform {

// What the record's `state` says of `default_vpc`; nullopt for a state
// this provider does not know.
std::optional<bool> DefaultVPCRequested(std::string_view state);

// Sets `value` from the project's default VPC record. Without a record
// (404: the install builds no default VPCs) or the right to read it (403)
// `value` keeps what it holds, as it does for a state not known here.
// Another answer or a transport error adds `summary` with its text.
void ReadDefaultVPC(const base::Context& ctx, const common::clientAPI& client, std::string_view project_id,
                    tf::types::BoolValue& value, const char* summary, tf::diag::Diagnostics& diags);

// Asks the platform for the project's default VPC; false, with `summary`
// and the error's text added to `diags`, when it is not accepted.
bool RequestDefaultVPC(const base::Context& ctx, const common::clientAPI& client, std::string_view project_id,
                       const char* summary, tf::diag::Diagnostics& diags);

// The plan modifier of `default_vpc`: a configured false where the state
// holds true is refused at the attribute, unless a configured change of
// one of `replacing` replaces the project anyway.
tf::planmodifier::ModifierPtr DefaultVPCNotRemoved(std::initializer_list<std::string_view> replacing);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_DEFAULT_VPC_H_
