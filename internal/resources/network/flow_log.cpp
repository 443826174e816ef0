#include "internal/resources/network/flow_log.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "framework/defaults/static.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/resource_base.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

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

class flowLogResource final : public resourceBase {
 public:
  using resourceBase::resourceBase;

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_flow_log";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = FlowLogSchema();
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    flowLogModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateFlowLogRequest body;
    body.LogGroupId = model.LogGroupID.ValueString();
    body.ResourceId = model.ResourceID.ValueString();
    body.ResourceType = gen::CreateFlowLogRequestResourceType(model.ResourceType.ValueString());
    if (const std::string traffic = model.TrafficType.ValueString(); !traffic.empty()) {
      body.TrafficType = gen::CreateFlowLogRequestTrafficType(traffic);
    }
    auto answer = client->network->CreateFlowLogWithResponse(ctx, model.ProjectID.ValueString(), body);
    const auto* got = common::Record(*client, answer, &gen::CreateFlowLogResponse::JSON202, "Create flow log",
                                     resp.diagnostics);
    if (!got) return;
    flowLogAPIToModel(*got, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    flowLogModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->network->GetFlowLogWithResponse(ctx, model.ProjectID.ValueString(), model.ID.ValueString());
    const auto* got = common::ReadOrRemove(*client, answer, "Read flow log", resp);
    if (!got) return;
    flowLogAPIToModel(*got, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError("Internal",
                              "velmora_flow_log has no in-place updates; all changes force replacement");
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    flowLogModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectID.ValueString();
    const std::string id = model.ID.ValueString();
    auto answer = client->network->DeleteFlowLogWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Delete flow log", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    auto done = awaitDeleted(ctx, *client, *clock_, "flow log", id, {status, status == 202, answer->Body},
                             [&](const base::Context& c) {
                               return client->network->GetFlowLogWithResponse(c, project, id);
                             });
    if (!done) resp.diagnostics.AddError("Delete flow log", done.error().Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
  }
};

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
