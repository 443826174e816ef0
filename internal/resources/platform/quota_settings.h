// The install-wide quota settings of the platform's operator and a
// project's override:
//   velmora_quota_default      the install-wide default of one dimension
//   velmora_quota_enforcement  quotas enforced install-wide or for one service
//   velmora_quota_override     the operator's limit for one project
// None creates an object: each writes a setting with PUT, so Create and
// Update are the same call, and no idempotency key is built. Each is a
// generated unit (its description's write:), whose hooks these are; the
// override's is its import (its description joins its id).
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_QUOTA_SETTINGS_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_QUOTA_SETTINGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/tenancy.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_quota_default.h"
#include "codegen/generated/resource_quota_enforcement.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"

namespace platform {

using quotaDefaultModel = resource_quota_default::QuotaDefaultModel;

// What destroying a default writes: the built-in value when the platform's
// current limit differs from it; nothing for a dimension no longer listed
// or already at its built-in value.
std::optional<std::int64_t> quotaDefaultRestoreLimit(const std::optional<gen::QuotaDefault>& found);

// Destroy: the built-in limit written back where the listed one differs
// (quotaDefaultRestoreLimit).
void restoreQuotaDefault(const common::frameTools& t, const base::Context& ctx, const quotaDefaultModel& model,
                         tf::diag::Diagnostics& diags);

using quotaEnforcementModel = resource_quota_enforcement::QuotaEnforcementModel;

// Copies the model's switch out of the whole setting: the install-wide one
// (id "install") for a null or empty service, else the service's entry.
// False, with the model unchanged, when the service is not listed.
bool syncQuotaEnforcement(quotaEnforcementModel& model, const gen::QuotaEnforcement& answer);

// The model after a successful write answered with `answer`: as
// syncQuotaEnforcement, and a service the answer does not list keeps the
// value just written, under its own id.
void settleQuotaEnforcementWrite(quotaEnforcementModel& model, const gen::QuotaEnforcement& answer);

// The write of the model's switch (the install-wide one, or its service's),
// settled by settleQuotaEnforcementWrite; false after an error headed
// `summary`.
bool writeQuotaEnforcement(const common::frameTools& t, const base::Context& ctx, quotaEnforcementModel& model,
                           const std::string& summary, tf::diag::Diagnostics& diags);

// Destroy of a service's switch: the service follows the install-wide one
// again.
void resetQuotaEnforcement(const common::frameTools& t, const base::Context& ctx,
                           const quotaEnforcementModel& model, tf::diag::Diagnostics& diags);

// True for the install-wide switch, which has nothing to fall back to:
// destroy leaves it as it is.
bool quotaEnforcementKept(const quotaEnforcementModel& model);

// The import of a switch (the frame's Import): a service's key sets the id
// and the service, and "install", the install-wide switch, the id alone;
// the empty key names none.
void importQuotaEnforcement(const base::Context&, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view default_project);

// The import of velmora_quota_override (the frame's Import):
// "<project-id>/<dimension>", its whole identifier the id.
void importQuotaOverride(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project);

// The import of velmora_quota_default (the frame's Import): the dimension's
// key, also the id; an empty one refused.
void importQuotaDefault(const base::Context&, const tf::resource::ImportStateRequest& req,
                        tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_QUOTA_SETTINGS_H_
