/*
 * Turns a planned model into one update of the ACME settings and copies the platform's answer
 * back. A write first reads the current settings, because their sources decide which omitted ones
 * go into the reset list; it then sends the body and lets the answer fill in what the model leaves
 * open. A destroy takes the same read and update, but with nothing given, so the reset covers each
 * setting that came from the API. A read takes the whole answer, except where contacts or zone
 * differ in spelling alone. The plan hook sends nothing and compares prior with planned values.
 */
#include "internal/resources/acm/acm_settings.h"

#include <map>
#include <optional>
#include <utility>

#include "api/gen/loadbalancing.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_acm_settings_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/project_scoped_id.h"

namespace acm {

namespace types = tf::types;

namespace {

constexpr const char* kSettingsId = "acm-settings";  // the singleton's one id

// An empty string or an empty list still counts as given.
bool given(const auto& v) { return !v.IsNull() && !v.IsUnknown(); }

std::string trimmed(std::string_view s) { return std::string(base::TrimSpace(s)); }

// A setting by its API name: where its value comes from, and whether a
// body sends it.
struct sourcedSetting {
  std::string_view name;
  std::string source;
  bool sent;
};

// The settings in the order a reset names them.
std::vector<sourcedSetting> sourcedSettings(const gen::AcmSettings& s, const gen::UpdateAcmSettingsRequest& body) {
  const gen::AcmSettingsSources& from = s.Sources;
  // This one table feeds both the reset list and the model's map of sources. A setting without a
  // row here would never be reset and would be absent from that map.
  return {{"enabled", from.Enabled.Value(), body.Enabled.has_value()},
          {"directoryUrl", from.DirectoryUrl.Value(), body.DirectoryUrl.has_value()},
          {"contacts", from.Contacts.Value(), body.Contacts.has_value()},
          {"resolvers", from.Resolvers.Value(), body.Resolvers.has_value()},
          {"caBundle", from.CaBundle.Value(), body.CaBundle.has_value()},
          {"staging", from.Staging.Value(), body.Staging.has_value()},
          {"validationZone", from.ValidationZone.Value(), body.ValidationZone.has_value()},
          {"validationProject", from.ValidationProject.Value(), body.ValidationProject.has_value()},
          {"validationCredential", from.ValidationCredential.Value(), body.ValidationCredential.has_value()},
          {"caaIdentity", from.CaaIdentity.Value(), body.CaaIdentity.has_value()}};
}

// The settings set through the API ("settings") that `body` leaves out, all
// of them for an empty body: what a write and a destroy hand back.
std::vector<gen::UpdateAcmSettingsRequestReset> handedBack(const gen::AcmSettings& s,
                                                           const gen::UpdateAcmSettingsRequest& body) {
  std::vector<gen::UpdateAcmSettingsRequestReset> reset;
  for (const sourcedSetting& setting : sourcedSettings(s, body)) {
    // A setting with another source has nothing to hand back, and one the body sends must not be
    // reset by the same request. If contacts and caBundle come from "settings" and the body sends
    // contacts, only caBundle is named.
    if (setting.source == "settings" && !setting.sent) reset.emplace_back(std::string(setting.name));
  }
  return reset;
}

// The settings as they stand before a write.
std::optional<gen::AcmSettings> currentSettings(const common::frameTools& t, const base::Context& ctx,
                                                tf::diag::Diagnostics& diags) {
  const auto answer = t.client.loadbalancing->GetAcmSettingsWithResponse(ctx);
  const auto* got = common::Record(t.client, answer, "Read ACME settings", diags);
  // Callers stop on nullopt without sending an update; without the sources they could not tell
  // what to reset.
  if (got == nullptr) return std::nullopt;
  return *got;
}

}  // namespace

gen::UpdateAcmSettingsRequest acmSettingsRequest(const base::Context&, const acmSettingsModel& m,
                                                 const gen::AcmSettings& current, tf::diag::Diagnostics& diags) {
  gen::UpdateAcmSettingsRequest body = resource_acm_settings::PutBody(m, diags);
  // The body sends each setting given; of the others, those set through the
  // API go back to their defaults.
  std::vector<gen::UpdateAcmSettingsRequestReset> reset = handedBack(current, body);
  // With nothing to hand back the field stays absent rather than being sent as an empty list.
  if (!reset.empty()) body.Reset = gen::List<gen::UpdateAcmSettingsRequestReset>(std::move(reset));
  return body;
}

bool sameContactList(const base::Context&, const types::ListValue& model, const std::vector<std::string>& api) {
  if (model.IsNull() || model.IsUnknown()) return false;
  std::vector<std::string> entries;
  // Equal sizes keep api[i] in range below. Entries are compared by position, so the same
  // addresses in another order are not the same list.
  if (model.ElementsAs(entries).HasError() || entries.size() != api.size()) return false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string e = trimmed(entries[i]);
    if (base::ToLower(e.substr(0, 7)) == "mailto:") e = e.substr(7);
    if ("mailto:" + e != api[i]) return false;
  }
  return true;
}

bool sameZone(const types::StringValue& model, std::string_view api) {
  if (model.IsNull() || model.IsUnknown()) return false;
  std::string z = base::ToLower(trimmed(model.ValueString()));
  const auto first = z.find_first_not_of('.');
  // An empty zone or one of dots alone becomes empty; substr from npos would throw.
  if (first == std::string::npos) {
    z.clear();
  } else {
    // ".acme.example.com." has its first other character at 1 and its last at 16, so 16 characters
    // are kept. `api` is compared as it comes, without the same clean-up.
    z = z.substr(first, z.find_last_not_of('.') - first + 1);
  }
  return z == api;
}

tf::diag::Diagnostics applyACMSettings(const base::Context& ctx, acmSettingsModel& m, const gen::AcmSettings& s,
                                       bool all) {
  tf::diag::Diagnostics diags;
  resource_acm_settings::SyncAnswer(m, s, all ? common::AnswerTo::kRead : common::AnswerTo::kWrite, diags);
  m.Id = types::StringValue::Known(kSettingsId);
  std::map<std::string, types::AnyValue> sources;
  // The empty body only satisfies the signature: `sent` is not looked at here.
  for (const sourcedSetting& setting : sourcedSettings(s, {})) {
    sources.emplace(std::string(setting.name), types::StringValue::Known(setting.source));
  }
  m.Sources = types::MapValue::New(types::StringType(), sources, diags);
  if (all ? !sameContactList(ctx, m.Contacts, s.Contacts) : !given(m.Contacts)) {
    m.Contacts = common::StringList(s.Contacts);
  }
  if (all ? !sameZone(m.ValidationZone, s.ValidationZone) : !given(m.ValidationZone)) {
    m.ValidationZone = types::StringValue::Known(s.ValidationZone);
  }
  return diags;
}

void syncACMSettings(const base::Context& ctx, acmSettingsModel& m, const gen::AcmSettings& s,
                     tf::diag::Diagnostics& diags) {
  diags.Append(applyACMSettings(ctx, m, s, true));
}

void importACMSettings(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportSingleton(ctx, req, resp, kSettingsId, "Import ACME settings",
                          "the ACME settings are a singleton: import them");
}

bool writeACMSettings(const common::frameTools& t, const base::Context& ctx, acmSettingsModel& m,
                      const std::string& summary, tf::diag::Diagnostics& diags) {
  auto current = currentSettings(t, ctx, diags);
  if (!current) return false;
  gen::UpdateAcmSettingsRequest body = acmSettingsRequest(ctx, m, *current, diags);
  // Stops before the PUT when the model could not be turned into a body, so no partial update is
  // sent.
  if (diags.HasError()) return false;
  const auto answer = t.client.loadbalancing->UpdateAcmSettingsWithResponse(ctx, body);
  const auto* got = common::Record(t.client, answer, summary, diags);
  if (got == nullptr) return false;
  diags.Append(applyACMSettings(ctx, m, *got, false));
  return !diags.HasError();
}

void resetACMSettings(const common::frameTools& t, const base::Context& ctx, const acmSettingsModel&,
                      tf::diag::Diagnostics& diags) {
  auto current = currentSettings(t, ctx, diags);
  if (!current) return;
  // An empty body sends no setting, so each one whose source is "settings" is named.
  std::vector<gen::UpdateAcmSettingsRequestReset> reset = handedBack(*current, {});
  if (reset.empty()) return;
  gen::UpdateAcmSettingsRequest body;
  // Set whatever the model says: falling back to the defaults may itself lead to production
  // issuance, and the plan check below does not run for a destroy.
  body.ConfirmProduction = true;
  body.Reset = gen::List<gen::UpdateAcmSettingsRequestReset>(std::move(reset));
  // Only a refusal matters: the state goes whatever the answer holds.
  const auto answer = t.client.loadbalancing->UpdateAcmSettingsWithResponse(ctx, body);
  common::Record(t.client, answer, "Reset ACME settings", diags);
}

void planACMSettings(const base::Context&, const tf::resource::ModifyPlanRequest& req,
                     tf::resource::ModifyPlanResponse& resp) {
  // A null state is a create and a null plan a destroy. The check compares two sets of settings,
  // so it covers updates only.
  if (req.state.Raw().IsNull() || resp.plan.Raw().IsNull()) return;
  acmSettingsModel plan, prior;
  resp.diagnostics.Append(resp.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  if (resp.diagnostics.HasError()) return;
  const auto production = [](const acmSettingsModel& m) -> std::optional<bool> {
    // Both values must be known for an answer, even where one alone would settle it: issuance off
    // with staging unknown still gives nullopt.
    if (!tf::types::Known(m.Enabled) || !tf::types::Known(m.Staging)) return std::nullopt;
    return m.Enabled.ValueBool() && !m.Staging.ValueBool();
  };
  // nullopt differs from both true and false, so an unknown on either side returns here. Only a
  // change from known non-production to known production goes on.
  if (production(plan) != true || production(prior) != false) return;
  if (tf::types::Known(plan.ConfirmProduction) && plan.ConfirmProduction.ValueBool()) return;
  // The prior settings were not production, so either staging was on or issuance was off. Where
  // both held, "staging" is the one named.
  const char* attribute = prior.Staging.ValueBool() ? "staging" : "enabled";
  resp.diagnostics.AddAttributeError(
      tf::tftypes::AttributePath().WithAttributeName(attribute), "Production issuance not confirmed",
      "This change moves public issuance onto a production CA, which needs confirm_production = true: production "
      "certificates are browser-trusted, production orders spend real rate limits and the names go into public "
      "Certificate Transparency logs. Nothing was sent.");
}

}  // namespace acm
