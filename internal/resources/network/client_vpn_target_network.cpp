#include "internal/resources/network/client_vpn_target_network.h"

#include <string>
#include <utility>
#include <vector>

#include "api/gen/netadmin.api.gen.h"
#include "api/gen/netadmin.gen.h"
#include "codegen/generated/resource_client_vpn_target_network_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// The parts of `id` between the slashes, empty ones included.
std::vector<std::string> SplitAll(const std::string& id) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t slash = id.find('/', at);
    parts.push_back(id.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) return parts;
    at = slash + 1;
  }
}

// What the read and the create keep of the association, the delete that
// waits until it is gone and the import are the shape's; every other step
// is the description's.
struct clientVpnTargetNetworkShape : resource_client_vpn_target_network::Frame {
  // A disassociated association is gone, though the platform still shows it.
  static bool Found(Model& m, const gen::ClientVpnTargetNetworkAssociation& a) {
    const std::string state = a.State.Value();
    if (state == "disassociated") return false;
    m.SubnetId = types::StringValue::Known(a.SubnetId);
    m.State = types::StringValue::Known(state);
    return true;
  }

  // Taken as given: no white space trimmed, empty parts kept, no default
  // project.
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    const std::vector<std::string> parts = SplitAll(req.id);
    if (parts.size() != 3) {
      resp.diagnostics.AddError("Import client VPN target network",
                                "import id must be <projectId>/<clientVpnEndpointId>/<associationId>");
      return;
    }
    const char* names[] = {"project_id", "client_vpn_endpoint_id", "id"};
    for (int i = 0; i < 3; ++i) {
      resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(names[i]),
                                                      types::StringValue::Known(parts[i])));
      if (resp.diagnostics.HasError()) return;
    }
  }

  static void SyncCreated(Model& m, const gen::ClientVpnTargetNetworkAssociation& a) {
    m.Id = types::StringValue::Known(a.Id);
    m.State = types::StringValue::Known(std::string(a.State.Value()));
  }
};

using clientVpnTargetNetworkResource = common::resourceFrame<clientVpnTargetNetworkShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewClientVpnTargetNetworkResource() {
  return std::make_unique<clientVpnTargetNetworkResource>();
}

std::unique_ptr<resource::Resource> NewClientVpnTargetNetworkResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<clientVpnTargetNetworkResource>(std::move(client), clock);
}

}  // namespace network
