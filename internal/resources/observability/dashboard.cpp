#include "internal/resources/observability/dashboard.h"

#include <string>

#include "codegen/generated/resource_dashboard_api.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace observability {

namespace types = tf::types;

void syncDashboardState(const base::Context&, dashboardModel& m, const gen::Dashboard& d,
                        tf::diag::Diagnostics& diags) {
  resource_dashboard::Sync(m, d, diags);
  if (d.ProjectId) m.ProjectId = types::StringValue::Known(*d.ProjectId);
  m.Description = keptDescription(m.Description, d.Description);
  m.BodyJson = types::StringValue::Known(keptJSONText(m.BodyJson, d.Body));
}

namespace {

// The generated body with the object `body_json` holds; an empty body when
// it holds none.
template <typename Body>
Body withBodyJSON(const dashboardModel& m, tf::diag::Diagnostics& diags,
                  Body (*generated)(const dashboardModel&, tf::diag::Diagnostics&)) {
  auto parsed = parseJSONObject(common::Attr("body_json"), velmoraclient::StringOrEmpty(m.BodyJson), diags);
  if (diags.HasError()) return {};
  Body body = generated(m, diags);
  body.Body = parsed.value_or(gen::JSONValue());
  return body;
}

}  // namespace

gen::CreateDashboardRequest dashboardCreateBody(const dashboardModel& m, tf::diag::Diagnostics& diags) {
  return withBodyJSON(m, diags, resource_dashboard::CreateBody);
}

gen::UpdateDashboardRequest dashboardUpdateBody(const dashboardModel& plan, tf::diag::Diagnostics& diags) {
  return withBodyJSON(plan, diags, resource_dashboard::UpdateBody);
}

void importDashboard(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view) {
  importProjectScoped(req, resp, "Import dashboard", "dashboardId");
}

}  // namespace observability
