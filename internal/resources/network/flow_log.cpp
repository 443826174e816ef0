#include "internal/resources/network/flow_log.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kFlowLogDescription =
    "A VPC flow log (VLM-740): captures a scope's REJECTED traffic as AWS VPC Flow Logs v2 records in an existing "
    "log group (one stream per network interface). v1 platform limitation: `traffic_type` supports only `reject`.";

schema::Schema FlowLogSchema(const base::Context& ctx) {
  schema::Schema s = resource_flow_log::FlowLogResourceSchema(ctx);
  s.markdown_description = kFlowLogDescription;
  return s;
}

struct flowLogShape {
  using Model = flowLogModel;
  static constexpr const char* kTypeSuffix = "_flow_log";
  static constexpr auto Schema = FlowLogSchema;

  static constexpr const char* kRead = "Read flow log";
  static void Sync(Model& m, const gen::FlowLog& r) { flowLogAPIToModel(r, m); }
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
                                                    tf::diag::Diagnostics&) {
    gen::CreateFlowLogRequest body;
    body.LogGroupId = m.LogGroupId.ValueString();
    body.ResourceId = m.ResourceId.ValueString();
    body.ResourceType = gen::CreateFlowLogRequestResourceType(m.ResourceType.ValueString());
    if (const std::string traffic = m.TrafficType.ValueString(); !traffic.empty()) {
      body.TrafficType = gen::CreateFlowLogRequestTrafficType(traffic);
    }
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

void flowLogAPIToModel(const gen::FlowLog& log, flowLogModel& m) {
  m.Id = types::StringValue::Known(log.Id);
  m.ProjectId = types::StringValue::Known(log.ProjectId);
  m.ResourceType = types::StringValue::Known(std::string(log.ResourceType.Value()));
  m.ResourceId = types::StringValue::Known(log.ResourceId);
  m.TrafficType = types::StringValue::Known(std::string(log.TrafficType.Value()));
  m.LogGroupId = types::StringValue::Known(log.LogGroupId);
  m.VpcId = common::NullableString(log.VpcId);
}

std::unique_ptr<resource::Resource> NewFlowLogResource() { return std::make_unique<flowLogResource>(); }

std::unique_ptr<resource::Resource> NewFlowLogResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock) {
  return std::make_unique<flowLogResource>(std::move(client), clock);
}

}  // namespace network
