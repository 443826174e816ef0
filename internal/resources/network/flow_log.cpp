#include "internal/resources/network/flow_log.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "framework/defaults/static.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/string_validators.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"

namespace network {

namespace planmodifier = tf::planmodifier;
namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kFlowLogDescription =
    "A VPC flow log (VLM-740): captures a scope's REJECTED traffic as AWS VPC Flow Logs v2 records in an existing "
    "log group (one stream per network interface). v1 platform limitation: `traffic_type` supports only `reject`.";

schema::Attribute FlowLogText(schema::Options o, const char* markdown) {
  if (markdown != nullptr) o.markdown_description = markdown;
  return schema::StringAttribute(std::move(o));
}

schema::Schema FlowLogSchema() {
  schema::Schema s;
  s.markdown_description = kFlowLogDescription;
  schema::Options id{.computed = true};
  id.plan_modifiers = {planmodifier::UseStateForUnknown()};
  s.attributes.emplace("id", FlowLogText(id, "Flow log ID (`fl-*`)."));
  schema::Options project{.optional = true, .computed = true};
  project.plan_modifiers = {planmodifier::UseStateForUnknown(), planmodifier::RequiresReplace()};
  project.validators = {validators::ProjectID()};
  s.attributes.emplace("project_id", FlowLogText(project, nullptr));
  schema::Options type{.required = true};
  type.plan_modifiers = {planmodifier::RequiresReplace()};
  type.validators = {tf::validator::StringOneOf({"vpc", "subnet", "networkInterface"})};
  s.attributes.emplace("resource_type", FlowLogText(type, "Captured scope: `vpc`, `subnet`, or `networkInterface`."));
  schema::Options target{.required = true};
  target.plan_modifiers = {planmodifier::RequiresReplace()};
  target.validators = {tf::validator::StringRegexMatches("^(vpc|subnet|nic)-[a-z0-9-]+$")};
  s.attributes.emplace("resource_id", FlowLogText(target, "The VPC / subnet / NIC to capture."));
  s.attributes.emplace("vpc_id", FlowLogText({.computed = true}, "Derived from the captured resource."));
  schema::Options traffic{.optional = true, .computed = true};
  traffic.default_value = tf::defaults::StaticString("reject");
  traffic.plan_modifiers = {planmodifier::UseStateForUnknown(), planmodifier::RequiresReplace()};
  traffic.validators = {tf::validator::StringOneOf({"reject", "accept", "all"})};
  s.attributes.emplace("traffic_type", FlowLogText(traffic, "Only `reject` at v1 (platform limitation)."));
  schema::Options group{.required = true};
  group.plan_modifiers = {planmodifier::RequiresReplace()};
  group.validators = {validators::ID("lg")};
  s.attributes.emplace("log_group_id", FlowLogText(group, "An existing log group in the same project."));
  return s;
}

struct flowLogShape {
  using Model = flowLogModel;
  static constexpr const char* kTypeSuffix = "_flow_log";
  static tf::schema::Schema Schema(const base::Context&) { return FlowLogSchema(); }

  static constexpr const char* kRead = "Read flow log";
  static void Sync(Model& m, const gen::FlowLog& r) { flowLogAPIToModel(r, m); }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetFlowLogWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
  }

  static constexpr const char* kDelete = "Delete flow log";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "flow log", m.ID.ValueString(), kAccepted202,
                          t.client.network->DeleteFlowLogWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};

  static constexpr const char* kCreate = "Create flow log";
  static constexpr auto kProject = &Model::ProjectID;
  static common::CreatedObject<gen::FlowLog> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                    tf::diag::Diagnostics&) {
    gen::CreateFlowLogRequest body;
    body.LogGroupId = m.LogGroupID.ValueString();
    body.ResourceId = m.ResourceID.ValueString();
    body.ResourceType = gen::CreateFlowLogRequestResourceType(m.ResourceType.ValueString());
    if (const std::string traffic = m.TrafficType.ValueString(); !traffic.empty()) {
      body.TrafficType = gen::CreateFlowLogRequestTrafficType(traffic);
    }
    return createAsAnswered(
        t, "flow log", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateFlowLogWithResponse(ctx, m.ProjectID.ValueString(), body, {editor});
        },
        &gen::CreateFlowLogResponse::JSON202);
  }

  static constexpr bool kImmutable = true;
  static constexpr const char* kImmutableText = common::kNoInPlaceUpdates;
};

using flowLogResource = common::resourceFrame<flowLogShape>;

}  // namespace

void flowLogAPIToModel(const gen::FlowLog& log, flowLogModel& m) {
  m.ID = types::StringValue::Known(log.Id);
  m.ProjectID = types::StringValue::Known(log.ProjectId);
  m.ResourceType = types::StringValue::Known(std::string(log.ResourceType.Value()));
  m.ResourceID = types::StringValue::Known(log.ResourceId);
  m.TrafficType = types::StringValue::Known(std::string(log.TrafficType.Value()));
  m.LogGroupID = types::StringValue::Known(log.LogGroupId);
  m.VPCID = common::NullableString(log.VpcId);
}

std::unique_ptr<resource::Resource> NewFlowLogResource() { return std::make_unique<flowLogResource>(); }

std::unique_ptr<resource::Resource> NewFlowLogResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock) {
  return std::make_unique<flowLogResource>(std::move(client), clock);
}

}  // namespace network
