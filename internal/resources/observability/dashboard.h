// velmora_dashboard's own steps beside its generated unit
// (resource_dashboard): its widgets and queries are one free JSON object
// written as text in `body_json`, a JSON text of its description.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_DASHBOARD_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_DASHBOARD_H_


#include "api/gen/observability.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_dashboard.h"
#include "framework/diag/diagnostics.h"

namespace observability {

using dashboardModel = resource_dashboard::DashboardModel;

// Copies the platform's record into `model`. `body_json` keeps the model's
// text while it denotes the same JSON value as the answer's body, else takes
// the answer's canonical text; an answer without projectId keeps the
// model's; an empty or absent description is null unless "" is held; a
// configured {} that the platform leaves out stays.
void syncDashboardState(const base::Context& ctx, dashboardModel& model, const gen::Dashboard& dashboard,
                        tf::diag::Diagnostics& diags);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_DASHBOARD_H_
