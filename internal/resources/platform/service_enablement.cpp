#include "internal/resources/platform/service_enablement.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "codegen/generated/resource_service_enablement_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/platform/platform.h"
#include "internal/velmoraclient/provider_data.h"

namespace platform {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

void syncServiceState(serviceEnablementModel& m, const gen::ServiceState& s) {
  // Scalars only, which add no diagnostics.
  tf::diag::Diagnostics ignored;
  resource_service_enablement::Sync(m, s, ignored);
  m.Reason = types::StringValue::Known(s.Reason.value_or(""));
}

bool serviceNeedsSwitchOn(const gen::ServiceState& s) { return !s.Enabled && s.Available && s.Switchable; }

namespace {

// The read and update name the service by its key, which no description
// path gives: they stay the shape's.
struct serviceEnablementShape : resource_service_enablement::Frame {
  static constexpr const char* kRead = "Read service enablement";
  static constexpr auto Sync = syncServiceState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.tenancy->GetServiceWithResponse(ctx, gen::ServiceKey(m.Key.ValueString()));
  }

  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    if (req.id.empty()) {
      resp.diagnostics.AddError("Import velmora_service_enablement", "import ID must be the service key, e.g. db");
      return;
    }
    for (const char* name : {"key", "id"}) {
      resp.diagnostics.Append(
          resp.state.SetAttribute(AttributePath().WithAttributeName(name), types::StringValue::Known(req.id)));
    }
  }

  // The PATCH carries the client's random idempotency key.
  static constexpr const char* kUpdate = "Update service enablement";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics& diags) {
    return t.client.tenancy->UpdateServiceWithResponse(ctx, gen::ServiceKey(plan.Key.ValueString()),
                                                       resource_service_enablement::UpdateBody(plan, diags));
  }
};

class serviceEnablementResource final : public common::resourceFrame<serviceEnablementShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    serviceEnablementModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError()) return;
    if (!patch(ctx, model, "Create", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    serviceEnablementModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = serviceEnablementShape::Get(tools(), ctx, model);
    if (answer && answer->StatusCode() == 404) return;
    const auto* got = common::Record(*client, answer, "Delete service enablement", resp.diagnostics);
    if (!got || !serviceNeedsSwitchOn(*got)) return;
    model.Enabled = types::BoolValue::Known(true);
    patch(ctx, model, "Delete", resp.diagnostics);
  }

 private:
  // Writes the model's switch (the update's call) and copies the answer
  // in; false after an error headed "<verb> service enablement".
  bool patch(const base::Context& ctx, serviceEnablementModel& model, std::string_view verb,
             tf::diag::Diagnostics& diags) const {
    if (!velmoraclient::RequireClient(client, diags)) return false;
    const std::string summary = std::string(verb) + " service enablement";
    auto answer = serviceEnablementShape::Update(tools(), ctx, model, model, diags);
    const auto* got = common::Record(*client, answer, summary, diags);
    if (!got) return false;
    syncServiceState(model, *got);
    return true;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewServiceEnablementResource() {
  return std::make_unique<serviceEnablementResource>();
}

}  // namespace platform
