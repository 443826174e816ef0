/*
 * Holds the hand-written parts of the secret resource: a schema adjustment, the parsing of its id
 * and the read. The read depends on the parsing, since an id may carry its project in front.
 */
#include "internal/resources/secrets/secret.h"

#include <string>

#include "framework/planmodifier/standard.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/idempotency.h"

namespace secrets {

using velmoraclient::StringOrEmpty;

tf::schema::Schema secretSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_secrets_secret::SecretsSecretResourceSchema(ctx);
  // Replaces the attribute if the generated schema already has it. When the configuration leaves
  // the window out, the plan modifier keeps the state's value instead of planning an unknown.
  s.attributes.insert_or_assign("recovery_window_days",
                                tf::schema::Int64Attribute({
                                    .optional = true,
                                    .computed = true,
                                    .markdown_description = "Recovery window a destroy uses, 7–30 days (default 30).",
                                    .plan_modifiers = {tf::planmodifier::UseStateForUnknown()},
                                }));
  return s;
}

secretAddress secretAddressOf(SecretsSecretModel& model) {
  const std::string id = StringOrEmpty(model.Id);
  // Splits at the first slash: "p-1/s-2" gives project "p-1" and secret "s-2", and sets the
  // model's ProjectId to "p-1". Without the "p-" prefix the id stays whole.
  if (const auto slash = id.find('/'); slash != std::string::npos && id.starts_with("p-")) {
    secretAddress out{id.substr(0, slash), id.substr(slash + 1)};
    model.ProjectId = tf::types::StringValue::Known(out.project);
    return out;
  }
  return {StringOrEmpty(model.ProjectId), id};
}

bool secretAlive(const gen::Secret& now) { return !now.DeletionScheduledAt; }

base::Result<gen::GetSecretResponse> getSecret(const common::frameTools& t, const base::Context& ctx,
                                               const SecretsSecretModel& m) {
  // The address may name the project itself; the answer's project is
  // the one the state keeps.
  SecretsSecretModel named = m;
  // Parsed on a copy, as secretAddressOf may write ProjectId.
  const secretAddress at = secretAddressOf(named);
  return t.client.secrets->GetSecretWithResponse(ctx, at.project, at.secret);
}

}  // namespace secrets
