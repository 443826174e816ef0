#include "internal/resources/network/flow_log.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_flow_log_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"

namespace network {

namespace resource = tf::resource;

namespace {

// Every step is the description's, the delete waiting until the flow log
// is gone.
using flowLogResource = common::resourceFrame<resource_flow_log::Frame>;

}  // namespace

std::unique_ptr<resource::Resource> NewFlowLogResource() { return std::make_unique<flowLogResource>(); }

std::unique_ptr<resource::Resource> NewFlowLogResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock) {
  return std::make_unique<flowLogResource>(std::move(client), clock);
}

}  // namespace network
