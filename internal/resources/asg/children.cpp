/*
 * Converts the JSON documents of hooks and policies between the text a model holds and the value
 * the API takes. On a write the generated CreateBody makes the body, then the document is parsed
 * and added to it. On a read the generated Sync runs first and the document's text is settled
 * after it, from the held text and the platform's value.
 */
#include "internal/resources/asg/children.h"

#include <optional>
#include <string>
#include <utility>

#include "codegen/generated/resource_asg_lifecycle_hook_api.h"
#include "codegen/generated/resource_asg_scaling_policy_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {

namespace types = tf::types;
using types::Known;
using velmoraclient::StringOrEmpty;

// --- Lifecycle hooks.

gen::LifecycleHookPutRequest hookBody(const hookModel& m, tf::diag::Diagnostics& diags) {
  gen::LifecycleHookPutRequest body = resource_asg_lifecycle_hook::CreateBody(m, diags);
  if (Known(m.NotificationMetadata)) {
    auto doc = gen::ParseJSON(m.NotificationMetadata.ValueString());
    if (!doc) {
      diags.AddAttributeError(common::Attr("notification_metadata"), "Invalid JSON", doc.error().Text());
      return body;
    }
    // A document that is the text "null" parses to a JSON null and is left out of the request.
    if (!doc->IsNull()) body.NotificationMetadata = std::move(*doc);
  }
  return body;
}

void hookAfterRead(hookModel& m, const gen::LifecycleHook& h, tf::diag::Diagnostics& diags) {
  resource_asg_lifecycle_hook::Sync(m, h, diags);
  m.NotificationMetadata = documentAfterRead(m.NotificationMetadata, h.NotificationMetadata);
}

// --- Scaling policies.

gen::ScalingPolicyPutRequest policyBody(const policyModel& m, tf::diag::Diagnostics& diags) {
  gen::ScalingPolicyPutRequest body = resource_asg_scaling_policy::CreateBody(m, diags);
  auto doc = gen::ParseJSON(StringOrEmpty(m.Config));
  // A failed parse has no value to look at, so doc is tested first. The text [1] does parse, but
  // it is no object and gets the message that names its kind.
  if (!doc || !(doc->IsObject() || doc->IsNull())) {
    diags.AddAttributeError(common::Attr("config"), "Invalid JSON",
                            doc ? "config must be a JSON object, not " + std::string(doc->KindName())
                                : doc.error().Text());
    return body;
  }
  if (doc->IsObject()) body.Config = gen::ScalingPolicyConfig(gen::ScalingPolicyConfig::Base(doc->AsObject()));
  return body;
}

void policyAfterRead(policyModel& m, const gen::ScalingPolicy& p, tf::diag::Diagnostics& diags) {
  resource_asg_scaling_policy::Sync(m, p, diags);
  const gen::ScalingPolicyConfig& config = p.Config;
  // The typed config is rebuilt as a plain JSON object, the form documentAfterRead takes; a null
  // config goes in as nullopt.
  m.Config = documentAfterRead(m.Config, config.IsNull() ? std::nullopt
                                                          : std::optional<gen::JSONValue>(gen::JSONValue::MakeObject(
                                                                gen::JSONValue::Object(config.begin(), config.end()))));
  // "null" is a text policyBody accepts for no config, so the value read back can be planned
  // again.
  if (m.Config.IsNull()) m.Config = types::StringValue::Known("null");
}

}  // namespace asg
