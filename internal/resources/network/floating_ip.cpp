#include "internal/resources/network/floating_ip.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_floating_ip_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/validators/validators.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

struct floatingIPShape {
  using Model = FloatingIpModel;
  static constexpr const char* kTypeSuffix = "_floating_ip";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_floating_ip::FloatingIpResourceSchema(ctx);
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  static constexpr const char* kRead = "Read floating IP";
  static void Sync(Model& m, const gen::FloatingIP& fip, tf::diag::Diagnostics& diags) {
    resource_floating_ip::Sync(m, fip, diags);
    // An answer without a project keeps the one the model holds.
    if (fip.ProjectId) m.ProjectId = types::StringValue::Known(*fip.ProjectId);
  }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetFloatingIPWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Release floating IP";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->ReleaseFloatingIPWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr std::array kImportParts = {"id"};

  static constexpr const char* kCreate = "Allocate floating IP";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::FloatingIP> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                       tf::diag::Diagnostics& diags) {
    const gen::AllocateFloatingIPRequest body = resource_floating_ip::CreateBody(m, diags);
    if (diags.HasError()) return {};
    // The allocation carries the client's random key: the platform's pool
    // decides the address, and a repeated apply means another allocation.
    return createAsAnswered(
        t, "floating IP", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->AllocateFloatingIPWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});
        },
        &gen::AllocateFloatingIPResponse::JSON201);
  }

  static constexpr const char* kUpdate = "Update floating IP";
  static base::Result<gen::UpdateFloatingIPResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                            const Model& plan, const Model&,
                                                            tf::diag::Diagnostics& diags) {
    const gen::UpdateFloatingIPRequest body = resource_floating_ip::UpdateBody(plan, diags);
    if (diags.HasError()) return notSent();
    return t.client.network->UpdateFloatingIPWithResponse(ctx, plan.ProjectId.ValueString(), plan.Id.ValueString(),
                                                          body);
  }
};

using floatingIPResource = common::resourceFrame<floatingIPShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewFloatingIPResource() { return std::make_unique<floatingIPResource>(); }

std::unique_ptr<resource::Resource> NewFloatingIPResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<floatingIPResource>(std::move(client));
}

}  // namespace network
