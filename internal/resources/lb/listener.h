// The hooks of velmora_lb_listener, a generated unit: a port and protocol
// bound on a load balancer, whose default action forwards to one target
// group, with the certificates an HTTPS listener serves. Only
// certificate_ids changes in place (the listener's certificate list is
// replaced). None keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_LISTENER_H_
#define VELMORA_INTERNAL_RESOURCES_LB_LISTENER_H_

#include <optional>
#include <string_view>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_lb_listener.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/resource_frame.h"

namespace lb {

using listenerModel = resource_lb_listener::LbListenerModel;

// The certificate_ids value for the listener's certificates: their ids in
// order, each kept in the form of the prior element at the same position
// (an ARN or the bare id) when that names the same certificate. No
// certificates and a null prior give null; no certificates otherwise an
// empty list.
tf::types::ListValue certificateIDsFromAPI(const std::optional<gen::List<gen::ListenerCertificate>>& certificates,
                                           const tf::types::ListValue& prior);

// Copies a read listener into `model` (the prior state): port, load
// balancer and state as answered; the protocol too, unless it is the prior
// one in another case; the default target group when the action names one;
// the certificates through certificateIDsFromAPI.
void syncListenerRead(listenerModel& model, const gen::Listener& listener);

// Copies a created listener into `model` (the plan): its id and state, and
// the certificates when the plan left them open.
void syncCreatedListener(listenerModel& model, const gen::Listener& listener);

// The create's body (the frame's CreateBody): the description's, with the
// one kind of default action a listener takes, forward.
gen::CreateListenerRequest listenerCreateBody(const listenerModel& plan, tf::diag::Diagnostics& diags);

// The update: the certificate list replaced whole (an empty one removes
// every certificate) by the plan, what it left unknown taken from the prior
// state. The answer carries no listener: after a success the plan is the
// state; a transport error or another status is the error, the prior state
// standing.
void updateListenerCertificates(const common::frameTools& t, const base::Context& ctx, listenerModel& plan,
                                const listenerModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// The import (the frame's Import): refused, since a listener's identifier
// names neither its project nor its load balancer.
void importListener(const base::Context&, const tf::resource::ImportStateRequest& req,
                    tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_LISTENER_H_
