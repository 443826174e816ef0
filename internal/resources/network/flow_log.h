// velmora_flow_log: captures the rejected traffic of a VPC, subnet or
// network interface into an existing log group of the project. The create's
// answer is stored at once; nothing changes in place (Update refuses); a
// delete waits until the flow log is gone; ImportState takes
// "<project_id>/<id>" (or "<id>" with a default project).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_H_

#include <memory>
#include <tuple>

#include "api/gen/network.gen.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

struct flowLogModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue ResourceType;
  tf::types::StringValue ResourceID;
  tf::types::StringValue VPCID;
  tf::types::StringValue TrafficType;
  tf::types::StringValue LogGroupID;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &flowLogModel::ID},
      tf::types::Field{"project_id", &flowLogModel::ProjectID},
      tf::types::Field{"resource_type", &flowLogModel::ResourceType},
      tf::types::Field{"resource_id", &flowLogModel::ResourceID},
      tf::types::Field{"vpc_id", &flowLogModel::VPCID},
      tf::types::Field{"traffic_type", &flowLogModel::TrafficType},
      tf::types::Field{"log_group_id", &flowLogModel::LogGroupID}};
};

// Copies the flow log into `m`: every input and the identifiers as known
// strings, vpc_id null when the platform reports none.
void flowLogAPIToModel(const gen::FlowLog& log, flowLogModel& m);

std::unique_ptr<tf::resource::Resource> NewFlowLogResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                  const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_H_
