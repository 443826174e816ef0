// The one unit of the DNS resources that sees the whole generated client: it
// forwards each operation of the area's view to it.
#include "internal/resources/dns/client_api.h"

#include <utility>

#include "api/gen/dns.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace dns {
namespace {

// Implements the DNS view by handing each call to the generated client held in inner_, with the
// arguments in the same order and the Result returned untouched. It adds no retries, checks or
// state of its own. Because every operation of clientAPI is pure virtual, one without an override
// here leaves this class abstract, and NewClientAdapter stops compiling.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The overrides declare no default for `editors`. C++ takes default arguments from the static
  // type of the call, so callers going through clientAPI get the empty default, and it reaches the
  // generated client as an explicit argument.
  base::Result<gen::CreateZoneResponse> CreateZoneWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateZoneRequest& body, const Editors& editors) const override {
    return inner_->API.CreateZoneWithResponse(ctx, project_id, body, editors);
  }
  // Both ids are string views, so exchanging them in this forward would compile and ask for the
  // wrong zone; keep the order of the declaration.
  base::Result<gen::GetZoneResponse> GetZoneWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view zone_id, const Editors& editors) const override {
    return inner_->API.GetZoneWithResponse(ctx, project_id, zone_id, editors);
  }
  // The body is passed on by reference and not inspected, so which fields an update sends is
  // settled by the resource that built it.
  base::Result<gen::UpdateZoneResponse> UpdateZoneWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view zone_id, const gen::UpdateZoneRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateZoneWithResponse(ctx, project_id, zone_id, body, editors);
  }
  base::Result<gen::DeleteZoneResponse> DeleteZoneWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view zone_id, const Editors& editors) const override {
    return inner_->API.DeleteZoneWithResponse(ctx, project_id, zone_id, editors);
  }
  base::Result<gen::CreateRecordSetResponse> CreateRecordSetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view zone_id, const gen::CreateRecordSetRequest& body, const Editors& editors) const override {
    return inner_->API.CreateRecordSetWithResponse(ctx, project_id, zone_id, body, editors);
  }
  // Three ids of one type in a row, from the outermost to the innermost: project, zone, record
  // set. The compiler cannot notice a mix-up here or in the two operations that follow.
  base::Result<gen::GetRecordSetResponse> GetRecordSetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view zone_id, std::string_view record_set_id, const Editors& editors) const override {
    return inner_->API.GetRecordSetWithResponse(ctx, project_id, zone_id, record_set_id, editors);
  }
  // Named after the records it changes rather than as an update, and takes a request type of its
  // own, unlike the zone's update.
  base::Result<gen::ChangeRecordSetRecordsResponse> ChangeRecordSetRecordsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view zone_id, std::string_view record_set_id, const gen::ChangeRecordSetRecordsRequest& body, const Editors& editors) const override {
    return inner_->API.ChangeRecordSetRecordsWithResponse(ctx, project_id, zone_id, record_set_id, body, editors);
  }
  base::Result<gen::DeleteRecordSetResponse> DeleteRecordSetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view zone_id, std::string_view record_set_id, const Editors& editors) const override {
    return inner_->API.DeleteRecordSetWithResponse(ctx, project_id, zone_id, record_set_id, editors);
  }
  base::Result<gen::CreateResolverRuleResponse> CreateResolverRuleWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateResolverRuleRequest& body, const Editors& editors) const override {
    return inner_->API.CreateResolverRuleWithResponse(ctx, project_id, body, editors);
  }
  // `params` is a pointer handed on as it came, null included; this layer neither reads it nor
  // fills in a default.
  base::Result<gen::GetResolverRuleResponse> GetResolverRuleWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t rule_id, const gen::GetResolverRuleParams* params, const Editors& editors) const override {
    return inner_->API.GetResolverRuleWithResponse(ctx, project_id, rule_id, params, editors);
  }
  // Get and delete have separate params types, so passing one operation's parameters to the other
  // does not compile.
  base::Result<gen::DeleteResolverRuleResponse> DeleteResolverRuleWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t rule_id, const gen::DeleteResolverRuleParams* params, const Editors& editors) const override {
    return inner_->API.DeleteResolverRuleWithResponse(ctx, project_id, rule_id, params, editors);
  }
  base::Result<gen::CreateHealthCheckResponse> CreateHealthCheckWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateHealthCheckRequest& body, const Editors& editors) const override {
    return inner_->API.CreateHealthCheckWithResponse(ctx, project_id, body, editors);
  }
  // From here on the object's id is a number, so unlike a zone's it cannot trade places with the
  // project unnoticed.
  base::Result<gen::GetHealthCheckResponse> GetHealthCheckWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t health_check_id, const Editors& editors) const override {
    return inner_->API.GetHealthCheckWithResponse(ctx, project_id, health_check_id, editors);
  }
  // The id comes from the argument and the new values from the body; the two are not compared
  // here.
  base::Result<gen::UpdateHealthCheckResponse> UpdateHealthCheckWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t health_check_id, const gen::UpdateHealthCheckRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateHealthCheckWithResponse(ctx, project_id, health_check_id, body, editors);
  }
  base::Result<gen::DeleteHealthCheckResponse> DeleteHealthCheckWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t health_check_id, const Editors& editors) const override {
    return inner_->API.DeleteHealthCheckWithResponse(ctx, project_id, health_check_id, editors);
  }
  base::Result<gen::CreateLatencyTargetResponse> CreateLatencyTargetWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateLatencyTargetRequest& body, const Editors& editors) const override {
    return inner_->API.CreateLatencyTargetWithResponse(ctx, project_id, body, editors);
  }
  // Same shape as the health check's read, and both ids are std::int64_t, so the method name is
  // all that tells the two kinds apart.
  base::Result<gen::GetLatencyTargetResponse> GetLatencyTargetWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t latency_target_id, const Editors& editors) const override {
    return inner_->API.GetLatencyTargetWithResponse(ctx, project_id, latency_target_id, editors);
  }
  base::Result<gen::UpdateLatencyTargetResponse> UpdateLatencyTargetWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t latency_target_id, const gen::UpdateLatencyTargetRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateLatencyTargetWithResponse(ctx, project_id, latency_target_id, body, editors);
  }
  // Sends the request and returns its answer; any waiting or treating an absent target as deleted
  // is up to the caller.
  base::Result<gen::DeleteLatencyTargetResponse> DeleteLatencyTargetWithResponse(const base::Context& ctx, std::string_view project_id, std::int64_t latency_target_id, const Editors& editors) const override {
    return inner_->API.DeleteLatencyTargetWithResponse(ctx, project_id, latency_target_id, editors);
  }
};

}  // namespace

// The adapter takes over the shared pointer and so keeps the provider's client alive as long as a
// resource holds the result. The concrete class stays hidden in this unit, and callers see only
// the const interface.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // The steps are common's; passing NewClientAdapter as the factory is what ties them to the DNS
  // view.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace dns
