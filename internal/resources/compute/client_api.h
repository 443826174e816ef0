// The compute resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every compute resource holds a
// clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h);
// a unit that calls one includes the area header that defines its records
// (api/gen/compute.gen.h, storage.gen.h, network.gen.h). The adapter over
// the generated ClientWithResponses is the one unit that sees the whole
// client, so that no other unit pays for parsing it.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"
#include "internal/resources/common/volume_size.h"

namespace compute {

class clientAPI : public common::volumeClient {
 public:
  using Editors = gen::RequestEditorFns;

  // Instances.
  virtual base::Result<gen::CreateInstanceResponse> CreateInstanceWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateInstanceRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetInstanceResponse> GetInstanceWithResponse(const base::Context& ctx,
                                                                         std::string_view project_id,
                                                                         std::string_view instance_id,
                                                                         const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateInstanceResponse> UpdateInstanceWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view instance_id,
      const gen::UpdateInstanceRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::TerminateInstanceResponse> TerminateInstanceWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view instance_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ModifyInstanceMetadataOptionsResponse> ModifyInstanceMetadataOptionsWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view instance_id,
      const gen::ModifyInstanceMetadataOptionsJSONBody& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::EnableInstanceAgentResponse> EnableInstanceAgentWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view instance_id,
      const gen::EnableInstanceAgentRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DisableInstanceAgentResponse> DisableInstanceAgentWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view instance_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ReplaceInstanceProfileResponse> ReplaceInstanceProfileWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view instance_id,
      const gen::ReplaceInstanceProfileJSONBody& body, const Editors& editors = {}) const = 0;

  // Instance types.
  virtual base::Result<gen::CreateInstanceTypeResponse> CreateInstanceTypeWithResponse(
      const base::Context& ctx, const gen::CreateInstanceTypeRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetInstanceTypeResponse> GetInstanceTypeWithResponse(
      const base::Context& ctx, std::string_view instance_type_name, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::RemoveInstanceTypeResponse> RemoveInstanceTypeWithResponse(
      const base::Context& ctx, std::string_view instance_type_name, const Editors& editors = {}) const = 0;

  // Key pairs and the project's SSH CA.
  virtual base::Result<gen::ImportKeyPairResponse> ImportKeyPairWithResponse(const base::Context& ctx,
                                                                             std::string_view project_id,
                                                                             const gen::ImportKeyPairRequest& body,
                                                                             const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetKeyPairResponse> GetKeyPairWithResponse(const base::Context& ctx,
                                                                       std::string_view project_id,
                                                                       std::string_view key_id,
                                                                       const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteKeyPairResponse> DeleteKeyPairWithResponse(const base::Context& ctx,
                                                                             std::string_view project_id,
                                                                             std::string_view key_id,
                                                                             const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSSHCAConfigResponse> GetSSHCAConfigWithResponse(const base::Context& ctx,
                                                                               std::string_view project_id,
                                                                               const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutSSHCAConfigResponse> PutSSHCAConfigWithResponse(const base::Context& ctx,
                                                                               std::string_view project_id,
                                                                               const gen::SSHCAConfigRequest& body,
                                                                               const Editors& editors = {}) const = 0;

  // The instance's root volume (read through volumeClient) and primary
  // network interface.
  virtual base::Result<gen::ResizeVolumeResponse> ResizeVolumeWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view volume_id,
                                                                           const gen::ResizeVolumeRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetNetworkInterfaceResponse> GetNetworkInterfaceWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateNetworkInterfaceResponse> UpdateNetworkInterfaceWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id,
      const gen::UpdateNetworkInterfaceRequest& body, const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every compute resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_CLIENT_API_H_
