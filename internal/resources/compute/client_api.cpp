// The one unit of the compute resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/compute/client_api.h"

#include <utility>

#include "api/gen/compute.gen.h"
#include "api/gen/hosts.gen.h"
#include "api/gen/network.gen.h"
#include "api/gen/images.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace compute {
namespace {

// Implements clientAPI by pure delegation: an override passes its arguments to the operation of
// the same name on inner_->API and hands back the result unchanged. The base class holds inner_,
// and its inherited constructors are what lets NewClientAdapter build the object from a shared
// pointer. Since the class is instantiated, any pure virtual of clientAPI or volumeClient not
// overridden here has to be implemented by the base. A new operation therefore needs both a
// declaration in clientAPI and a forwarder here.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The overrides leave out the `= {}` that clientAPI gives `editors`, because default arguments
  // come from the static type of the call. A caller holding a clientAPI may omit the editors; one
  // holding a clientAdapter could not.
  base::Result<gen::CreateInstanceResponse> CreateInstanceWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateInstanceRequest& body, const Editors& editors) const override {
    // Nothing is interpreted here. A transport failure stays in the Result's error, and an HTTP
    // refusal stays a successful Result with its status code, so callers have to check both.
    return inner_->API.CreateInstanceWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetInstanceResponse> GetInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const Editors& editors) const override {
    return inner_->API.GetInstanceWithResponse(ctx, project_id, instance_id, editors);
  }
  base::Result<gen::UpdateInstanceResponse> UpdateInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const gen::UpdateInstanceRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateInstanceWithResponse(ctx, project_id, instance_id, body, editors);
  }
  base::Result<gen::TerminateInstanceResponse> TerminateInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const Editors& editors) const override {
    return inner_->API.TerminateInstanceWithResponse(ctx, project_id, instance_id, editors);
  }
  base::Result<gen::ModifyInstanceMetadataOptionsResponse> ModifyInstanceMetadataOptionsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const gen::ModifyInstanceMetadataOptionsJSONBody& body, const Editors& editors) const override {
    return inner_->API.ModifyInstanceMetadataOptionsWithResponse(ctx, project_id, instance_id, body, editors);
  }
  base::Result<gen::EnableInstanceAgentResponse> EnableInstanceAgentWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const gen::EnableInstanceAgentRequest& body, const Editors& editors) const override {
    return inner_->API.EnableInstanceAgentWithResponse(ctx, project_id, instance_id, body, editors);
  }
  base::Result<gen::DisableInstanceAgentResponse> DisableInstanceAgentWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const Editors& editors) const override {
    return inner_->API.DisableInstanceAgentWithResponse(ctx, project_id, instance_id, editors);
  }
  base::Result<gen::ReplaceInstanceProfileResponse> ReplaceInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const gen::ReplaceInstanceProfileJSONBody& body, const Editors& editors) const override {
    return inner_->API.ReplaceInstanceProfileWithResponse(ctx, project_id, instance_id, body, editors);
  }
  // Instance types are addressed without a project, so these three operations take no project_id,
  // and the caller has no default project to resolve for them.
  base::Result<gen::CreateInstanceTypeResponse> CreateInstanceTypeWithResponse(const base::Context& ctx, const gen::CreateInstanceTypeRequest& body, const Editors& editors) const override {
    return inner_->API.CreateInstanceTypeWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetInstanceTypeResponse> GetInstanceTypeWithResponse(const base::Context& ctx, std::string_view instance_type_name, const Editors& editors) const override {
    return inner_->API.GetInstanceTypeWithResponse(ctx, instance_type_name, editors);
  }
  base::Result<gen::RemoveInstanceTypeResponse> RemoveInstanceTypeWithResponse(const base::Context& ctx, std::string_view instance_type_name, const Editors& editors) const override {
    return inner_->API.RemoveInstanceTypeWithResponse(ctx, instance_type_name, editors);
  }
  base::Result<gen::ImportKeyPairResponse> ImportKeyPairWithResponse(const base::Context& ctx, std::string_view project_id, const gen::ImportKeyPairRequest& body, const Editors& editors) const override {
    return inner_->API.ImportKeyPairWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetKeyPairResponse> GetKeyPairWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view key_id, const Editors& editors) const override {
    return inner_->API.GetKeyPairWithResponse(ctx, project_id, key_id, editors);
  }
  base::Result<gen::DeleteKeyPairResponse> DeleteKeyPairWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view key_id, const Editors& editors) const override {
    return inner_->API.DeleteKeyPairWithResponse(ctx, project_id, key_id, editors);
  }
  // The SSH CA configuration is addressed by the project alone, with no id of its own, so the read
  // and the put below name the same single record of that project.
  base::Result<gen::GetSSHCAConfigResponse> GetSSHCAConfigWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors) const override {
    return inner_->API.GetSSHCAConfigWithResponse(ctx, project_id, editors);
  }
  base::Result<gen::PutSSHCAConfigResponse> PutSSHCAConfigWithResponse(const base::Context& ctx, std::string_view project_id, const gen::SSHCAConfigRequest& body, const Editors& editors) const override {
    return inner_->API.PutSSHCAConfigWithResponse(ctx, project_id, body, editors);
  }
  // clientAPI does not declare this read itself; it comes from common::volumeClient, through which
  // shared volume code can read a volume without knowing the compute view. `override` makes the
  // build fail if that inherited signature changes.
  base::Result<gen::GetVolumeResponse> GetVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const Editors& editors) const override {
    return inner_->API.GetVolumeWithResponse(ctx, project_id, volume_id, editors);
  }
  base::Result<gen::ResizeVolumeResponse> ResizeVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const gen::ResizeVolumeRequest& body, const Editors& editors) const override {
    return inner_->API.ResizeVolumeWithResponse(ctx, project_id, volume_id, body, editors);
  }
  // The network interface operations are repeated in the compute view because an instance's
  // security groups belong to its primary interface, not to the instance record.
  base::Result<gen::GetNetworkInterfaceResponse> GetNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const Editors& editors) const override {
    return inner_->API.GetNetworkInterfaceWithResponse(ctx, project_id, network_interface_id, editors);
  }
  base::Result<gen::UpdateNetworkInterfaceResponse> UpdateNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const gen::UpdateNetworkInterfaceRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateNetworkInterfaceWithResponse(ctx, project_id, network_interface_id, body, editors);
  }

};

}  // namespace

// The pointer is moved into the adapter, which shares ownership of the provider's client and so
// keeps it alive as long as a resource holds the adapter. The result points to const, which
// suffices because the operations are const members.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

// `client` is both input and output: it is the resource's own pointer, and it keeps its earlier
// value when no adapter is made.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // NewClientAdapter is passed as the factory, so the shared helper can build this area's adapter
  // without knowing its class, which is local to this unit.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace compute
