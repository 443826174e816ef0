// velmora_db_instance: a managed PostgreSQL instance of a project, created,
// modified and deleted through asynchronous calls that the resource waits
// out. The resource is its description's (resource_db_instance::
// NewResource); these are the area's steps it names, which tests look at
// one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_INSTANCE_H_
#define VELMORA_INTERNAL_RESOURCES_DB_INSTANCE_H_

#include <chrono>
#include <string>

#include "api/gen/database.api.gen.h"
#include "api/gen/database.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_db_instance.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/delete_refusal.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/wait.h"

namespace db {

using instanceModel = resource_db_instance::DbInstanceModel;

// The plan rules of an update (nothing on create or destroy): a bare major
// met by the running version plans no change, another engine version plans
// engine_version_actual unknown; a change of master_user_password or
// publicly_accessible is refused (no call sends them), a password over a
// null in state is kept with a warning; a plan that makes a modify call
// plans status and secondary_availability_zone unknown, one that makes none
// plans the open values as the state holds them.
void modifyInstancePlan(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                        tf::resource::ModifyPlanResponse& resp);

// Copies the platform's instance into `model`; the engine version stays as
// configured while the running version meets it (a bare major it belongs
// to, or that version exactly: common::HeldMetByAnswer). The frame's copy
// after a read and a write.
void syncInstance(instanceModel& model, const gen::DBInstance& record, tf::diag::Diagnostics& diags);

// What an update sends: the body, whether anything changed, and whether the
// planned engine version is another major (a warning, nothing sent).
struct instanceUpdate {
  gen::DBInstanceUpdateRequest body;
  bool changed = false;
  bool major_change = false;
};

// Compares the plan with the prior state attribute by attribute. A planned
// value that is unknown is left to the platform: it is neither sent nor a
// change. The major-version warning is added to `diags`.
instanceUpdate buildInstanceUpdate(const base::Context& ctx, const instanceModel& plan, const instanceModel& prior,
                                   tf::diag::Diagnostics& diags);

// True when the record lists pending modifications.
bool hasPending(const gen::DBInstance& record);

// What the instance's waits end with. Each reads the instance at once, then
// every kPollInterval, until it is what it waits for; a failed instance
// ("the instance failed: <reason>"), a 404 ("the instance is gone") and, but
// for the wait for it to go, a deleting or deleted one ("the instance is
// <status>") end it too, and once `timeout` passed it ends as still in its
// status (with its reason). An empty reason is none.
using instanceWaitResult = waitResult<gen::DBInstance>;

// The create's wait, until the instance is available.
instanceWaitResult waitInstanceAvailable(const base::Context& ctx, const common::clientAPI& client,
                                         const velmoraclient::WaitClock& clock, const std::string& projectId,
                                         const std::string& id, std::chrono::seconds timeout);

// An immediate modify's wait, until the instance is available or its
// storage is full, with nothing pending.
instanceWaitResult waitInstanceSettled(const base::Context& ctx, const common::clientAPI& client,
                                       const velmoraclient::WaitClock& clock, const std::string& projectId,
                                       const std::string& id, std::chrono::seconds timeout);

// The delete's wait, until the instance reads 404.
instanceWaitResult waitInstanceGone(const base::Context& ctx, const common::clientAPI& client,
                                    const velmoraclient::WaitClock& clock, const std::string& projectId,
                                    const std::string& id, std::chrono::seconds timeout);

// The delete (the frame's Delete): no final snapshot when `model` skips
// it, else the final snapshot's name when it names one; accepted (202), it
// is waited out until the instance reads 404 (waitInstanceGone, for
// at most kDeleteTimeout), whose error is the delete's.
base::Result<gen::DeleteDBInstanceResponse> deleteInstance(const common::frameTools& t, const base::Context& ctx,
                                                           const instanceModel& model);

// The delete's 409 while `model` has deletion_protection on (the frame's
// Refuses): the platform's error, and how to let the delete through.
std::optional<common::deleteRefusal> refusedInstanceDelete(const instanceModel& model, int status);

// The update (the frame's UpdateStep, the plan and the prior state read and
// the client there): nothing sent when nothing changed, else one modify,
// waited out while it applies at once, whose record becomes the state; a
// failed wait leaves the instance as the wait read it last, with the error.
void updateInstance(const common::frameTools& t, const base::Context& ctx, instanceModel& plan,
                    const instanceModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_INSTANCE_H_
