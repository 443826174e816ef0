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
#include <tuple>
#include <utility>

#include "api/gen/tenancy.gen.h"
#include "base/error.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace platform {

struct quotaDefaultModel {
  tf::types::StringValue ID;
  tf::types::StringValue Dimension;
  tf::types::Int64Value Limit;
  tf::types::Int64Value BuiltinLimit;
  tf::types::StringValue Service;
  tf::types::StringValue Unit;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &quotaDefaultModel::ID},
      tf::types::Field{"dimension", &quotaDefaultModel::Dimension},
      tf::types::Field{"limit", &quotaDefaultModel::Limit},
      tf::types::Field{"builtin_limit", &quotaDefaultModel::BuiltinLimit},
      tf::types::Field{"service", &quotaDefaultModel::Service},
      tf::types::Field{"unit", &quotaDefaultModel::Unit}};
};

// Copies a listed or written default into `model`.
void syncQuotaDefault(quotaDefaultModel& model, const gen::QuotaDefault& item);

// What destroying a default writes: the built-in value when the platform's
// current limit differs from it; nothing for a dimension no longer listed
// or already at its built-in value.
std::optional<std::int64_t> quotaDefaultRestoreLimit(const std::optional<gen::QuotaDefault>& found);

struct quotaEnforcementModel {
  tf::types::StringValue ID;
  tf::types::StringValue Service;
  tf::types::BoolValue Enforced;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &quotaEnforcementModel::ID},
      tf::types::Field{"service", &quotaEnforcementModel::Service},
      tf::types::Field{"enforced", &quotaEnforcementModel::Enforced}};
};

// Copies the model's switch out of the whole setting: the install-wide one
// (id "install") for a null or empty service, else the service's entry.
// False, with the model unchanged, when the service is not listed.
bool syncQuotaEnforcement(quotaEnforcementModel& model, const gen::QuotaEnforcement& answer);

// The model after a successful write answered with `answer`: as
// syncQuotaEnforcement, and a service the answer does not list keeps the
// value just written, under its own id.
void settleQuotaEnforcementWrite(quotaEnforcementModel& model, const gen::QuotaEnforcement& answer);

struct quotaOverrideModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Dimension;
  tf::types::Int64Value Limit;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &quotaOverrideModel::ID},
      tf::types::Field{"project_id", &quotaOverrideModel::ProjectID},
      tf::types::Field{"dimension", &quotaOverrideModel::Dimension},
      tf::types::Field{"limit", &quotaOverrideModel::Limit}};
};

// "<project-id>/<dimension>" split at its first "/" into two non-empty
// parts; else the error text of the import.
base::Result<std::pair<std::string, std::string>> parseQuotaOverrideImportID(std::string_view id);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_QUOTA_SETTINGS_H_
