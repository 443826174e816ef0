// The one unit of the database resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/db/client_api.h"

#include <utility>

#include "api/gen/database.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace db {
namespace {

// Each override passes its arguments, unchanged and in the same order, to the method of the same
// name on inner_->API and returns that Result as it came. Nothing is checked, retried or
// translated here, so a caller sees the generated client's errors directly. The class sits in an
// unnamed namespace, so other units can get one only through NewClientAdapter. Because the
// interface's methods are pure virtual and these are marked override, changing a signature in
// clientAPI without changing it here stops the build.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The default for `editors` is declared on clientAPI and not repeated here. C++ picks default
  // arguments by the static type, so a caller holding a clientAPI may leave the editors out and an
  // empty set is forwarded, while a call on this class itself would have to name them.
  base::Result<gen::CreateDBInstanceResponse> CreateDBInstanceWithResponse(const base::Context& ctx, std::string_view project_id, const gen::DBInstanceCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateDBInstanceWithResponse(ctx, project_id, body, editors);
  }
  // The Result holds the response by value, so its type must be complete here; that is why this
  // unit includes api/gen/database.gen.h while the header does with declarations.
  base::Result<gen::GetDBInstanceResponse> GetDBInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, const Editors& editors) const override {
    return inner_->API.GetDBInstanceWithResponse(ctx, project_id, db_instance_id, editors);
  }
  // The project and the instance id are both string_view, so the compiler would not notice them
  // swapped; keep the order the same in the signature and the call.
  base::Result<gen::ModifyDBInstanceResponse> ModifyDBInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, const gen::DBInstanceUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.ModifyDBInstanceWithResponse(ctx, project_id, db_instance_id, body, editors);
  }
  // `params` is handed on as the pointer it is, null included. It must stay valid until the call
  // returns: deleteInstance passes the address of a local.
  base::Result<gen::DeleteDBInstanceResponse> DeleteDBInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, const gen::DeleteDBInstanceParams* params, const Editors& editors) const override {
    return inner_->API.DeleteDBInstanceWithResponse(ctx, project_id, db_instance_id, params, editors);
  }
  base::Result<gen::CreateDBSnapshotResponse> CreateDBSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, const gen::DBSnapshotCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateDBSnapshotWithResponse(ctx, project_id, body, editors);
  }
  // The views are forwarded without a copy, so the strings behind them have to outlive the call.
  base::Result<gen::DescribeDBSnapshotResponse> DescribeDBSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id, const Editors& editors) const override {
    return inner_->API.DescribeDBSnapshotWithResponse(ctx, project_id, snapshot_id, editors);
  }
  base::Result<gen::DeleteDBSnapshotResponse> DeleteDBSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id, const Editors& editors) const override {
    return inner_->API.DeleteDBSnapshotWithResponse(ctx, project_id, snapshot_id, editors);
  }
  base::Result<gen::CreateBlueGreenDeploymentResponse> CreateBlueGreenDeploymentWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, const gen::DBBlueGreenDeploymentCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateBlueGreenDeploymentWithResponse(ctx, project_id, db_instance_id, body, editors);
  }
  // A deployment is addressed through its instance, which puts three string_view arguments in a
  // row: project, instance, deployment.
  base::Result<gen::GetBlueGreenDeploymentResponse> GetBlueGreenDeploymentWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, std::string_view blue_green_deployment_id, const Editors& editors) const override {
    return inner_->API.GetBlueGreenDeploymentWithResponse(ctx, project_id, db_instance_id, blue_green_deployment_id, editors);
  }
  // Only the request is made here. Waiting for its outcome is up to the caller, in the way
  // waitInstance polls for instances.
  base::Result<gen::SwitchoverBlueGreenDeploymentResponse> SwitchoverBlueGreenDeploymentWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, std::string_view blue_green_deployment_id, const gen::DBBlueGreenSwitchoverRequest& body, const Editors& editors) const override {
    return inner_->API.SwitchoverBlueGreenDeploymentWithResponse(ctx, project_id, db_instance_id, blue_green_deployment_id, body, editors);
  }
  base::Result<gen::DeleteBlueGreenDeploymentResponse> DeleteBlueGreenDeploymentWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, std::string_view blue_green_deployment_id, const Editors& editors) const override {
    return inner_->API.DeleteBlueGreenDeploymentWithResponse(ctx, project_id, db_instance_id, blue_green_deployment_id, editors);
  }
  base::Result<gen::CreateDBSubnetGroupResponse> CreateDBSubnetGroupWithResponse(const base::Context& ctx, std::string_view project_id, const gen::DBSubnetGroupCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateDBSubnetGroupWithResponse(ctx, project_id, body, editors);
  }
  // Subnet groups, like the parameter groups below, are addressed by name within the project, not
  // by an id.
  base::Result<gen::GetDBSubnetGroupResponse> GetDBSubnetGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_group_name, const Editors& editors) const override {
    return inner_->API.GetDBSubnetGroupWithResponse(ctx, project_id, subnet_group_name, editors);
  }
  base::Result<gen::UpdateDBSubnetGroupResponse> UpdateDBSubnetGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_group_name, const gen::DBSubnetGroupUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateDBSubnetGroupWithResponse(ctx, project_id, subnet_group_name, body, editors);
  }
  base::Result<gen::DeleteDBSubnetGroupResponse> DeleteDBSubnetGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_group_name, const Editors& editors) const override {
    return inner_->API.DeleteDBSubnetGroupWithResponse(ctx, project_id, subnet_group_name, editors);
  }
  base::Result<gen::CreateDBParameterGroupResponse> CreateDBParameterGroupWithResponse(const base::Context& ctx, std::string_view project_id, const gen::DBParameterGroupCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateDBParameterGroupWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetDBParameterGroupResponse> GetDBParameterGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name, const Editors& editors) const override {
    return inner_->API.GetDBParameterGroupWithResponse(ctx, project_id, parameter_group_name, editors);
  }
  base::Result<gen::UpdateDBParameterGroupResponse> UpdateDBParameterGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name, const gen::DBParameterGroupUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateDBParameterGroupWithResponse(ctx, project_id, parameter_group_name, body, editors);
  }
  base::Result<gen::DeleteDBParameterGroupResponse> DeleteDBParameterGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name, const Editors& editors) const override {
    return inner_->API.DeleteDBParameterGroupWithResponse(ctx, project_id, parameter_group_name, editors);
  }
  // One call with no paging argument: the caller gets what that single answer holds.
  base::Result<gen::ListDBParametersResponse> ListDBParametersWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name, const Editors& editors) const override {
    return inner_->API.ListDBParametersWithResponse(ctx, project_id, parameter_group_name, editors);
  }
  base::Result<gen::ModifyDBParametersResponse> ModifyDBParametersWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name, const gen::DBParametersUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.ModifyDBParametersWithResponse(ctx, project_id, parameter_group_name, body, editors);
  }

};

}  // namespace

// Takes over the caller's share of the client and hands the adapter out as a pointer to const
// clientAPI, which the const overrides allow. `inner` must not be null, since the forwarding calls
// go through it and nothing tests it here.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

// NewClientAdapter is passed as the factory, so the shared helper can build this area's adapter
// without knowing its class. `client` is a reference to the resource's own pointer, which is how
// the result reaches the resource.
void configure(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
               std::shared_ptr<const clientAPI>& client) {
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace db
