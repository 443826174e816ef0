/*
 * Reads, writes, resets and imports the operator's quota settings. A quota default is destroyed by
 * looking up its built-in limit in the list and writing that back if the current one differs. An
 * enforcement switch is either install-wide or one service's, and the model's service decides
 * which: an empty one selects the install-wide call and field, any other the service's. Writes of
 * a switch pass their answer through the same copy that syncQuotaEnforcement performs, with a
 * fallback for a service the answer omits. Errors are reported through the diagnostics.
 */
#include "internal/resources/platform/quota_settings.h"

#include <string>

#include "api/gen/tenancy.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/pair_import.h"
#include "internal/resources/common/project_scoped_id.h"
#include "internal/velmoraclient/idempotency.h"

namespace platform {

namespace types = tf::types;

namespace {

// Returns a copy, so the result does not depend on the list's lifetime; the first match wins.
std::optional<gen::QuotaDefault> listedDefault(const gen::QuotaDefaultList& list, const std::string& dimension) {
  for (const auto& item : list.Items) {
    if (item.Dimension == dimension) return item;
  }
  return std::nullopt;
}

constexpr const char* kInstall = "install";

// Null and empty both come out as "", the one test for the install-wide switch used throughout
// these functions.
std::string ServiceOf(const quotaEnforcementModel& m) { return velmoraclient::StringOrEmpty(m.Service); }

}  // namespace

// With a limit of 20 and a built-in 10 the result is 10; with 10 and 10, or no listed entry, it is
// nullopt and no write follows.
std::optional<std::int64_t> quotaDefaultRestoreLimit(const std::optional<gen::QuotaDefault>& found) {
  if (!found || found->Limit == found->BuiltinLimit) return std::nullopt;
  return found->BuiltinLimit;
}

// The list has to be read first, since the model is not consulted for the built-in limit. If that
// read fails, the error is in diags and nothing is written.
void restoreQuotaDefault(const common::frameTools& t, const base::Context& ctx, const quotaDefaultModel& m,
                         tf::diag::Diagnostics& diags) {
  auto answer = t.client.tenancy->ListQuotaDefaultsWithResponse(ctx);
  const auto* got = common::Record(t.client, answer, "Read quota default", diags);
  if (!got) return;
  std::optional<std::int64_t> builtin = quotaDefaultRestoreLimit(listedDefault(*got, m.Dimension.ValueString()));
  if (!builtin) return;
  // The state goes: only a refusal of the write matters.
  auto put = t.client.tenancy->PutQuotaDefaultWithResponse(ctx, m.Dimension.ValueString(),
                                                           gen::PutQuotaDefaultRequest{.Limit = *builtin});
  common::Record(t.client, put, "Delete quota default", diags);
}

void importQuotaOverride(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view) {
  // The hook's last argument, the default project, is ignored, so the project must be spelled out
  // in the import ID.
  common::ImportPairAs(req, resp, {.first = "project_id",
                                  .second = "dimension",
                                  .expected = "import ID must be <project-id>/<dimension>, got ",
                                  .separator = '/',
                                  .summary = "Import velmora_quota_override",
                                  .quoted = true,
                                  .sets_id = true});
}

// The model is touched only once the matching switch is found. For service "compute" with an entry
// of false, Enforced becomes false even if the install-wide value is true.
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
  // Only a named service can get past this line, because the install-wide case always returns
  // true; the id set below is therefore never empty.
  if (syncQuotaEnforcement(m, answer)) return;
  // The write succeeded, so the switch holds what was sent; a created
  // resource must not be left without its id.
  m.Id = types::StringValue::Known(ServiceOf(m));
}

bool writeQuotaEnforcement(const common::frameTools& t, const base::Context& ctx, quotaEnforcementModel& model,
                           const std::string& summary, tf::diag::Diagnostics& diags) {
  const std::string service = ServiceOf(model);
  const gen::PutQuotaEnforcementRequest body{.Enforced = model.Enforced.ValueBool()};
  // A generic lambda, so that one body serves the answers of both calls. It changes the model only
  // after common::Record has returned a record; on an error the model keeps its values.
  auto settle = [&](auto answer) -> bool {
    const auto* got = common::Record(t.client, answer, summary, diags);
    if (!got) return false;
    settleQuotaEnforcementWrite(model, *got);
    return true;
  };
  // The conditional sends just one of the two requests, as only the chosen branch is evaluated.
  return service.empty() ? settle(t.client.tenancy->PutQuotaEnforcementWithResponse(ctx, body))
                         : settle(t.client.tenancy->PutQuotaServiceEnforcementWithResponse(ctx, service, body));
}

// Has to be asked before resetQuotaEnforcement, which addresses its call by service name and has
// no branch for an empty one.
bool quotaEnforcementKept(const quotaEnforcementModel& model) { return ServiceOf(model).empty(); }

void resetQuotaEnforcement(const common::frameTools& t, const base::Context& ctx, const quotaEnforcementModel& model,
                           tf::diag::Diagnostics& diags) {
  auto answer = t.client.tenancy->DeleteQuotaServiceEnforcementWithResponse(ctx, ServiceOf(model));
  // A 404 counts as done: there is no switch left to delete, so destroying twice gives no error.
  if (answer && answer->StatusCode() == 404) return;
  // The answer is the whole setting as it now stands: only a refusal
  // matters.
  common::Record(t.client, answer, "Delete quota enforcement", diags);
}

void importQuotaEnforcement(const base::Context&, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view) {
  // The final "install" is the key that stands alone and matches the id syncQuotaEnforcement gives
  // the install-wide switch; putting it into service would select a service of that name.
  common::ImportWholeKeyOrAlone(req, resp, {"id", "service"}, "Import velmora_quota_enforcement",
                                "import ID must be a service, e.g. compute, or install", "install");
}

void importQuotaDefault(const base::Context&, const tf::resource::ImportStateRequest& req,
                        tf::resource::ImportStateResponse& resp, std::string_view) {
  // One key fills both attributes, as the dimension identifies the default; the default project
  // plays no part.
  common::ImportWholeKey(req, resp, {"dimension", "id"}, "Import velmora_quota_default",
                         "import ID must be the dimension key, e.g. network.vpcs.count");
}

}  // namespace platform
