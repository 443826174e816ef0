#include "internal/resources/network/flow_log.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_flow_log_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"

namespace network {

namespace resource = tf::resource;

namespace {

struct flowLogShape {
  using Model = flowLogModel;
  static constexpr const char* kTypeSuffix = "_flow_log";
  static constexpr auto Schema = resource_flow_log::FlowLogResourceSchema;

  static constexpr const char* kRead = "Read flow log";
  static constexpr auto Sync = resource_flow_log::Sync;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetFlowLogWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete flow log";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "flow log", m.Id.ValueString(), kAccepted202,
                          t.client.network->DeleteFlowLogWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};

  static constexpr const char* kCreate = "Create flow log";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::FlowLog> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                    tf::diag::Diagnostics& diags) {
    const gen::CreateFlowLogRequest body = resource_flow_log::CreateBody(m, diags);
    return createAsAnswered(
        t, "flow log", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateFlowLogWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});
        },
        &gen::CreateFlowLogResponse::JSON202);
  }

  static constexpr bool kImmutable = true;
  static constexpr const char* kImmutableText = common::kNoInPlaceUpdates;
};

using flowLogResource = common::resourceFrame<flowLogShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewFlowLogResource() { return std::make_unique<flowLogResource>(); }

std::unique_ptr<resource::Resource> NewFlowLogResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock) {
  return std::make_unique<flowLogResource>(std::move(client), clock);
}

}  // namespace network
