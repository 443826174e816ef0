#include "internal/resources/asg/children.h"

#include <optional>
#include <string>
#include <utility>

#include "internal/resources/asg/frame.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {

namespace types = tf::types;
using types::Known;
using velmoraclient::StringOrEmpty;

// --- Lifecycle hooks.

gen::LifecycleHookPutRequest hookBody(const hookModel& m, tf::diag::Diagnostics& diags) {
  gen::LifecycleHookPutRequest body;
  body.Transition = gen::LifecycleHookPutRequestTransition(StringOrEmpty(m.Transition));
  if (Known(m.HeartbeatTimeoutSeconds)) body.HeartbeatTimeoutSeconds = m.HeartbeatTimeoutSeconds.ValueInt64();
  if (Known(m.DefaultResult)) body.DefaultResult = gen::LifecycleHookPutRequestDefaultResult(m.DefaultResult.ValueString());
  if (Known(m.NotificationMetadata)) {
    auto doc = gen::ParseJSON(m.NotificationMetadata.ValueString());
    if (!doc) {
      diags.AddAttributeError(common::Attr("notification_metadata"), "Invalid JSON", doc.error().Text());
      return body;
    }
    if (!doc->IsNull()) body.NotificationMetadata = std::move(*doc);
  }
  return body;
}

void hookSync(hookModel& m, const gen::LifecycleHook& h) {
  m.Id = types::StringValue::Known(h.Id);
  m.AutoScalingGroupId = types::StringValue::Known(h.AutoScalingGroupId);
  m.Name = types::StringValue::Known(h.Name);
  m.Transition = types::StringValue::Known(h.Transition.Value());
  m.DefaultResult = types::StringValue::Known(h.DefaultResult.Value());
  m.HeartbeatTimeoutSeconds = types::Int64Value::Known(h.HeartbeatTimeoutSeconds);
}

void hookAfterRead(hookModel& m, const gen::LifecycleHook& h) {
  hookSync(m, h);
  m.NotificationMetadata = documentAfterRead(m.NotificationMetadata, h.NotificationMetadata);
}

// --- Scaling policies.

gen::ScalingPolicyPutRequest policyBody(const policyModel& m, tf::diag::Diagnostics& diags) {
  gen::ScalingPolicyPutRequest body;
  auto doc = gen::ParseJSON(StringOrEmpty(m.Config));
  if (!doc || !(doc->IsObject() || doc->IsNull())) {
    diags.AddAttributeError(common::Attr("config"), "Invalid JSON",
                            doc ? "config must be a JSON object, not " + std::string(doc->KindName())
                                : doc.error().Text());
    return body;
  }
  if (doc->IsObject()) body.Config = gen::ScalingPolicyConfig(gen::ScalingPolicyConfig::Base(doc->AsObject()));
  if (Known(m.Enabled)) body.Enabled = m.Enabled.ValueBool();
  body.PolicyKind = gen::ScalingPolicyPutRequestPolicyKind(StringOrEmpty(m.PolicyKind));
  return body;
}

void policySync(policyModel& m, const gen::ScalingPolicy& p) {
  m.Id = types::StringValue::Known(p.Id);
  m.AutoScalingGroupId = types::StringValue::Known(p.AutoScalingGroupId);
  m.Name = types::StringValue::Known(p.Name);
  m.PolicyKind = types::StringValue::Known(p.PolicyKind.Value());
  m.Enabled = types::BoolValue::Known(p.Enabled);
}

void policyAfterRead(policyModel& m, const gen::ScalingPolicy& p) {
  policySync(m, p);
  const gen::ScalingPolicyConfig& config = p.Config;
  m.Config = documentAfterRead(m.Config, config.IsNull() ? std::nullopt
                                                          : std::optional<gen::JSONValue>(gen::JSONValue::MakeObject(
                                                                gen::JSONValue::Object(config.begin(), config.end()))));
  if (m.Config.IsNull()) m.Config = types::StringValue::Known("null");
}

}  // namespace asg
