// velmora_acm_settings: the install-wide ACME settings of public
// certificate issuance, a singleton ("acm-settings") that every apply
// writes with one PUT and destroy hands back to the control plane's
// environment defaults. A generated unit (its description's write:);
// these are its hooks, and the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_ACM_SETTINGS_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_ACM_SETTINGS_H_

#include <string>
#include <string_view>
#include <vector>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_acm_settings.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/resource_frame.h"

namespace acm {

using acmSettingsModel = resource_acm_settings::AcmSettingsModel;

// The PUT of an apply: each given setting as configured; each other one
// whose source is "settings" named in `reset`; confirmProduction only when
// confirm_production is true.
gen::UpdateAcmSettingsRequest acmSettingsRequest(const base::Context& ctx, const acmSettingsModel& model,
                                                 const gen::AcmSettings& current, tf::diag::Diagnostics& diags);

// Copies the settings into `model`: all of them after a Read (`all`), only
// those the model does not give after a write, and the map of each one's
// source by its API name. The configured spelling of contacts and
// of the validation zone stays while it means the same.
tf::diag::Diagnostics applyACMSettings(const base::Context& ctx, acmSettingsModel& model,
                                       const gen::AcmSettings& settings, bool all);

// Whether the model's contacts are the API's "mailto:" addresses, entry by
// entry, written with or without the prefix.
bool sameContactList(const base::Context& ctx, const tf::types::ListValue& model,
                     const std::vector<std::string>& api);
// Whether the model's zone is the API's, in other case or with edge dots.
bool sameZone(const tf::types::StringValue& model, std::string_view api);

// The read's copy: every setting (applyACMSettings with `all`).
void syncACMSettings(const base::Context& ctx, acmSettingsModel& model, const gen::AcmSettings& settings,
                     tf::diag::Diagnostics& diags);

// The import (the frame's Import): the one fixed id "acm-settings".
void importACMSettings(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view default_project);

// The write of an apply: the settings as they stand, then the one PUT
// (acmSettingsRequest), whose answer is copied into `model`; false after
// an error, the PUT's headed `summary`.
bool writeACMSettings(const common::frameTools& t, const base::Context& ctx, acmSettingsModel& model,
                      const std::string& summary, tf::diag::Diagnostics& diags);

// Destroy: every setting whose source is "settings" handed back, in one
// PUT that confirms production; nothing when none is.
void resetACMSettings(const common::frameTools& t, const base::Context& ctx, const acmSettingsModel& model,
                      tf::diag::Diagnostics& diags);

// The plan: a change that moves issuance onto a production CA (issuance on
// and staging off, from settings that were not both) without
// confirm_production = true is refused at the attribute that makes it, as
// the platform would refuse the write; a plan whose settings are not all
// known yet is left to the platform.
void planACMSettings(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                     tf::resource::ModifyPlanResponse& resp);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_ACM_SETTINGS_H_
