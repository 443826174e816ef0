#include "internal/resources/network/floating_ip.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/values.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

void syncFIPState(FloatingIpModel& m, const gen::FloatingIP& fip, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(fip.Id);
  m.Address = types::StringValue::Known(fip.Address);
  m.Region = types::StringValue::Known(fip.Region);
  if (fip.ProjectId) m.ProjectId = types::StringValue::Known(*fip.ProjectId);
  syncTags(m.Tags, fip.Tags, diags);
}

namespace {

struct floatingIPShape {
  using Model = FloatingIpModel;
  static constexpr const char* kTypeSuffix = "_floating_ip";
  static constexpr const char* kMarkdownDescription =
      "Allocates a floating IP from the operator pool. Associate with a NIC via the NIC's API; releasing returns the "
      "IP to the pool after a 1h cooldown.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_floating_ip::FloatingIpResourceSchema(ctx);
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  static constexpr const char* kRead = "Read floating IP";
  static constexpr auto Sync = syncFIPState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetFloatingIPWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Release floating IP";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->ReleaseFloatingIPWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr std::array kImportParts = {"id"};
};

class floatingIPResource final : public common::resourceFrame<floatingIPShape> {
 public:
  using resourceFrame::resourceFrame;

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
};

}  // namespace

std::unique_ptr<resource::Resource> NewFloatingIPResource() { return std::make_unique<floatingIPResource>(); }

std::unique_ptr<resource::Resource> NewFloatingIPResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<floatingIPResource>(std::move(client));
}

}  // namespace network
