// velmora_lb_listener: a port and protocol bound on a load balancer, whose
// default action forwards to one target group, with the certificates an
// HTTPS listener serves. Only certificate_ids changes in place (the
// listener's certificate list is replaced); every other change replaces
// the listener. Delete waits until the listener reads 404. Import is
// refused.
//
// The steps below are declared for tests; none keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_LISTENER_H_
#define VELMORA_INTERNAL_RESOURCES_LB_LISTENER_H_

#include <memory>
#include <optional>

#include "api/gen/loadbalancing.gen.h"
#include "codegen/generated/resource_lb_listener.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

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

// A configured velmora_lb_listener whose delete waits on `clock`; for tests.
std::unique_ptr<tf::resource::Resource> NewListenerResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                   const velmoraclient::WaitClock& clock);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_LISTENER_H_
