// The update that follows a create which takes no state of its own (a
// lifecycle state the platform always creates as its default): a desired
// one the plan gives is set by an update of it alone, once the created
// object is in the state.
//
//   if (common::DesiredDiffers(plan.State, made.State)) {
//     common::UpdateToDesired(ctx, resp, *client, "Set user state", model,
//                             [&] { return client->identity->UpdateUserWithResponse(ctx, id, body); }, sync);
//   }
//
// common::resourceFrame's create calls it for a shape with `kDesired`
// (resource_frame.h). Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_DESIRED_STATE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_DESIRED_STATE_H_

#include <string>

#include "base/context.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/api_fields.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/sync_model.h"

namespace common {

// True when `desired` is known and its text is not the created object's
// `made` (a text or an enumeration over text, or an optional one that is
// then left out).
template <class A>
bool DesiredDiffers(const tf::types::StringValue& desired, const A& made) {
  if (desired.IsNull() || desired.IsUnknown()) return false;
  if constexpr (fields::detail::isOptional<A>::value) {
    return !made || desired.ValueString() != fields::detail::Text(*made);
  } else {
    return desired.ValueString() != fields::detail::Text(made);
  }
}

// The update of the desired value alone, `send()` (a base::Result of the
// call's typed answer), whose record `sync` copies into `model` (the created
// object's copy, in SyncModel's forms); then the model is the state again.
// The object exists: when the update fails (`summary` with its error), it
// stays in the state as created, every unknown made null, and the error
// taints it.
template <class Model, class Client, class Send, class Sync>
void UpdateToDesired(const base::Context& ctx, tf::resource::CreateResponse& resp, const Client& client,
                     const std::string& summary, Model& model, Send&& send, Sync&& sync) {
  const auto answer = send();
  if (const auto* updated = Record(client, answer, summary, resp.diagnostics)) {
    SyncModel(ctx, sync, model, *updated, resp.diagnostics);
  }
  if (resp.diagnostics.HasError()) NullUnknowns(model);
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_DESIRED_STATE_H_
