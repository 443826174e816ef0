#include "internal/resources/network/floating_ip.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/resource_base.h"
#include "internal/resources/network/values.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr const char* kMarkdownDescription =
    "Allocates a floating IP from the operator pool. Associate with a NIC via the NIC's API; releasing returns the "
    "IP to the pool after a 1h cooldown.";

}  // namespace

void syncFIPState(FloatingIpModel& m, const gen::FloatingIP& fip, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(fip.Id);
  m.Address = types::StringValue::Known(fip.Address);
  m.Region = types::StringValue::Known(fip.Region);
  if (fip.ProjectId) m.ProjectId = types::StringValue::Known(*fip.ProjectId);
  syncTags(m.Tags, fip.Tags, diags);
}

namespace {

class floatingIPResource final : public resourceBase {
 public:
  using resourceBase::resourceBase;
  explicit floatingIPResource(std::shared_ptr<const common::clientAPI> c) { client = std::move(c); }

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_floating_ip";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_floating_ip::FloatingIpResourceSchema(ctx);
    resp.schema.markdown_description = kMarkdownDescription;
    resp.schema.attributes.at("tags").options.validators.push_back(validators::TagMap());
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    FloatingIpModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::AllocateFloatingIPRequest body;
    body.Region = common::OptionalString(model.Region);
    body.Tags = common::TagsFromModel(model.Tags, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    // The allocation carries the client's random key: the platform's pool
    // decides the address, and a repeated apply means another allocation.
    auto answer = client->network->AllocateFloatingIPWithResponse(ctx, model.ProjectId.ValueString(), body);
    const auto* got = common::Record(*client, answer, &gen::AllocateFloatingIPResponse::JSON201, "Allocate floating IP",
                                     resp.diagnostics);
    if (!got) return;
    syncFIPState(model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<FloatingIpModel>(
        ctx, req, resp, client, "Read floating IP", syncFIPState, [&](const FloatingIpModel& m) {
          return client->network->GetFloatingIPWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    FloatingIpModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::UpdateFloatingIPRequest body;
    body.Tags = common::TagsFromModel(model.Tags, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = client->network->UpdateFloatingIPWithResponse(ctx, model.ProjectId.ValueString(),
                                                                model.Id.ValueString(),
                                                                body);
    const auto* got = common::Record(*client, answer, "Update floating IP", resp.diagnostics);
    if (!got) return;
    syncFIPState(model, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<FloatingIpModel>(
        req, resp, client, "Release floating IP", [&](const FloatingIpModel& m) {
          return client->network->ReleaseFloatingIPWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewFloatingIPResource() { return std::make_unique<floatingIPResource>(); }

std::unique_ptr<resource::Resource> NewFloatingIPResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<floatingIPResource>(std::move(client));
}

}  // namespace network
