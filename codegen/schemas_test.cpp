// The generated schemas as the framework checks them, and the model field
// tables against them. How the models go through their schemas is in
// models_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "base/context.h"
#include "codegen/generated/data_source_availability_zones.h"
#include "codegen/generated/data_source_certificate.h"
#include "codegen/generated/data_source_certificates.h"
#include "codegen/generated/data_source_compute_instance_type.h"
#include "codegen/generated/data_source_compute_snapshot.h"
#include "codegen/generated/data_source_compute_volume.h"
#include "codegen/generated/data_source_iam_actions.h"
#include "codegen/generated/data_source_iam_role.h"
#include "codegen/generated/data_source_iam_user.h"
#include "codegen/generated/data_source_network_fip_pool.h"
#include "codegen/generated/data_source_network_floating_ip.h"
#include "codegen/generated/data_source_network_nat_gateway.h"
#include "codegen/generated/data_source_network_security_group.h"
#include "codegen/generated/data_source_network_subnet.h"
#include "codegen/generated/data_source_network_vpc.h"
#include "codegen/generated/data_source_organization.h"
#include "codegen/generated/data_source_project.h"
#include "codegen/generated/data_source_regions.h"
#include "codegen/generated/data_source_storage_class.h"
#include "codegen/generated/resource_client_vpn_authorization_rule.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_route.h"
#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "codegen/generated/resource_asg_launch_template.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
#include "codegen/generated/resource_asg_lifecycle_hook.h"
#include "codegen/generated/resource_asg_scaling_policy.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint.h"
#include "codegen/generated/resource_floating_ip.h"
#include "codegen/generated/resource_iam_custom_policy.h"
#include "codegen/generated/resource_iam_custom_role.h"
#include "codegen/generated/resource_iam_resource_policy.h"
#include "codegen/generated/resource_instance.h"
#include "codegen/generated/resource_instance_type.h"
#include "codegen/generated/resource_key_pair.h"
#include "codegen/generated/resource_load_balancer.h"
#include "codegen/generated/resource_nat_gateway.h"
#include "codegen/generated/resource_network_dhcp_options_association.h"
#include "codegen/generated/resource_network_interface.h"
#include "codegen/generated/resource_network_route_table_association.h"
#include "codegen/generated/resource_network_vpc_cidr_block_association.h"
#include "codegen/generated/resource_organization_quota.h"
#include "codegen/generated/resource_organization_quota_default.h"
#include "codegen/generated/resource_quota_allocation.h"
#include "codegen/generated/resource_s3_bucket.h"
#include "codegen/generated/resource_sample.h"
#include "codegen/generated/resource_secrets_rotation_schedule.h"
#include "codegen/generated/resource_secrets_secret.h"
#include "codegen/generated/resource_secrets_secret_version.h"
#include "codegen/generated/resource_security_group.h"
#include "codegen/generated/resource_subnet.h"
#include "codegen/generated/resource_target_group.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_ssh_ca.h"
#include "framework/defaults/static.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/same_members.h"

namespace {

using tf::schema::Schema;

// Collects the names in model M's field table into a set, so that comparing them with a schema's
// attribute names does not depend on the order in which either side lists them. A name listed
// twice would merge into one here, and the comparison would not show it.
template <typename M>
std::set<std::string> FieldNames() {
  std::set<std::string> names;
  // Each name is copied into a std::string of its own, which gives the set the same element type
  // as AttributeNames returns and lets the two be compared with a plain ==.
  for (auto n : tf::types::internal::FieldNames<M>()) names.emplace(n);
  return names;
}

// Takes the top-level names only. Attributes nested in another one, such as those under the
// instance's metadata_options, are not collected, so the comparison with a model stops at the
// first level. Their pair types are looked at by NestedAttributesCarryTheirPairTypes for a few
// chosen attributes.
std::set<std::string> AttributeNames(const Schema& s) {
  std::set<std::string> names;
  for (const auto& [name, a] : s.attributes) names.insert(name);
  return names;
}

// One row of the tables below: a schema function together with what its result must look like.
// Rows are filled by position, so a new member has to go at the end with a default value, as
// own_markdown does, or the existing rows stop meaning what they say.
struct Module {
  // Used only as a label in failure messages, where it tells the rows apart, since the checks run
  // in a loop and share their source lines.
  const char* name;
  // Held as a function and not as a finished schema, so a row builds nothing until the test loop
  // calls it with the loop's context.
  std::function<Schema(const base::Context&)> schema;
  // Filled through FieldNames while the table is built, so it follows the model's field table
  // without any edit here.
  std::set<std::string> model_fields;
  // The number of top-level attributes, written by hand on purpose: names are compared between
  // schema and model, so an attribute lost from both at once would still match. Only this number
  // would then disagree, for example 45 found where the instance row says 46. Adding or removing
  // an attribute therefore means changing the number in its row too.
  size_t attributes;
  // The attributes whose description gives a markdown text of its own.
  std::set<std::string> own_markdown = {};
};

// The module's schema, checked: valid, version 0 without a description of
// its own, its attributes those of the model.
Schema ExpectValidMatchingItsModel(const Module& m, const base::Context& ctx) {
  // The schema is built once and returned at the end, so the callers go on to check the same
  // object that was validated here.
  Schema s = m.schema(ctx);
  auto valid = s.Validate();
  // gtest evaluates the streamed message only when the expectation fails, so error() is read only
  // when there is an error to read. Calling it ahead of the check would break that.
  EXPECT_TRUE(valid.has_value()) << m.name << ": " << valid.error().Text();
  // The checks here are EXPECT and not ASSERT: an ASSERT returns without a value, which a function
  // returning a Schema cannot do. As a result one run reports every mismatch of a module, and the
  // schema comes back to the caller even after a failure.
  EXPECT_EQ(s.attributes.size(), m.attributes) << m.name;
  EXPECT_EQ(s.version, 0) << m.name;
  // The type's own description is the description file's, when it gives one;
  // a plain one always has its markdown form.
  EXPECT_TRUE(s.description.empty() || !s.markdown_description.empty()) << m.name;
  // Equality of the sets works both ways: an attribute without a model field fails, and so does a
  // field without an attribute. It compares names alone, so a field whose type differs from its
  // attribute's is not noticed at this point.
  EXPECT_EQ(AttributeNames(s), m.model_fields) << m.name;
  return s;
}

// Runs each resource row through ExpectValidMatchingItsModel, then compares the plain and markdown
// descriptions attribute by attribute. A failure in one row does not stop the rows after it.
TEST(GeneratedSchemas, ValidateAndMatchTheirModels) {
  // A new resource needs a row here to be covered, as nothing collects the schema functions by
  // itself. The last member may be left out, which claims that no attribute of that resource has a
  // markdown text differing from its plain one.
  const Module modules[] = {
      {"instance", resource_instance::InstanceResourceSchema, FieldNames<resource_instance::InstanceModel>(), 46},
      {"instance_type", resource_instance_type::InstanceTypeResourceSchema,
       FieldNames<resource_instance_type::InstanceTypeModel>(), 14},
      {"key_pair", resource_key_pair::KeyPairResourceSchema, FieldNames<resource_key_pair::KeyPairModel>(), 8},
      {"ssh_ca", resource_ssh_ca::SshCaResourceSchema, FieldNames<resource_ssh_ca::SshCaModel>(), 11},
      {"sample", resource_sample::SampleResourceSchema, FieldNames<resource_sample::SampleModel>(), 8},
      {"floating_ip", resource_floating_ip::FloatingIpResourceSchema, FieldNames<resource_floating_ip::FloatingIpModel>(),
       5},
      {"nat_gateway", resource_nat_gateway::NatGatewayResourceSchema, FieldNames<resource_nat_gateway::NatGatewayModel>(),
       9},
      {"network_interface", resource_network_interface::NetworkInterfaceResourceSchema,
       FieldNames<resource_network_interface::NetworkInterfaceModel>(), 12},
      {"vpc", resource_vpc::VpcResourceSchema, FieldNames<resource_vpc::VpcModel>(), 16},
      {"subnet", resource_subnet::SubnetResourceSchema, FieldNames<resource_subnet::SubnetModel>(), 14},
      {"security_group", resource_security_group::SecurityGroupResourceSchema,
       FieldNames<resource_security_group::SecurityGroupModel>(), 9},
      {"load_balancer", resource_load_balancer::LoadBalancerResourceSchema,
       FieldNames<resource_load_balancer::LoadBalancerModel>(), 19},
      {"target_group", resource_target_group::TargetGroupResourceSchema,
       FieldNames<resource_target_group::TargetGroupModel>(), 14},
      {"client_vpn_endpoint", resource_client_vpn_endpoint::ClientVpnEndpointResourceSchema,
       FieldNames<resource_client_vpn_endpoint::ClientVpnEndpointModel>(), 8},
      {"client_vpn_authorization_rule", resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleResourceSchema,
       FieldNames<resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleModel>(), 9},
      {"client_vpn_route", resource_client_vpn_route::ClientVpnRouteResourceSchema,
       FieldNames<resource_client_vpn_route::ClientVpnRouteModel>(), 7},
      {"secrets_secret", resource_secrets_secret::SecretsSecretResourceSchema,
       FieldNames<resource_secrets_secret::SecretsSecretModel>(), 8},
      {"secrets_secret_version", resource_secrets_secret_version::SecretsSecretVersionResourceSchema,
       FieldNames<resource_secrets_secret_version::SecretsSecretVersionModel>(), 8},
      {"secrets_rotation_schedule", resource_secrets_rotation_schedule::SecretsRotationScheduleResourceSchema,
       FieldNames<resource_secrets_rotation_schedule::SecretsRotationScheduleModel>(), 8},
      {"s3_bucket", resource_s3_bucket::S3BucketResourceSchema, FieldNames<resource_s3_bucket::S3BucketModel>(), 10,
       {"force_destroy", "name", "project_id", "region", "tags"}},
      {"asg_auto_scaling_group", resource_asg_auto_scaling_group::AsgAutoScalingGroupResourceSchema,
       FieldNames<resource_asg_auto_scaling_group::AsgAutoScalingGroupModel>(), 25},
      {"asg_launch_template", resource_asg_launch_template::AsgLaunchTemplateResourceSchema,
       FieldNames<resource_asg_launch_template::AsgLaunchTemplateModel>(), 9},
      {"asg_launch_template_version", resource_asg_launch_template_version::AsgLaunchTemplateVersionResourceSchema,
       FieldNames<resource_asg_launch_template_version::AsgLaunchTemplateVersionModel>(), 20},
      {"asg_lifecycle_hook", resource_asg_lifecycle_hook::AsgLifecycleHookResourceSchema,
       FieldNames<resource_asg_lifecycle_hook::AsgLifecycleHookModel>(), 8, {"notification_metadata"}},
      {"asg_scaling_policy", resource_asg_scaling_policy::AsgScalingPolicyResourceSchema,
       FieldNames<resource_asg_scaling_policy::AsgScalingPolicyModel>(), 7, {"config"}},
      {"iam_custom_policy", resource_iam_custom_policy::IamCustomPolicyResourceSchema,
       FieldNames<resource_iam_custom_policy::IamCustomPolicyModel>(), 10, {"id"}},
      {"iam_custom_role", resource_iam_custom_role::IamCustomRoleResourceSchema,
       FieldNames<resource_iam_custom_role::IamCustomRoleModel>(), 9, {"id"}},
      {"iam_resource_policy", resource_iam_resource_policy::IamResourcePolicyResourceSchema,
       FieldNames<resource_iam_resource_policy::IamResourcePolicyModel>(), 9, {"id"}},
      {"network_route_table_association",
       resource_network_route_table_association::NetworkRouteTableAssociationResourceSchema,
       FieldNames<resource_network_route_table_association::NetworkRouteTableAssociationModel>(), 4},
      {"network_vpc_cidr_block_association",
       resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationResourceSchema,
       FieldNames<resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationModel>(), 4},
      {"network_dhcp_options_association",
       resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationResourceSchema,
       FieldNames<resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationModel>(), 4},
      {"dns_resolver_inbound_endpoint",
       resource_dns_resolver_inbound_endpoint::DnsResolverInboundEndpointResourceSchema,
       FieldNames<resource_dns_resolver_inbound_endpoint::DnsResolverInboundEndpointModel>(), 9,
       {"address", "allowed_cidrs", "floating_ip_id", "id", "nic_ids", "security_group_ids", "subnet_ids", "vpc_id"}},
      // One model serves the three organization quota types.
      {"organization_quota", resource_organization_quota::OrganizationQuotaResourceSchema,
       FieldNames<resource_organization_quota::OrganizationQuotaModel>(), 5},
      {"organization_quota_default", resource_organization_quota_default::OrganizationQuotaDefaultResourceSchema,
       FieldNames<resource_organization_quota::OrganizationQuotaModel>(), 5},
      {"quota_allocation", resource_quota_allocation::QuotaAllocationResourceSchema,
       FieldNames<resource_organization_quota::OrganizationQuotaModel>(), 5},
  };
  base::Context ctx = base::Context::Background();
  for (const auto& m : modules) {
    Schema s = ExpectValidMatchingItsModel(m, ctx);
    for (const auto& [name, a] : s.attributes) {
      // Splits the attributes by the row's list. For s3_bucket, "tags" is listed and must have a
      // markdown text that differs from the plain one, while an attribute outside the list takes
      // the other branch and must have two equal texts.
      if (m.own_markdown.contains(name)) {
        // Needed beside the next check: an empty markdown text next to a filled plain one would
        // also count as different.
        EXPECT_FALSE(a.options.markdown_description.empty()) << m.name << "." << name;
        EXPECT_NE(a.options.description, a.options.markdown_description) << m.name << "." << name;
      } else {
        // Two empty texts pass as equal, so this does not demand a description. It does fail when
        // only one of the two is set, or when an attribute gains its own markdown without being
        // added to the row.
        EXPECT_EQ(a.options.description, a.options.markdown_description) << m.name << "." << name;
      }
    }
    // The loop above walks the schema's attributes, so a listed name that the schema lacks would
    // never come up there. This catches a name left behind after an attribute is renamed or
    // removed.
    for (const auto& name : m.own_markdown) EXPECT_TRUE(s.attributes.contains(name)) << m.name << "." << name;
  }
}

// The data sources' schemas: as the resources', but an attribute may have a
// markdown description alone, and no attribute plans anything.
TEST(GeneratedSchemas, DataSourcesValidateAndMatchTheirModels) {
  // No row gives an own_markdown list, because the test does not compare the two descriptions. The
  // number in each row is still the hand-written attribute count that the shared check uses.
  const Module modules[] = {
      {"availability_zones", data_source_availability_zones::AvailabilityZonesDataSourceSchema,
       FieldNames<data_source_availability_zones::AvailabilityZonesModel>(), 2},
      {"certificate", data_source_certificate::CertificateDataSourceSchema,
       FieldNames<data_source_certificate::CertificateModel>(), 17},
      {"certificates", data_source_certificates::CertificatesDataSourceSchema,
       FieldNames<data_source_certificates::CertificatesModel>(), 5},
      {"compute_instance_type", data_source_compute_instance_type::ComputeInstanceTypeDataSourceSchema,
       FieldNames<data_source_compute_instance_type::ComputeInstanceTypeModel>(), 17},
      {"compute_snapshot", data_source_compute_snapshot::ComputeSnapshotDataSourceSchema,
       FieldNames<data_source_compute_snapshot::ComputeSnapshotModel>(), 17},
      {"compute_volume", data_source_compute_volume::ComputeVolumeDataSourceSchema,
       FieldNames<data_source_compute_volume::ComputeVolumeModel>(), 21},
      {"iam_actions", data_source_iam_actions::IamActionsDataSourceSchema,
       FieldNames<data_source_iam_actions::IamActionsModel>(), 4},
      {"iam_role", data_source_iam_role::IamRoleDataSourceSchema, FieldNames<data_source_iam_role::IamRoleModel>(), 6},
      {"iam_user", data_source_iam_user::IamUserDataSourceSchema, FieldNames<data_source_iam_user::IamUserModel>(), 8},
      {"network_fip_pool", data_source_network_fip_pool::NetworkFipPoolDataSourceSchema,
       FieldNames<data_source_network_fip_pool::NetworkFipPoolModel>(), 7},
      {"network_floating_ip", data_source_network_floating_ip::NetworkFloatingIpDataSourceSchema,
       FieldNames<data_source_network_floating_ip::NetworkFloatingIpModel>(), 11},
      {"network_nat_gateway", data_source_network_nat_gateway::NetworkNatGatewayDataSourceSchema,
       FieldNames<data_source_network_nat_gateway::NetworkNatGatewayModel>(), 13},
      {"network_security_group", data_source_network_security_group::NetworkSecurityGroupDataSourceSchema,
       FieldNames<data_source_network_security_group::NetworkSecurityGroupModel>(), 12},
      {"network_subnet", data_source_network_subnet::NetworkSubnetDataSourceSchema,
       FieldNames<data_source_network_subnet::NetworkSubnetModel>(), 18},
      {"network_vpc", data_source_network_vpc::NetworkVpcDataSourceSchema,
       FieldNames<data_source_network_vpc::NetworkVpcModel>(), 16},
      {"organization", data_source_organization::OrganizationDataSourceSchema,
       FieldNames<data_source_organization::OrganizationModel>(), 10},
      {"project", data_source_project::ProjectDataSourceSchema, FieldNames<data_source_project::ProjectModel>(), 12},
      {"regions", data_source_regions::RegionsDataSourceSchema, FieldNames<data_source_regions::RegionsModel>(), 1},
      {"storage_class", data_source_storage_class::StorageClassDataSourceSchema,
       FieldNames<data_source_storage_class::StorageClassModel>(), 11},
  };
  base::Context ctx = base::Context::Background();
  for (const auto& m : modules) {
    Schema s = ExpectValidMatchingItsModel(m, ctx);
    for (const auto& [name, a] : s.attributes) {
      // Plan modifiers and defaults act while a change is being planned. A data source is only
      // read, so either of them on one of its attributes would have no plan to act on.
      EXPECT_TRUE(a.options.plan_modifiers.empty()) << m.name << "." << name;
      EXPECT_FALSE(a.options.default_value) << m.name << "." << name;
    }
  }
}

// Checks where the generated types sit in a nested attribute, which differs by kind: a single
// nested attribute carries its type itself, while a list of nested objects carries it on the
// element. The instance schema serves for the first case and the sample schema for the second.
TEST(GeneratedSchemas, NestedAttributesCarryTheirPairTypes) {
  base::Context ctx = base::Context::Background();
  Schema instance = resource_instance::InstanceResourceSchema(ctx);
  // A reference into the instance schema, which therefore has to stay a named local for as long as
  // metadata is used. The same goes for endpoints and health, which point into sample.
  const auto& metadata = instance.attributes.at("metadata_options");
  EXPECT_EQ(metadata.kind, tf::schema::AttributeKind::kSingleNested);
  // As gives a null pointer when the type held is not the one asked for, so this pins the exact
  // generated class and not just some object type.
  EXPECT_NE(metadata.custom_type.As<resource_instance::MetadataOptionsType>(), nullptr);
  // The generated type must describe the same wire type as the attribute does. If the two drifted
  // apart, values built through one would not fit the other.
  EXPECT_EQ(metadata.custom_type.TerraformType(), metadata.GetType());
  EXPECT_TRUE(metadata.options.plan_modifiers.empty());
  EXPECT_EQ(metadata.nested.attributes->size(), 4u);

  Schema sample = resource_sample::SampleResourceSchema(ctx);
  const auto& endpoints = sample.attributes.at("endpoints");
  EXPECT_EQ(endpoints.kind, tf::schema::AttributeKind::kListNested);
  // Read from endpoints.nested, not from endpoints, since the type belongs to one element of the
  // list and not to the list as a whole.
  EXPECT_NE(endpoints.nested.custom_type.As<resource_sample::EndpointsType>(), nullptr);
  // Here the element's type is compared with an object type worked out from the nested attributes
  // themselves, so a nested attribute that changes on one side only makes this fail.
  EXPECT_EQ(endpoints.nested.custom_type.TerraformType(), tf::schema::ObjectTypeOf(*endpoints.nested.attributes));
  // One level further down: health is an attribute inside each endpoint and carries its own type
  // directly, as metadata_options does. This shows that the types are set at depth and not only at
  // the top.
  const auto& health = endpoints.nested.attributes->at("health");
  EXPECT_NE(health.custom_type.As<resource_sample::HealthType>(), nullptr);
}

// What the instance resource relies on before it adds its own rules.
TEST(GeneratedSchemas, InstanceRulesBeforeTheResourcePatches) {
  // Taken straight from the schema function, so the checks see the generated rules alone, before
  // anything is added to them.
  Schema s = resource_instance::InstanceResourceSchema(base::Context::Background());
  struct Case {
    const char* attribute;
    // The exact number of plan modifiers expected, so both a lost one and an extra one fail.
    size_t modifiers;
  };
  // Attributes with 0 matter as much as those with 1: floating_ip_pool must arrive without any
  // modifier, just as name must arrive with exactly one. Which modifier it is gets checked further
  // down, and only for some names; instance_type, for instance, is held to its count alone.
  const Case cases[] = {
      {"availability_zone", 1}, {"instance_type", 1}, {"key_pair_name", 1}, {"placement_group_name", 1},
      {"project_id", 1},        {"region", 1},        {"root_storage_class", 1}, {"root_volume_id", 1},
      {"subnet_ids", 1},        {"user_data", 1},     {"image_id", 1},      {"name", 1},
      {"id", 1},                {"no_network", 1},    {"floating_ip_pool", 0}, {"floating_ippool", 0},
      {"root_volume_size_bytes", 0}, {"security_group_ids", 1}, {"metadata_options", 0},
  };
  // Modifiers are told apart by their description, so this must match the framework's text for
  // replacement word for word. A reworded description there breaks the checks below even if the
  // behaviour stays the same.
  const std::string replace = "If the value of this attribute changes, Terraform will destroy and recreate the resource.";
  for (const auto& c : cases) {
    const auto& a = s.attributes.at(c.attribute);
    // This one is an ASSERT because the checks below read plan_modifiers[0]. Each name they use is
    // in the table with a count of 1, so stopping here on a mismatch keeps them from indexing an
    // empty list.
    ASSERT_EQ(a.options.plan_modifiers.size(), c.modifiers) << c.attribute;
  }
  for (const char* keep_only : {"id", "no_network"}) {
    // Says only that a change of these two must not go through the replacement modifier. It does
    // not pin which modifier they have instead.
    EXPECT_NE(s.attributes.at(keep_only).options.plan_modifiers[0]->Description(), replace) << keep_only;
  }
  for (const char* replace_only : {"availability_zone", "subnet_ids", "user_data", "image_id", "name"}) {
    // With the count already known to be 1, a match at index 0 means that replacement is the only
    // rule on the attribute.
    EXPECT_EQ(s.attributes.at(replace_only).options.plan_modifiers[0]->Description(), replace) << replace_only;
  }
  // The platform keeps the primary interface's groups in an order of its own.
  EXPECT_EQ(s.attributes.at("security_group_ids").options.plan_modifiers[0]->Description(),
            common::sameMembersKeepState()->Description());
  // Defaults are compared as wire values, type included, so the string "true" would not pass for
  // the boolean.
  EXPECT_EQ(s.attributes.at("agent_enabled").options.default_value, tf::defaults::StaticBool(true));
  EXPECT_EQ(s.attributes.at("desired_state").options.default_value, tf::defaults::StaticString("running"));
  // Terraform hides sensitive values in its output. User data often holds credentials or setup
  // scripts, so losing this mark would print it in plans.
  EXPECT_TRUE(s.attributes.at("user_data").options.sensitive);
  // Terraform keeps an attribute that is not computed at what the configuration says, so when
  // floating_ippool is left out it must stay null and cannot be filled in by the provider.
  EXPECT_FALSE(s.attributes.at("floating_ippool").options.computed);
}

}  // namespace
