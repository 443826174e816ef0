// velmora_alarm: a project's alarm, created, changed and deleted in one call
// each. The constructor is in observability.h; these are the steps tests
// look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_ALARM_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_ALARM_H_

#include "api/gen/observability.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_alarm.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/kept_values.h"

namespace observability {

// The create body: name, period, evaluation periods and datapoints always,
// every other input when known (the missing-data policy included).
gen::CreateAlarmRequest buildAlarmCreateBody(const base::Context& ctx, const resource_alarm::AlarmModel& model,
                                             tf::diag::Diagnostics& diags);
// The update body: what the update call takes, each when known. The
// condition (metric, expression, composite expression, dimensions) is not
// among it: a change there replaces the alarm.
gen::UpdateAlarmRequest buildAlarmUpdateBody(const base::Context& ctx, const resource_alarm::AlarmModel& model,
                                             tf::diag::Diagnostics& diags);

// Copies the platform's record into `model`: absent optional fields are null
// (actions enabled: true); an answer to a write (`to`) without
// treatMissingData keeps the model's, an answer to a read only the default
// "missing"; a threshold equal as a float64 keeps the model's spelling; alarm
// actions with the model's members keep the model's order; a configured ""
// or {} that the platform leaves out stays. stateUpdatedAt is written in UTC
// ("...Z"), actionsEnabledUntil in the offset the platform gave.
void syncAlarmState(const base::Context& ctx, resource_alarm::AlarmModel& model, const gen::Alarm& alarm,
                    tf::diag::Diagnostics& diags, common::AnswerTo to);

// Update: scope "velmora_alarm/update/<id>", fingerprint
// <display_name>|<description>, then every other input the update sends.
// The create's key is its description's (CreateKey).
common::IdempotencyInputs alarmUpdateIdempotency(const resource_alarm::AlarmModel& model);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_ALARM_H_
