#include "internal/provider/registry.h"

#include "codegen/generated/data_source_availability_zones_datasource.h"
#include "codegen/generated/data_source_compute_instance_type_datasource.h"
#include "codegen/generated/data_source_compute_snapshot_datasource.h"
#include "codegen/generated/data_source_compute_volume_datasource.h"
#include "codegen/generated/data_source_iam_role_datasource.h"
#include "codegen/generated/data_source_iam_user_datasource.h"
#include "codegen/generated/data_source_network_floating_ip_datasource.h"
#include "codegen/generated/data_source_network_nat_gateway_datasource.h"
#include "codegen/generated/data_source_network_security_group_datasource.h"
#include "codegen/generated/data_source_network_subnet_datasource.h"
#include "codegen/generated/data_source_network_vpc_datasource.h"
#include "codegen/generated/data_source_organization_datasource.h"
#include "codegen/generated/data_source_project_datasource.h"
#include "codegen/generated/data_source_regions_datasource.h"
#include "codegen/generated/data_source_storage_class_datasource.h"
#include "codegen/generated/resource_backup_plan_resource.h"
#include "codegen/generated/resource_backup_vault_resource.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "codegen/generated/resource_floating_ip_resource.h"
#include "codegen/generated/resource_flow_log_resource.h"
#include "codegen/generated/resource_iam_group_resource.h"
#include "codegen/generated/resource_network_route_table_resource.h"
#include "codegen/generated/resource_secrets_secret_resource.h"
#include "codegen/generated/resource_security_group_resource.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "internal/datasources/acm/acm.h"
#include "internal/datasources/compute/compute.h"
#include "internal/datasources/db/db.h"
#include "internal/datasources/iam/iam.h"
#include "internal/datasources/network/network.h"
#include "internal/datasources/platform/platform.h"
#include "internal/resources/acm/acm.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/compute/compute.h"
#include "internal/resources/db/db.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/iam/iam.h"
#include "internal/resources/images/images.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/network/network.h"
#include "internal/resources/objectstorage/objectstorage.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/platform/platform.h"
#include "internal/resources/secrets/secrets.h"
#include "internal/resources/storage/storage.h"

namespace provider {

// Each area's constructors go in at the place of their type names in
// kResourceTypeNames / kDataSourceTypeNames; registry_test.cpp holds the
// lists to that order.

std::vector<tf::resource::Constructor> ResourceConstructors() {
  return {
      platform::NewOrganizationResource,
      platform::NewProjectResource,
      iam::NewUserResource,
      iam::NewRoleBindingResource,
      iam::NewUserPasswordResource,
      iam::NewOIDCProviderResource,
      iam::NewServiceAccountResource,
      iam::NewServiceAccountKeyResource,
      iam::NewInstanceProfileResource,
      resource_iam_group::NewResource,
      iam::NewGroupMembershipResource,
      iam::NewGroupRoleBindingResource,
      iam::NewCustomPolicyResource,
      iam::NewCustomRoleResource,
      iam::NewPolicyAttachmentResource,
      iam::NewResourcePolicyResource,
      storage::NewStorageClassResource,
      storage::NewStoragePoolResource,
      storage::NewVolumeResource,
      objectstorage::NewS3BucketResource,
      objectstorage::NewS3AccessKeyResource,
      acm::NewCertificateResource,
      acm::NewDNSCredentialResource,
      acm::NewDomainResource,
      acm::NewFrontDoorAliasesResource,
      acm::NewACMSettingsResource,
      resource_secrets_secret::NewResource,
      secrets::NewSecretVersionResource,
      secrets::NewRotationScheduleResource,
      asg::NewLaunchTemplateResource,
      asg::NewLaunchTemplateVersionResource,
      asg::NewGroupResource,
      asg::NewScalingPolicyResource,
      asg::NewLifecycleHookResource,
      asg::NewAttachmentResource,
      db::NewSubnetGroupResource,
      db::NewParameterGroupResource,
      db::NewInstanceResource,
      db::NewSnapshotResource,
      db::NewBlueGreenResource,
      storage::NewSnapshotResource,
      storage::NewVolumeAttachmentResource,
      storage::NewImageFromSnapshotResource,
      images::NewImageResource,
      images::NewImageShareResource,
      images::NewImageRecipeResource,
      images::NewImageBuildResource,
      resource_vpc::NewResource,
      network::NewSubnetResource,
      resource_security_group::NewResource,
      network::NewSecurityGroupRulesResource,
      network::NewNetworkInterfaceResource,
      resource_floating_ip::NewResource,
      network::NewMetaFipPoolResource,
      network::NewNATGatewayResource,
      resource_network_route_table::NewResource,
      network::NewRouteTableRoutesResource,
      network::NewRouteTableAssociationResource,
      network::NewVpcPeeringConnectionResource,
      network::NewVpcCidrBlockAssociationResource,
      network::NewDhcpOptionSetResource,
      network::NewDhcpOptionsAssociationResource,
      network::NewResolverInboundEndpointResource,
      dns::NewDNSResolverRuleResource,
      resource_flow_log::NewResource,
      resource_client_vpn_endpoint::NewResource,
      network::NewClientVpnAuthorizationRuleResource,
      network::NewClientVpnRouteResource,
      network::NewClientVpnTargetNetworkResource,
      dns::NewDNSZoneResource,
      dns::NewDNSRecordSetResource,
      dns::NewDNSHealthCheckResource,
      dns::NewDNSLatencyTargetResource,
      lb::NewLoadBalancerResource,
      lb::NewTargetGroupResource,
      lb::NewListenerResource,
      lb::NewTargetResource,
      compute::NewInstanceTypeResource,
      compute::NewKeyPairResource,
      compute::NewInstanceResource,
      compute::NewSSHCAResource,
      resource_backup_vault::NewResource,
      resource_backup_plan::NewResource,
      platform::NewQuotaOverrideResource,
      platform::NewQuotaDefaultResource,
      platform::NewQuotaEnforcementResource,
      platform::NewOrganizationQuotaResource,
      platform::NewOrganizationQuotaDefaultResource,
      platform::NewQuotaAllocationResource,
      platform::NewServiceEnablementResource,
      observability::NewLogGroupResource,
      observability::NewAlarmResource,
      observability::NewDashboardResource,
      observability::NewNotificationChannelResource,
  };
}

std::vector<tf::datasource::Constructor> DataSourceConstructors() {
  return {
      data_source_regions::NewDataSource,
      data_source_availability_zones::NewDataSource,
      db::NewEngineVersionsDataSource,
      db::NewInstanceClassesDataSource,
      data_source_organization::NewDataSource,
      platform::NewProjectQuotasDataSource,
      data_source_project::NewDataSource,
      data_source_storage_class::NewDataSource,
      acm::NewCertificateDataSource,
      acm::NewCertificatesDataSource,
      data_source_compute_instance_type::NewDataSource,
      data_source_compute_volume::NewDataSource,
      data_source_compute_snapshot::NewDataSource,
      compute::NewImageDataSource,
      compute::NewImagesDataSource,
      data_source_iam_user::NewDataSource,
      data_source_iam_role::NewDataSource,
      data_source_network_vpc::NewDataSource,
      data_source_network_subnet::NewDataSource,
      data_source_network_security_group::NewDataSource,
      data_source_network_floating_ip::NewDataSource,
      data_source_network_nat_gateway::NewDataSource,
      network::NewFipPoolDataSource,
      iam::NewActionsDataSource,
  };
}

}  // namespace provider
