// The database resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every database resource holds a
// clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/database.gen.h, which defines their
// records. The adapter over the generated ClientWithResponses is the one
// unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_DB_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace db {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Instances.
  virtual base::Result<gen::CreateDBInstanceResponse> CreateDBInstanceWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::DBInstanceCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetDBInstanceResponse> GetDBInstanceWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ModifyDBInstanceResponse> ModifyDBInstanceWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, const gen::DBInstanceUpdateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteDBInstanceResponse> DeleteDBInstanceWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, const gen::DeleteDBInstanceParams* params,
      const Editors& editors = {}) const = 0;

  // Snapshots.
  virtual base::Result<gen::CreateDBSnapshotResponse> CreateDBSnapshotWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::DBSnapshotCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DescribeDBSnapshotResponse> DescribeDBSnapshotWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteDBSnapshotResponse> DeleteDBSnapshotWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id,
      const Editors& editors = {}) const = 0;

  // Blue/green deployments.
  virtual base::Result<gen::CreateBlueGreenDeploymentResponse> CreateBlueGreenDeploymentWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, const gen::DBBlueGreenDeploymentCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetBlueGreenDeploymentResponse> GetBlueGreenDeploymentWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, std::string_view blue_green_deployment_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::SwitchoverBlueGreenDeploymentResponse> SwitchoverBlueGreenDeploymentWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, std::string_view blue_green_deployment_id, const gen::DBBlueGreenSwitchoverRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteBlueGreenDeploymentResponse> DeleteBlueGreenDeploymentWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view db_instance_id, std::string_view blue_green_deployment_id,
      const Editors& editors = {}) const = 0;

  // Subnet groups.
  virtual base::Result<gen::CreateDBSubnetGroupResponse> CreateDBSubnetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::DBSubnetGroupCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetDBSubnetGroupResponse> GetDBSubnetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view subnet_group_name,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateDBSubnetGroupResponse> UpdateDBSubnetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view subnet_group_name, const gen::DBSubnetGroupUpdateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteDBSubnetGroupResponse> DeleteDBSubnetGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view subnet_group_name,
      const Editors& editors = {}) const = 0;

  // Parameter groups and their parameters.
  virtual base::Result<gen::CreateDBParameterGroupResponse> CreateDBParameterGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::DBParameterGroupCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetDBParameterGroupResponse> GetDBParameterGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateDBParameterGroupResponse> UpdateDBParameterGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name, const gen::DBParameterGroupUpdateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteDBParameterGroupResponse> DeleteDBParameterGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListDBParametersResponse> ListDBParametersWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ModifyDBParametersResponse> ModifyDBParametersWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view parameter_group_name, const gen::DBParametersUpdateRequest& body,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every database resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void configure(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
               std::shared_ptr<const clientAPI>& client);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_CLIENT_API_H_
