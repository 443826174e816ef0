// velmora_flow_log: captures the rejected traffic of a VPC, subnet or
// network interface into an existing log group of the project. The create's
// answer is stored at once; nothing changes in place (Update refuses); a
// delete waits until the flow log is gone; ImportState takes
// "<project_id>/<id>" (or "<id>" with a default project).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_H_

#include <memory>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_flow_log.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using flowLogModel = resource_flow_log::FlowLogModel;

std::unique_ptr<tf::resource::Resource> NewFlowLogResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                  const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_H_
