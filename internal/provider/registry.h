// The provider's two registries: the constructors of every resource type
// and data source, always in the same fixed order. The order is part of the
// provider's contract (documentation and schema listings follow it), so it is
// written down once here as the list of type names, and the registries are
// checked against it. A resource area adds its constructors to Resources() or
// DataSources() in registry.cpp at the place its type names hold here.
#ifndef VELMORA_INTERNAL_PROVIDER_REGISTRY_H_
#define VELMORA_INTERNAL_PROVIDER_REGISTRY_H_

#include <array>
#include <string_view>
#include <vector>

#include "framework/datasource/datasource.h"
#include "framework/resource/resource.h"

namespace provider {

// The type names of the resources, in registry order.
inline constexpr std::array<std::string_view, 94> kResourceTypeNames = {
    "velmora_organization", "velmora_project", "velmora_user", "velmora_role_binding",
    "velmora_iam_user_password", "velmora_iam_oidc_provider", "velmora_iam_service_account",
    "velmora_iam_service_account_key", "velmora_iam_instance_profile", "velmora_iam_group",
    "velmora_iam_group_membership", "velmora_iam_group_role_binding", "velmora_iam_custom_policy",
    "velmora_iam_custom_role", "velmora_iam_policy_attachment", "velmora_iam_resource_policy",
    "velmora_storage_class", "velmora_storage_pool", "velmora_volume", "velmora_s3_bucket",
    "velmora_s3_access_key", "velmora_certificate", "velmora_acm_dns_credential",
    "velmora_acm_domain", "velmora_front_door_aliases", "velmora_acm_settings",
    "velmora_secrets_secret", "velmora_secrets_secret_version",
    "velmora_secrets_rotation_schedule", "velmora_asg_launch_template",
    "velmora_asg_launch_template_version", "velmora_asg_auto_scaling_group",
    "velmora_asg_scaling_policy", "velmora_asg_lifecycle_hook", "velmora_asg_attachment",
    "velmora_db_subnet_group", "velmora_db_parameter_group", "velmora_db_instance",
    "velmora_db_snapshot", "velmora_db_blue_green_deployment", "velmora_compute_snapshot",
    "velmora_compute_volume_attachment", "velmora_compute_image_from_snapshot",
    "velmora_compute_image", "velmora_compute_image_share", "velmora_compute_image_recipe",
    "velmora_compute_image_build", "velmora_vpc", "velmora_subnet", "velmora_security_group",
    "velmora_network_security_group_rules", "velmora_network_interface", "velmora_floating_ip",
    "velmora_admin_meta_fip_pool", "velmora_nat_gateway", "velmora_network_route_table",
    "velmora_network_route_table_routes", "velmora_network_route_table_association",
    "velmora_network_vpc_peering_connection", "velmora_network_vpc_cidr_block_association",
    "velmora_network_dhcp_option_set", "velmora_network_dhcp_options_association",
    "velmora_dns_resolver_inbound_endpoint", "velmora_dns_resolver_rule", "velmora_flow_log",
    "velmora_client_vpn_endpoint", "velmora_client_vpn_authorization_rule",
    "velmora_client_vpn_route", "velmora_client_vpn_target_network", "velmora_dns_zone",
    "velmora_dns_record_set", "velmora_dns_health_check", "velmora_dns_latency_target",
    "velmora_load_balancer", "velmora_target_group", "velmora_lb_listener", "velmora_lb_target",
    "velmora_instance_type", "velmora_key_pair", "velmora_instance", "velmora_ssh_ca",
    "velmora_backup_vault", "velmora_backup_plan", "velmora_quota_override",
    "velmora_quota_default", "velmora_quota_enforcement", "velmora_organization_quota",
    "velmora_organization_quota_default", "velmora_quota_allocation", "velmora_service_enablement",
    "velmora_log_group", "velmora_alarm", "velmora_dashboard", "velmora_notification_channel",
};

// The type names of the data sources, in registry order. Resource and data
// source names are separate: velmora_project is both.
inline constexpr std::array<std::string_view, 24> kDataSourceTypeNames = {
    "velmora_regions", "velmora_availability_zones", "velmora_db_engine_versions",
    "velmora_db_instance_classes", "velmora_organization", "velmora_project_quotas",
    "velmora_project", "velmora_storage_class", "velmora_certificate", "velmora_certificates",
    "velmora_compute_instance_type", "velmora_compute_volume", "velmora_compute_snapshot",
    "velmora_compute_image", "velmora_compute_images", "velmora_iam_user", "velmora_iam_role",
    "velmora_network_vpc", "velmora_network_subnet", "velmora_network_security_group",
    "velmora_network_floating_ip", "velmora_network_nat_gateway", "velmora_network_fip_pool",
    "velmora_iam_actions",
};

// A new list of the constructors built so far, in the order of
// kResourceTypeNames (a subsequence of it until every area is in).
std::vector<tf::resource::Constructor> ResourceConstructors();
// The same for data sources and kDataSourceTypeNames.
std::vector<tf::datasource::Constructor> DataSourceConstructors();

}  // namespace provider

#endif  // VELMORA_INTERNAL_PROVIDER_REGISTRY_H_
