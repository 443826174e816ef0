// The observability resources' view of the provider's configured client:
// the operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every observability resource holds
// a clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/observability.gen.h, which defines
// their records. client_api.cpp is the one unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace observability {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Log groups.
  virtual base::Result<gen::CreateLogGroupResponse> CreateLogGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateLogGroupRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetLogGroupResponse> GetLogGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view log_group_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateLogGroupResponse> UpdateLogGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view log_group_id,
      const gen::UpdateLogGroupRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteLogGroupResponse> DeleteLogGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view log_group_id,
      const Editors& editors = {}) const = 0;
  // Alarms.
  virtual base::Result<gen::CreateAlarmResponse> CreateAlarmWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateAlarmRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetAlarmResponse> GetAlarmWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view alarm_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateAlarmResponse> UpdateAlarmWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view alarm_id,
      const gen::UpdateAlarmRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteAlarmResponse> DeleteAlarmWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view alarm_id,
      const gen::DeleteAlarmParams* params, const Editors& editors = {}) const = 0;
  // Dashboards.
  virtual base::Result<gen::CreateDashboardResponse> CreateDashboardWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateDashboardRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetDashboardResponse> GetDashboardWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view dashboard_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateDashboardResponse> UpdateDashboardWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view dashboard_id,
      const gen::UpdateDashboardRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteDashboardResponse> DeleteDashboardWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view dashboard_id,
      const Editors& editors = {}) const = 0;
  // Notification channels.
  virtual base::Result<gen::CreateNotificationChannelResponse> CreateNotificationChannelWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateNotificationChannelRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetNotificationChannelResponse> GetNotificationChannelWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view channel_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateNotificationChannelResponse> UpdateNotificationChannelWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view channel_id,
      const gen::UpdateNotificationChannelRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteNotificationChannelResponse> DeleteNotificationChannelWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view channel_id,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every observability resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_CLIENT_API_H_
