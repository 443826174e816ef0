// The one unit of the load-balancing area that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/lb/client_api.h"

#include <utility>

#include "api/gen/loadbalancing.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace lb {
namespace {

// Binds the area's abstract clientAPI to the generated client held by inner_. Each override hands
// its arguments on unchanged and returns the Result as it came, so judging a status or a missing
// record stays with the caller. The default for editors is declared in clientAPI alone; C++ takes
// defaults from the static type, so a call through this class would have to pass them.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The editors must reach the generated call: createUnderKey passes the idempotency key to the
  // POST as an editor, and the resend in createOnce counts on the same key to get the kept answer
  // instead of a second object.
  base::Result<gen::CreateLoadBalancerResponse> CreateLoadBalancerWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateLoadBalancerRequest& body, const Editors& editors) const override {
    return inner_->API.CreateLoadBalancerWithResponse(ctx, project_id, body, editors);
  }
  // A 404 is an answer here, not an error of the Result. createOnce relies on that to tell an
  // object that is gone from a call that failed.
  base::Result<gen::GetLoadBalancerResponse> GetLoadBalancerWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id, const Editors& editors) const override {
    return inner_->API.GetLoadBalancerWithResponse(ctx, project_id, load_balancer_id, editors);
  }
  // Both ids are string views, so the compiler would accept them swapped; the project comes first
  // in each operation.
  base::Result<gen::UpdateLoadBalancerResponse> UpdateLoadBalancerWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id, const gen::UpdateLoadBalancerRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateLoadBalancerWithResponse(ctx, project_id, load_balancer_id, body, editors);
  }
  // The params pointer is passed through without being read or owned here, so what it points to
  // has to outlive the call.
  base::Result<gen::DeleteLoadBalancerResponse> DeleteLoadBalancerWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id, const gen::DeleteLoadBalancerParams* params, const Editors& editors) const override {
    return inner_->API.DeleteLoadBalancerWithResponse(ctx, project_id, load_balancer_id, params, editors);
  }
  base::Result<gen::CreateTargetGroupResponse> CreateTargetGroupWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateTargetGroupRequest& body, const Editors& editors) const override {
    return inner_->API.CreateTargetGroupWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetTargetGroupResponse> GetTargetGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const Editors& editors) const override {
    return inner_->API.GetTargetGroupWithResponse(ctx, project_id, target_group_id, editors);
  }
  base::Result<gen::UpdateTargetGroupResponse> UpdateTargetGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::UpdateTargetGroupRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateTargetGroupWithResponse(ctx, project_id, target_group_id, body, editors);
  }
  base::Result<gen::DeleteTargetGroupResponse> DeleteTargetGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::DeleteTargetGroupParams* params, const Editors& editors) const override {
    return inner_->API.DeleteTargetGroupWithResponse(ctx, project_id, target_group_id, params, editors);
  }
  // A listener is created under its load balancer, but the operations below address it by project
  // and listener id alone.
  base::Result<gen::CreateListenerResponse> CreateListenerWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view load_balancer_id, const gen::CreateListenerRequest& body, const Editors& editors) const override {
    return inner_->API.CreateListenerWithResponse(ctx, project_id, load_balancer_id, body, editors);
  }
  base::Result<gen::GetListenerResponse> GetListenerWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view listener_id, const Editors& editors) const override {
    return inner_->API.GetListenerWithResponse(ctx, project_id, listener_id, editors);
  }
  base::Result<gen::DeleteListenerResponse> DeleteListenerWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view listener_id, const gen::DeleteListenerParams* params, const Editors& editors) const override {
    return inner_->API.DeleteListenerWithResponse(ctx, project_id, listener_id, params, editors);
  }
  // The listener's change in place: updateListenerCertificates sends the whole list through it and
  // goes by the status, as the answer holds no listener.
  base::Result<gen::SetListenerCertificatesResponse> SetListenerCertificatesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view listener_id, const gen::SetListenerCertificatesRequest& body, const Editors& editors) const override {
    return inner_->API.SetListenerCertificatesWithResponse(ctx, project_id, listener_id, body, editors);
  }
  base::Result<gen::RegisterTargetResponse> RegisterTargetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::RegisterTargetRequest& body, const Editors& editors) const override {
    return inner_->API.RegisterTargetWithResponse(ctx, project_id, target_group_id, body, editors);
  }
  base::Result<gen::ListTargetsResponse> ListTargetsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::ListTargetsParams* params, const Editors& editors) const override {
    return inner_->API.ListTargetsWithResponse(ctx, project_id, target_group_id, params, editors);
  }
  // Unlike the area's other removals, this one takes a request body and no params.
  base::Result<gen::DeregisterTargetResponse> DeregisterTargetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view target_group_id, const gen::DeregisterTargetRequest& body, const Editors& editors) const override {
    return inner_->API.DeregisterTargetWithResponse(ctx, project_id, target_group_id, body, editors);
  }
};

}  // namespace

// The adapter takes over the caller's share of the client, which therefore lives at least as long
// as the adapter. The result converts to a pointer to const clientAPI, enough for callers because
// the operations are const.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

base::Result<std::shared_ptr<const clientAPI>> NewClientAdapterFor(const std::string& endpoint,
                                                                   const std::string& token,
                                                                   const std::string& default_project,
                                                                   int retry_max) {
  auto opts = velmoraclient::DefaultClientOptions();
  opts.RetryMax = retry_max;
  auto built = velmoraclient::NewWithOptions(endpoint, token, "test", opts);
  // A client that cannot be built ends here with its own error, before an adapter exists.
  if (!built) return std::unexpected(built.error());
  // Held as non-const for now, because the default project is set after construction;
  // NewClientAdapter then takes it as a pointer to const.
  auto inner = std::make_shared<velmoraclient::Client>(std::move(*built));
  inner->DefaultProject = default_project;
  return NewClientAdapter(std::move(inner));
}

// NewClientAdapter goes along as the function that wraps the provider's Client, so the shared code
// can check the provider data without knowing this area's view. The client parameter is a
// reference to the resource's own pointer and is filled in place.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace lb
