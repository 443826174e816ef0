/*
 * Builds the two lists of constructors that make up the provider: one for resource types, one for
 * data sources. Both functions work alone: they take no input, share no state and fill a fresh
 * vector from a literal list on each call, so they can be called in either order and a caller may
 * change its copy without touching a later one. The entries are the factory functions themselves,
 * named but not called, so building a list constructs no resource or data source. Entries carry no
 * type name here; their position ties them to the name arrays in the header. The include order has
 * no bearing on that position.
 */
#include "internal/provider/registry.h"

#include "codegen/generated/data_source_availability_zones_datasource.h"
#include "codegen/generated/data_source_certificate_datasource.h"
#include "codegen/generated/data_source_certificates_datasource.h"
#include "codegen/generated/data_source_compute_image_datasource.h"
#include "codegen/generated/data_source_compute_images_datasource.h"
#include "codegen/generated/data_source_compute_instance_type_datasource.h"
#include "codegen/generated/data_source_compute_snapshot_datasource.h"
#include "codegen/generated/data_source_compute_volume_datasource.h"
#include "codegen/generated/data_source_db_engine_versions_datasource.h"
#include "codegen/generated/data_source_db_instance_classes_datasource.h"
#include "codegen/generated/data_source_iam_actions_datasource.h"
#include "codegen/generated/data_source_iam_role_datasource.h"
#include "codegen/generated/data_source_iam_user_datasource.h"
#include "codegen/generated/data_source_network_fip_pool_datasource.h"
#include "codegen/generated/data_source_network_floating_ip_datasource.h"
#include "codegen/generated/data_source_network_nat_gateway_datasource.h"
#include "codegen/generated/data_source_network_security_group_datasource.h"
#include "codegen/generated/data_source_network_subnet_datasource.h"
#include "codegen/generated/data_source_network_vpc_datasource.h"
#include "codegen/generated/data_source_organization_datasource.h"
#include "codegen/generated/data_source_project_datasource.h"
#include "codegen/generated/data_source_project_quotas_datasource.h"
#include "codegen/generated/data_source_regions_datasource.h"
#include "codegen/generated/data_source_storage_class_datasource.h"
#include "codegen/generated/resource_acm_dns_credential_resource.h"
#include "codegen/generated/resource_acm_domain_resource.h"
#include "codegen/generated/resource_acm_settings_resource.h"
#include "codegen/generated/resource_certificate_resource.h"
#include "codegen/generated/resource_admin_meta_fip_pool_resource.h"
#include "codegen/generated/resource_lb_target_resource.h"
#include "codegen/generated/resource_lb_listener_resource.h"
#include "codegen/generated/resource_iam_policy_attachment_resource.h"
#include "codegen/generated/resource_iam_resource_policy_resource.h"
#include "codegen/generated/resource_iam_group_role_binding_resource.h"
#include "codegen/generated/resource_iam_custom_policy_resource.h"
#include "codegen/generated/resource_iam_custom_role_resource.h"
#include "codegen/generated/resource_iam_group_membership_resource.h"
#include "codegen/generated/resource_role_binding_resource.h"
#include "codegen/generated/resource_alarm_resource.h"
#include "codegen/generated/resource_asg_attachment_resource.h"
#include "codegen/generated/resource_asg_auto_scaling_group_resource.h"
#include "codegen/generated/resource_asg_launch_template_resource.h"
#include "codegen/generated/resource_asg_launch_template_version_resource.h"
#include "codegen/generated/resource_asg_lifecycle_hook_resource.h"
#include "codegen/generated/resource_asg_scaling_policy_resource.h"
#include "codegen/generated/resource_backup_plan_resource.h"
#include "codegen/generated/resource_backup_vault_resource.h"
#include "codegen/generated/resource_client_vpn_authorization_rule_resource.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "codegen/generated/resource_client_vpn_route_resource.h"
#include "codegen/generated/resource_client_vpn_target_network_resource.h"
#include "codegen/generated/resource_compute_image_build_resource.h"
#include "codegen/generated/resource_compute_image_resource.h"
#include "codegen/generated/resource_compute_image_share_resource.h"
#include "codegen/generated/resource_compute_image_from_snapshot_resource.h"
#include "codegen/generated/resource_compute_image_recipe_resource.h"
#include "codegen/generated/resource_compute_snapshot_resource.h"
#include "codegen/generated/resource_compute_volume_attachment_resource.h"
#include "codegen/generated/resource_dashboard_resource.h"
#include "codegen/generated/resource_db_blue_green_deployment_resource.h"
#include "codegen/generated/resource_db_instance_resource.h"
#include "codegen/generated/resource_db_parameter_group_resource.h"
#include "codegen/generated/resource_db_snapshot_resource.h"
#include "codegen/generated/resource_db_subnet_group_resource.h"
#include "codegen/generated/resource_dns_health_check_resource.h"
#include "codegen/generated/resource_dns_latency_target_resource.h"
#include "codegen/generated/resource_dns_record_set_resource.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint_resource.h"
#include "codegen/generated/resource_dns_resolver_rule_resource.h"
#include "codegen/generated/resource_dns_zone_resource.h"
#include "codegen/generated/resource_floating_ip_resource.h"
#include "codegen/generated/resource_flow_log_resource.h"
#include "codegen/generated/resource_front_door_aliases_resource.h"
#include "codegen/generated/resource_iam_group_resource.h"
#include "codegen/generated/resource_iam_instance_profile_resource.h"
#include "codegen/generated/resource_iam_oidc_provider_resource.h"
#include "codegen/generated/resource_iam_service_account_key_resource.h"
#include "codegen/generated/resource_iam_service_account_resource.h"
#include "codegen/generated/resource_iam_user_password_resource.h"
#include "codegen/generated/resource_user_resource.h"
#include "codegen/generated/resource_instance_resource.h"
#include "codegen/generated/resource_instance_type_resource.h"
#include "codegen/generated/resource_key_pair_resource.h"
#include "codegen/generated/resource_load_balancer_resource.h"
#include "codegen/generated/resource_log_group_resource.h"
#include "codegen/generated/resource_nat_gateway_resource.h"
#include "codegen/generated/resource_network_dhcp_option_set_resource.h"
#include "codegen/generated/resource_network_dhcp_options_association_resource.h"
#include "codegen/generated/resource_notification_channel_resource.h"
#include "codegen/generated/resource_network_interface_resource.h"
#include "codegen/generated/resource_network_route_table_association_resource.h"
#include "codegen/generated/resource_network_route_table_resource.h"
#include "codegen/generated/resource_network_route_table_routes_resource.h"
#include "codegen/generated/resource_network_security_group_rules_resource.h"
#include "codegen/generated/resource_network_vpc_cidr_block_association_resource.h"
#include "codegen/generated/resource_network_vpc_peering_connection_resource.h"
#include "codegen/generated/resource_organization_quota_default_resource.h"
#include "codegen/generated/resource_organization_quota_resource.h"
#include "codegen/generated/resource_organization_resource.h"
#include "codegen/generated/resource_project_resource.h"
#include "codegen/generated/resource_quota_allocation_resource.h"
#include "codegen/generated/resource_quota_default_resource.h"
#include "codegen/generated/resource_quota_enforcement_resource.h"
#include "codegen/generated/resource_quota_override_resource.h"
#include "codegen/generated/resource_s3_access_key_resource.h"
#include "codegen/generated/resource_s3_bucket_resource.h"
#include "codegen/generated/resource_secrets_rotation_schedule_resource.h"
#include "codegen/generated/resource_secrets_secret_resource.h"
#include "codegen/generated/resource_secrets_secret_version_resource.h"
#include "codegen/generated/resource_security_group_resource.h"
#include "codegen/generated/resource_service_enablement_resource.h"
#include "codegen/generated/resource_ssh_ca_resource.h"
#include "codegen/generated/resource_storage_class_resource.h"
#include "codegen/generated/resource_storage_pool_resource.h"
#include "codegen/generated/resource_subnet_resource.h"
#include "codegen/generated/resource_target_group_resource.h"
#include "codegen/generated/resource_volume_resource.h"
#include "codegen/generated/resource_vpc_resource.h"

namespace provider {

// Each area's constructors go in at the place of their type names in
// kResourceTypeNames / kDataSourceTypeNames; registry_test.cpp holds the
// lists to that order.

std::vector<tf::resource::Constructor> ResourceConstructors() {
  // Position is the only link between an entry and its name. With all 94 names covered, the entry
  // at index i belongs to kResourceTypeNames[i]: resource_iam_user_password is fifth, so index 4,
  // which holds velmora_iam_user_password. Every entry converts to the same element type, so the
  // compiler accepts two swapped lines, a repeated line or a dropped one, and the vector simply
  // comes out in another order or length. Dropping the entry at index 4 would move every later one
  // down by one, putting resource_iam_oidc_provider against the password name. Adding a type in
  // the middle therefore means inserting at the same place in both lists and raising the array's
  // size of 94.
  return {
      resource_organization::NewResource,
      resource_project::NewResource,
      resource_user::NewResource,
      resource_role_binding::NewResource,
      resource_iam_user_password::NewResource,
      resource_iam_oidc_provider::NewResource,
      resource_iam_service_account::NewResource,
      resource_iam_service_account_key::NewResource,
      resource_iam_instance_profile::NewResource,
      resource_iam_group::NewResource,
      resource_iam_group_membership::NewResource,
      resource_iam_group_role_binding::NewResource,
      resource_iam_custom_policy::NewResource,
      resource_iam_custom_role::NewResource,
      resource_iam_policy_attachment::NewResource,
      resource_iam_resource_policy::NewResource,
      resource_storage_class::NewResource,
      resource_storage_pool::NewResource,
      resource_volume::NewResource,
      resource_s3_bucket::NewResource,
      resource_s3_access_key::NewResource,
      resource_certificate::NewResource,
      resource_acm_dns_credential::NewResource,
      resource_acm_domain::NewResource,
      resource_front_door_aliases::NewResource,
      resource_acm_settings::NewResource,
      resource_secrets_secret::NewResource,
      resource_secrets_secret_version::NewResource,
      resource_secrets_rotation_schedule::NewResource,
      resource_asg_launch_template::NewResource,
      resource_asg_launch_template_version::NewResource,
      resource_asg_auto_scaling_group::NewResource,
      resource_asg_scaling_policy::NewResource,
      resource_asg_lifecycle_hook::NewResource,
      resource_asg_attachment::NewResource,
      resource_db_subnet_group::NewResource,
      resource_db_parameter_group::NewResource,
      resource_db_instance::NewResource,
      resource_db_snapshot::NewResource,
      resource_db_blue_green_deployment::NewResource,
      resource_compute_snapshot::NewResource,
      resource_compute_volume_attachment::NewResource,
      resource_compute_image_from_snapshot::NewResource,
      resource_compute_image::NewResource,
      resource_compute_image_share::NewResource,
      resource_compute_image_recipe::NewResource,
      resource_compute_image_build::NewResource,
      resource_vpc::NewResource,
      resource_subnet::NewResource,
      resource_security_group::NewResource,
      resource_network_security_group_rules::NewResource,
      resource_network_interface::NewResource,
      resource_floating_ip::NewResource,
      resource_admin_meta_fip_pool::NewResource,
      resource_nat_gateway::NewResource,
      resource_network_route_table::NewResource,
      resource_network_route_table_routes::NewResource,
      resource_network_route_table_association::NewResource,
      resource_network_vpc_peering_connection::NewResource,
      resource_network_vpc_cidr_block_association::NewResource,
      resource_network_dhcp_option_set::NewResource,
      resource_network_dhcp_options_association::NewResource,
      resource_dns_resolver_inbound_endpoint::NewResource,
      resource_dns_resolver_rule::NewResource,
      resource_flow_log::NewResource,
      resource_client_vpn_endpoint::NewResource,
      resource_client_vpn_authorization_rule::NewResource,
      resource_client_vpn_route::NewResource,
      resource_client_vpn_target_network::NewResource,
      resource_dns_zone::NewResource,
      resource_dns_record_set::NewResource,
      resource_dns_health_check::NewResource,
      resource_dns_latency_target::NewResource,
      resource_load_balancer::NewResource,
      resource_target_group::NewResource,
      resource_lb_listener::NewResource,
      resource_lb_target::NewResource,
      resource_instance_type::NewResource,
      resource_key_pair::NewResource,
      resource_instance::NewResource,
      resource_ssh_ca::NewResource,
      resource_backup_vault::NewResource,
      resource_backup_plan::NewResource,
      resource_quota_override::NewResource,
      resource_quota_default::NewResource,
      resource_quota_enforcement::NewResource,
      resource_organization_quota::NewResource,
      resource_organization_quota_default::NewResource,
      resource_quota_allocation::NewResource,
      resource_service_enablement::NewResource,
      resource_log_group::NewResource,
      resource_alarm::NewResource,
      resource_dashboard::NewResource,
      resource_notification_channel::NewResource,
  };
}

// Works as ResourceConstructors does, but with its own element type and its own numbering, so an
// index from one list means nothing in the other. The project type shows this: it sits at index 1
// among the resources and at index 6 here. The two lists can also hold different names for related
// things, as with velmora_volume among the resources and velmora_compute_volume here, so a name
// should be looked up in kDataSourceTypeNames and not derived from the resource list. Adding or
// moving a resource needs no change in this function.
std::vector<tf::datasource::Constructor> DataSourceConstructors() {
  // The 24 entries line up one to one with kDataSourceTypeNames, from data_source_regions at index
  // 0 to data_source_iam_actions at index 23. Entries for one area need not stand together:
  // data_source_iam_user and data_source_iam_role are at 15 and 16, while data_source_iam_actions
  // comes last, after the network group. Grouping or sorting these lines would break the match
  // with the names. The array's size is written out too: a name added without raising 24 fails to
  // compile, whereas raising it without adding a name leaves an empty string_view at the end, with
  // no constructor to match it.
  return {
      data_source_regions::NewDataSource,
      data_source_availability_zones::NewDataSource,
      data_source_db_engine_versions::NewDataSource,
      data_source_db_instance_classes::NewDataSource,
      data_source_organization::NewDataSource,
      data_source_project_quotas::NewDataSource,
      data_source_project::NewDataSource,
      data_source_storage_class::NewDataSource,
      data_source_certificate::NewDataSource,
      data_source_certificates::NewDataSource,
      data_source_compute_instance_type::NewDataSource,
      data_source_compute_volume::NewDataSource,
      data_source_compute_snapshot::NewDataSource,
      data_source_compute_image::NewDataSource,
      data_source_compute_images::NewDataSource,
      data_source_iam_user::NewDataSource,
      data_source_iam_role::NewDataSource,
      data_source_network_vpc::NewDataSource,
      data_source_network_subnet::NewDataSource,
      data_source_network_security_group::NewDataSource,
      data_source_network_floating_ip::NewDataSource,
      data_source_network_nat_gateway::NewDataSource,
      data_source_network_fip_pool::NewDataSource,
      data_source_iam_actions::NewDataSource,
  };
}

}  // namespace provider
