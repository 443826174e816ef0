/*
 * Runs the generated copy first, then takes the project id only when the answer carries one and
 * passes the description that copy left through keptDescription.
 */
#include "internal/resources/observability/dashboard.h"

#include "codegen/generated/resource_dashboard_api.h"
#include "internal/resources/observability/values.h"

namespace observability {

namespace types = tf::types;

void syncDashboardState(const base::Context&, dashboardModel& m, const gen::Dashboard& d,
                        tf::diag::Diagnostics& diags) {
  resource_dashboard::Sync(m, d, diags);
  if (d.ProjectId) m.ProjectId = types::StringValue::Known(*d.ProjectId);
  m.Description = keptDescription(m.Description, d.Description);
}

}  // namespace observability
