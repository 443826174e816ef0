#include "internal/resources/network/flow_log.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_flow_log_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"

namespace network {

namespace resource = tf::resource;

namespace {

// The delete waits until the flow log is gone; every other step is the
// description's.
struct flowLogShape : resource_flow_log::Frame {
  static constexpr const char* kDelete = "Delete flow log";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "flow log", m.Id.ValueString(), kAccepted202,
                          t.client.network->DeleteFlowLogWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }
};

using flowLogResource = common::resourceFrame<flowLogShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewFlowLogResource() { return std::make_unique<flowLogResource>(); }

std::unique_ptr<resource::Resource> NewFlowLogResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock) {
  return std::make_unique<flowLogResource>(std::move(client), clock);
}

}  // namespace network
