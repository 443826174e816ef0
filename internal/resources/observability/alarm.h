// velmora_alarm's own steps beside its generated unit (resource_alarm):
// the copy of the platform's record, and the replacement of an alarm whose
// condition loses an input. The create's and the update's keys
// are its description's (CreateKey, UpdateKey).
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_ALARM_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_ALARM_H_

#include <string>

#include "api/gen/observability.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_alarm.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/planmodifier/planmodifier.h"
#include "internal/resources/common/kept_values.h"

namespace observability {

// Copies the platform's record into `model`: the generated copy (the owner,
// the alarm actions in the model's order while the members are the same,
// a configured "" or {} that the platform leaves out kept, stateUpdatedAt
// in UTC, actionsEnabledUntil in the offset the platform gave), then what
// no rule says: actions enabled true when absent; an answer to a write
// (`to`) without treatMissingData keeps the model's, an answer to a read
// only the default "missing"; a threshold equal as a float64 keeps the
// model's spelling, an absent one is null.
void syncAlarmState(const base::Context& ctx, resource_alarm::AlarmModel& model, const gen::Alarm& alarm,
                    tf::diag::Diagnostics& diags, common::AnswerTo to);
// syncAlarmState of an answer to a read, and of an answer to a write.
void syncAlarmRead(const base::Context& ctx, resource_alarm::AlarmModel& model, const gen::Alarm& alarm,
                   tf::diag::Diagnostics& diags);
void syncAlarmWritten(const base::Context& ctx, resource_alarm::AlarmModel& model, const gen::Alarm& alarm,
                      tf::diag::Diagnostics& diags);

// The alarm's plan rule: the actions are an ordered list, kept in the
// platform's order only while nothing changes; an update plans (and sends)
// the configured order (common::configuredOrderWhenUpdated), and a list
// removed from the configuration is planned null, so that the update sends
// it empty.
void alarmPlanRules(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                    tf::resource::ModifyPlanResponse& resp);
// Replaces the alarm when the configuration removes an input the state
// holds: an update sends only the fields it sets, and none clears one of
// the condition's. `description` is the modifier's, plain and markdown.
tf::planmodifier::ModifierPtr replacedWhenRemoved(std::string description);
// The threshold's text in the update's key: fmt's shortest form that reads
// back as the same double, "" while it is not known.
std::string alarmKeyThreshold(const resource_alarm::AlarmModel& m);
// The check of the configuration: an alarm has one condition, so a set
// composite_expression refuses each input of a metric or PromQL condition
// beside it ("Conflicting alarm conditions" at that input).
void validateAlarm(const resource_alarm::AlarmModel& config, tf::diag::Diagnostics& diags);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_ALARM_H_
