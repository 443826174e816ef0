// The load-balancing area's view of the provider's configured client: the
// operations its resources call, the default project and the error text of
// an unexpected response. Every resource of the area holds a clientAPI,
// filled by Configure.
//
// Only the operations' names are seen here; a unit that calls one includes
// api/gen/loadbalancing.gen.h for the records. client_api.cpp is the one
// unit of the area that sees the whole generated client.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_LB_CLIENT_API_H_

#include <memory>
#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace lb {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Load balancers.
  virtual base::Result<gen::CreateLoadBalancerResponse> CreateLoadBalancerWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateLoadBalancerRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetLoadBalancerResponse> GetLoadBalancerWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateLoadBalancerResponse> UpdateLoadBalancerWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id, const gen::UpdateLoadBalancerRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteLoadBalancerResponse> DeleteLoadBalancerWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id, const gen::DeleteLoadBalancerParams* params,
      const Editors& editors = {}) const = 0;

  // Target groups.
  virtual base::Result<gen::CreateTargetGroupResponse> CreateTargetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateTargetGroupRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetTargetGroupResponse> GetTargetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view target_group_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateTargetGroupResponse> UpdateTargetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::UpdateTargetGroupRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteTargetGroupResponse> DeleteTargetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::DeleteTargetGroupParams* params,
      const Editors& editors = {}) const = 0;

  // Listeners.
  virtual base::Result<gen::CreateListenerResponse> CreateListenerWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id, const gen::CreateListenerRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetListenerResponse> GetListenerWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view listener_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteListenerResponse> DeleteListenerWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view listener_id, const gen::DeleteListenerParams* params,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::SetListenerCertificatesResponse> SetListenerCertificatesWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view listener_id, const gen::SetListenerCertificatesRequest& body,
      const Editors& editors = {}) const = 0;

  // Targets of a target group.
  virtual base::Result<gen::RegisterTargetResponse> RegisterTargetWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::RegisterTargetRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListTargetsResponse> ListTargetsWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::ListTargetsParams* params,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeregisterTargetResponse> DeregisterTargetWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::DeregisterTargetRequest& body,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// A view over a new Client of `endpoint` (a test platform), with `token`,
// `default_project`, the client's default options and at most `retry_max`
// attempts per call. Lets the area's tests reach a platform without parsing
// the whole generated client.
base::Result<std::shared_ptr<const clientAPI>> NewClientAdapterFor(const std::string& endpoint,
                                                                   const std::string& token,
                                                                   const std::string& default_project,
                                                                   int retry_max);

// Configure of every resource of the area: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_CLIENT_API_H_
