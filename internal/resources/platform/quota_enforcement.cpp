// velmora_quota_enforcement: quotas enforced install-wide or for one
// service, a service's switch winning over the install-wide one. The
// steps are the description's; these are its hooks.
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/platform/quota_settings.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/resources/common/project_scoped_id.h"

namespace platform {

namespace types = tf::types;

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

bool writeQuotaEnforcement(const common::frameTools& t, const base::Context& ctx, quotaEnforcementModel& model,
                           const std::string& summary, tf::diag::Diagnostics& diags) {
  const std::string service = ServiceOf(model);
  const gen::PutQuotaEnforcementRequest body{.Enforced = model.Enforced.ValueBool()};
  auto settle = [&](auto answer) -> bool {
    const auto* got = common::Record(t.client, answer, summary, diags);
    if (!got) return false;
    settleQuotaEnforcementWrite(model, *got);
    return true;
  };
  return service.empty() ? settle(t.client.tenancy->PutQuotaEnforcementWithResponse(ctx, body))
                         : settle(t.client.tenancy->PutQuotaServiceEnforcementWithResponse(ctx, service, body));
}

bool quotaEnforcementKept(const quotaEnforcementModel& model) { return ServiceOf(model).empty(); }

void resetQuotaEnforcement(const common::frameTools& t, const base::Context& ctx, const quotaEnforcementModel& model,
                           tf::diag::Diagnostics& diags) {
  auto answer = t.client.tenancy->DeleteQuotaServiceEnforcementWithResponse(ctx, ServiceOf(model));
  if (answer && answer->StatusCode() == 404) return;
  // The answer is the whole setting as it now stands: only a refusal
  // matters.
  common::Record(t.client, answer, "Delete quota enforcement", diags);
}

void importQuotaEnforcement(const base::Context&, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportWholeKeyOrAlone(req, resp, {"id", "service"}, "Import velmora_quota_enforcement",
                                "import ID must be a service, e.g. compute, or install", "install");
}

}  // namespace platform
