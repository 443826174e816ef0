// The install-wide quota settings of the platform's operator and a
// project's override:
//   velmora_quota_default      the install-wide default of one dimension
//   velmora_quota_enforcement  quotas enforced install-wide or for one service
//   velmora_quota_override     the operator's limit for one project
// None creates an object: each writes a setting with PUT, so Create and
// Update are the same call, and no idempotency key is built. The
// constructors are in platform.h; these are the steps tests look at.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_QUOTA_SETTINGS_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_QUOTA_SETTINGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "api/gen/tenancy.gen.h"
#include "base/error.h"
#include "codegen/generated/resource_quota_default.h"
#include "codegen/generated/resource_quota_enforcement.h"
#include "codegen/generated/resource_quota_override.h"
#include "framework/types/primitive.h"

namespace platform {

using quotaDefaultModel = resource_quota_default::QuotaDefaultModel;

// What destroying a default writes: the built-in value when the platform's
// current limit differs from it; nothing for a dimension no longer listed
// or already at its built-in value.
std::optional<std::int64_t> quotaDefaultRestoreLimit(const std::optional<gen::QuotaDefault>& found);

using quotaEnforcementModel = resource_quota_enforcement::QuotaEnforcementModel;

// Copies the model's switch out of the whole setting: the install-wide one
// (id "install") for a null or empty service, else the service's entry.
// False, with the model unchanged, when the service is not listed.
bool syncQuotaEnforcement(quotaEnforcementModel& model, const gen::QuotaEnforcement& answer);

// The model after a successful write answered with `answer`: as
// syncQuotaEnforcement, and a service the answer does not list keeps the
// value just written, under its own id.
void settleQuotaEnforcementWrite(quotaEnforcementModel& model, const gen::QuotaEnforcement& answer);

using quotaOverrideModel = resource_quota_override::QuotaOverrideModel;

// "<project-id>/<dimension>" split at its first "/" into two non-empty
// parts; else the error text of the import.
base::Result<std::pair<std::string, std::string>> parseQuotaOverrideImportID(std::string_view id);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_QUOTA_SETTINGS_H_
