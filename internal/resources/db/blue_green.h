// velmora_db_blue_green_deployment: green built from an instance at
// `target`, waited into sync, and switched over at create or on a later
// apply. The resource is its description's (resource_db_blue_green_deployment::
// NewResource); these are the area's steps it names, which tests look at one
// by one.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_BLUE_GREEN_H_
#define VELMORA_INTERNAL_RESOURCES_DB_BLUE_GREEN_H_

#include <chrono>
#include <string>

#include "api/gen/database.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_db_blue_green_deployment.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/wait_clock.h"

namespace db {

using blueGreenModel = resource_db_blue_green_deployment::DbBlueGreenDeploymentModel;

// What the deployment's waits end with: each reads it at once, then every
// kPollInterval, until it is what it waits for, abandoned, rolled back, its
// switchover failed, it is on its way out, it reads 404 ("the instance is
// gone"), or `timeout` passed.
using blueGreenWaitResult = waitResult<gen::DBBlueGreenDeployment>;

// The create's wait, until green is in sync ("available").
blueGreenWaitResult waitBlueGreenAvailable(const base::Context& ctx, const common::clientAPI& client,
                                           const velmoraclient::WaitClock& clock, const std::string& projectId,
                                           const std::string& dbInstanceId, const std::string& id,
                                           std::chrono::seconds timeout);

// The copy of a deployment (the frame's Sync): the description's, then
// switchover, which no answer carries, true once the status says the
// switchover completed and otherwise as the copy left it.
void syncBlueGreen(blueGreenModel& model, const gen::DBBlueGreenDeployment& deployment, tf::diag::Diagnostics& diags);

// The target in the create's key (its `texts:`): each member the create
// sends, in name order, an input of the fingerprint.
std::string blueGreenKeyTarget(const blueGreenModel& model);

// The schema (the frame's Schema): the description's, with a bare major of
// target.engine_version met by the running version before its other rules
// (common::majorMetByRunningVersion), so that it neither plans nor replaces.
tf::schema::Schema blueGreenSchema(const base::Context& ctx);

// The plan rules (the frame's PlanRules): a switchover opens
// green_instance_id; when no input changes once the attribute rules have
// run (a bare major met by the running version), the values the framework
// left open are the state's, so that nothing is planned.
void planBlueGreen(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                   tf::resource::ModifyPlanResponse& resp);

// After the create wrote the deployment (the frame's AfterCreateStep): the
// switchover the plan asks for, waited out, the state written with what it
// read last and its error, if any.
void switchoverCreated(const common::frameTools& t, const base::Context& ctx, blueGreenModel& model,
                       tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// The update (the frame's UpdateStep, once a change of tags was refused):
// the switchover when the plan turns it on, a refusal when it turns a
// completed one off, else the deployment read again; the state holds
// nothing unknown, and a failed switchover leaves switchover false.
void updateBlueGreen(const common::frameTools& t, const base::Context& ctx, blueGreenModel& plan,
                     const blueGreenModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_BLUE_GREEN_H_
