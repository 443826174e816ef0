// velmora_quota_enforcement: quotas enforced install-wide or for one
// service, a service's switch winning over the install-wide one.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/platform/platform.h"
#include "internal/resources/platform/quota_settings.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace platform {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

constexpr const char* kInstall = "install";

std::string ServiceOf(const quotaEnforcementModel& m) { return velmoraclient::StringOrEmpty(m.Service); }

}  // namespace

bool syncQuotaEnforcement(quotaEnforcementModel& m, const gen::QuotaEnforcement& answer) {
  const std::string service = ServiceOf(m);
  if (service.empty()) {
    m.Id = types::StringValue::Known(kInstall);
    m.Enforced = types::BoolValue::Known(answer.Enforced);
    return true;
  }
  for (const auto& entry : answer.Services) {
    if (entry.Service != service) continue;
    m.Id = types::StringValue::Known(service);
    m.Enforced = types::BoolValue::Known(entry.Enforced);
    return true;
  }
  return false;
}

void settleQuotaEnforcementWrite(quotaEnforcementModel& m, const gen::QuotaEnforcement& answer) {
  if (syncQuotaEnforcement(m, answer)) return;
  // The write succeeded, so the switch holds what was sent; a created
  // resource must not be left without its id.
  m.Id = types::StringValue::Known(ServiceOf(m));
}

namespace {

struct quotaEnforcementShape {
  using Model = quotaEnforcementModel;
  static constexpr const char* kTypeSuffix = "_quota_enforcement";
  static constexpr auto Schema = resource_quota_enforcement::QuotaEnforcementResourceSchema;

  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    if (req.id.empty()) {
      resp.diagnostics.AddError("Import velmora_quota_enforcement",
                                "import ID must be a service, e.g. compute, or install");
      return;
    }
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(req.id)));
    if (req.id == kInstall) return;
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("service"), types::StringValue::Known(req.id)));
  }
};

class quotaEnforcementResource final : public common::resourceFrame<quotaEnforcementShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    quotaEnforcementModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError()) return;
    if (!put(ctx, model, "Create", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    quotaEnforcementModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError()) return;
    if (!put(ctx, model, "Update", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    quotaEnforcementModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->tenancy->GetQuotaEnforcementWithResponse(ctx);
    const auto* got = common::Record(*client, answer, "Read quota enforcement", resp.diagnostics);
    if (!got) return;
    if (!syncQuotaEnforcement(model, *got)) {
      resp.state.RemoveResource();
      return;
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    quotaEnforcementModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError()) return;
    const std::string service = ServiceOf(model);
    // The install-wide switch has nothing to fall back to: it stays.
    if (service.empty()) return;
    if (!velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->tenancy->DeleteQuotaServiceEnforcementWithResponse(ctx, service);
    if (answer && answer->StatusCode() == 404) return;
    // The answer is the whole setting as it now stands: only a refusal
    // matters.
    common::Record(*client, answer, "Delete quota enforcement", resp.diagnostics);
  }

 private:
  // Writes the model's switch; false after an error headed "<verb> quota
  // enforcement".
  bool put(const base::Context& ctx, quotaEnforcementModel& model, std::string_view verb,
           tf::diag::Diagnostics& diags) const {
    if (!velmoraclient::RequireClient(client, diags)) return false;
    const std::string summary = std::string(verb) + " quota enforcement";
    const std::string service = ServiceOf(model);
    const gen::PutQuotaEnforcementRequest body{.Enforced = model.Enforced.ValueBool()};
    auto settle = [&](auto answer) -> bool {
      const auto* got = common::Record(*client, answer, summary, diags);
      if (!got) return false;
      settleQuotaEnforcementWrite(model, *got);
      return true;
    };
    return service.empty() ? settle(client->tenancy->PutQuotaEnforcementWithResponse(ctx, body))
                           : settle(client->tenancy->PutQuotaServiceEnforcementWithResponse(ctx, service, body));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewQuotaEnforcementResource() {
  return std::make_unique<quotaEnforcementResource>();
}

}  // namespace platform
