#include "internal/resources/network/floating_ip.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_floating_ip_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/validators/validators.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// The tag rules of tags, the project an answer leaves out and the update,
// which sends nothing when its body did not convert, are the shape's; every
// other step is the description's.
struct floatingIPShape : resource_floating_ip::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_floating_ip::FloatingIpResourceSchema(ctx);
    s.attributes.at("tags").options.validators.push_back(validators::TagMap());
    return s;
  }

  static void Sync(Model& m, const gen::FloatingIP& fip, tf::diag::Diagnostics& diags) {
    resource_floating_ip::Sync(m, fip, diags);
    // An answer without a project keeps the one the model holds.
    if (fip.ProjectId) m.ProjectId = types::StringValue::Known(*fip.ProjectId);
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
