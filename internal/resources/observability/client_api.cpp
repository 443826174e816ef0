// The one unit of the observability resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/observability/client_api.h"

#include <utility>

#include "api/gen/observability.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace observability {
namespace {

// Narrows the generated client to the operations these resources use. Each override passes its
// arguments on in the same order and returns the result untouched, so errors and status handling
// stay with the caller. The base supplies the constructor and `inner_`. An operation added to
// clientAPI needs its forwarder here, and `override` makes the compiler reject one whose signature
// has drifted.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // A create takes the project alone, as the new object's id is known only from the answer. The
  // editors are passed through like the body and are neither read nor extended here.
  base::Result<gen::CreateLogGroupResponse> CreateLogGroupWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateLogGroupRequest& body, const Editors& editors) const override {
    return inner_->API.CreateLogGroupWithResponse(ctx, project_id, body, editors);
  }
  // Both ids are string views, so swapping them would still compile; the project comes first in
  // every operation.
  base::Result<gen::GetLogGroupResponse> GetLogGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view log_group_id, const Editors& editors) const override {
    return inner_->API.GetLogGroupWithResponse(ctx, project_id, log_group_id, editors);
  }
  // The ids are only borrowed for the call, so the caller's strings have to outlive it.
  base::Result<gen::UpdateLogGroupResponse> UpdateLogGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view log_group_id, const gen::UpdateLogGroupRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateLogGroupWithResponse(ctx, project_id, log_group_id, body, editors);
  }
  base::Result<gen::DeleteLogGroupResponse> DeleteLogGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view log_group_id, const Editors& editors) const override {
    return inner_->API.DeleteLogGroupWithResponse(ctx, project_id, log_group_id, editors);
  }
  // The body arrives complete: the choice of which alarm fields to leave out was made when it was
  // built, and nothing is filled in here.
  base::Result<gen::CreateAlarmResponse> CreateAlarmWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateAlarmRequest& body, const Editors& editors) const override {
    return inner_->API.CreateAlarmWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetAlarmResponse> GetAlarmWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view alarm_id, const Editors& editors) const override {
    return inner_->API.GetAlarmWithResponse(ctx, project_id, alarm_id, editors);
  }
  // A field absent from the body is forwarded as absent, so the difference between an omitted
  // action list and an empty one reaches the generated client intact.
  base::Result<gen::UpdateAlarmResponse> UpdateAlarmWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view alarm_id, const gen::UpdateAlarmRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateAlarmWithResponse(ctx, project_id, alarm_id, body, editors);
  }
  // The one delete here with parameters. They come as a pointer that is handed on as it is,
  // without being read or owned by the adapter.
  base::Result<gen::DeleteAlarmResponse> DeleteAlarmWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view alarm_id, const gen::DeleteAlarmParams* params, const Editors& editors) const override {
    return inner_->API.DeleteAlarmWithResponse(ctx, project_id, alarm_id, params, editors);
  }
  // Dashboards follow the pattern of log groups: create by project, the rest by project and
  // dashboard id.
  base::Result<gen::CreateDashboardResponse> CreateDashboardWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateDashboardRequest& body, const Editors& editors) const override {
    return inner_->API.CreateDashboardWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetDashboardResponse> GetDashboardWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dashboard_id, const Editors& editors) const override {
    return inner_->API.GetDashboardWithResponse(ctx, project_id, dashboard_id, editors);
  }
  base::Result<gen::UpdateDashboardResponse> UpdateDashboardWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dashboard_id, const gen::UpdateDashboardRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateDashboardWithResponse(ctx, project_id, dashboard_id, body, editors);
  }
  base::Result<gen::DeleteDashboardResponse> DeleteDashboardWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dashboard_id, const Editors& editors) const override {
    return inner_->API.DeleteDashboardWithResponse(ctx, project_id, dashboard_id, editors);
  }
  // Creates one of the channels that an alarm can name in its actions; the link between the two is
  // made by id in the alarm's body, not here.
  base::Result<gen::CreateNotificationChannelResponse> CreateNotificationChannelWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateNotificationChannelRequest& body, const Editors& editors) const override {
    return inner_->API.CreateNotificationChannelWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetNotificationChannelResponse> GetNotificationChannelWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view channel_id, const Editors& editors) const override {
    return inner_->API.GetNotificationChannelWithResponse(ctx, project_id, channel_id, editors);
  }
  base::Result<gen::UpdateNotificationChannelResponse> UpdateNotificationChannelWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view channel_id, const gen::UpdateNotificationChannelRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateNotificationChannelWithResponse(ctx, project_id, channel_id, body, editors);
  }
  // Takes no parameters beyond the ids and editors, in contrast to the delete of an alarm.
  base::Result<gen::DeleteNotificationChannelResponse> DeleteNotificationChannelWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view channel_id, const Editors& editors) const override {
    return inner_->API.DeleteNotificationChannelWithResponse(ctx, project_id, channel_id, editors);
  }
};

}  // namespace

// The pointer is taken by value and moved on, so the adapter shares ownership and the client stays
// alive as long as a resource holds the adapter. The client must be a real one, since each
// operation goes straight through it. Callers get the narrow interface and never see the adapter's
// type.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

// Gives the resources of this area one configure step. `client` is the resource's own pointer,
// passed by reference so that the shared step can set it.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // The qualification selects the shared step instead of this function. NewClientAdapter goes
  // along as the way to wrap the provider's client in this area's view.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace observability
