// velmora_network_vpc, _subnet, _security_group, _floating_ip and
// _nat_gateway: one read by project and id, the record written as state.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "codegen/generated/data_source_network_floating_ip.h"
#include "codegen/generated/data_source_network_nat_gateway.h"
#include "codegen/generated/data_source_network_security_group.h"
#include "codegen/generated/data_source_network_subnet.h"
#include "codegen/generated/data_source_network_vpc.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/network/network.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace network {

namespace datasource = tf::datasource;
namespace types = tf::types;
using common::NullableInt64;
using common::NullableString;
using types::StringValue;

namespace {

StringValue Known(std::string s) { return StringValue::Known(std::move(s)); }

struct vpcShape {
  using Model = data_source_network_vpc::NetworkVpcModel;
  static constexpr const char* kTypeSuffix = "_network_vpc";
  static constexpr const char* kMarkdownDescription = "Looks up a VPC by ID within a project. SPEC-011 D-NET-3.";
  static constexpr auto Schema = data_source_network_vpc::NetworkVpcDataSourceSchema;

  static constexpr const char* kRead = "Read VPC";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetVPCWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static Model Convert(const gen::VPC& v, tf::diag::Diagnostics& diags) {
    Model m;
    common::SetTracked(m, v, diags);
    m.Name = Known(v.Name);
    m.DisplayName = Known(v.DisplayName);
    m.Description = NullableString(v.Description);
    m.CidrBlock = Known(v.CidrBlock);
    m.Region = Known(v.Region);
    m.InternetGateway = types::BoolValue::Known(v.InternetGateway);
    m.DnsHostnames = types::BoolValue::Known(v.DnsHostnames);
    m.DnsResolution = types::BoolValue::Known(v.DnsResolution);
    m.State = Known(v.State.Value());
    m.TransitIp = NullableString(v.TransitIp);
    return m;
  }
};

using vpcDataSource = common::dataSourceFrame<vpcShape>;

struct subnetShape {
  using Model = data_source_network_subnet::NetworkSubnetModel;
  static constexpr const char* kTypeSuffix = "_network_subnet";
  static constexpr const char* kMarkdownDescription = "Looks up a subnet by ID within a project. SPEC-011 D-NET-4.";
  static constexpr auto Schema = data_source_network_subnet::NetworkSubnetDataSourceSchema;

  static constexpr const char* kRead = "Read subnet";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetSubnetWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static Model Convert(const gen::Subnet& s, tf::diag::Diagnostics& diags) {
    Model m;
    common::SetTracked(m, s, diags);
    m.VpcId = Known(s.VpcId);
    m.Name = Known(s.Name);
    m.DisplayName = Known(s.DisplayName);
    m.Description = NullableString(s.Description);
    m.CidrBlock = Known(s.CidrBlock);
    m.Region = Known(s.Region);
    m.AvailabilityZone = Known(s.AvailabilityZone);
    m.RouteTableId = Known(s.RouteTableId);
    m.Type = Known(s.Type.Value());
    m.AvailableIps = NullableInt64(s.AvailableIPs);
    m.State = Known(s.State.Value());
    m.ResolverAddress = NullableString(s.ResolverAddress);
    return m;
  }
};

using subnetDataSource = common::dataSourceFrame<subnetShape>;

struct sgShape {
  using Model = data_source_network_security_group::NetworkSecurityGroupModel;
  static constexpr const char* kTypeSuffix = "_network_security_group";
  static constexpr const char* kMarkdownDescription =
      "Looks up a security group by ID within a project. SPEC-011 D-NET-5. Ingress/egress rules are not exposed "
      "here; use the (forthcoming) `velmora_network_security_group_rule` resource to manage individual rules.";
  static constexpr auto Schema = data_source_network_security_group::NetworkSecurityGroupDataSourceSchema;

  static constexpr const char* kRead = "Read security group";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetSecurityGroupWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static Model Convert(const gen::SecurityGroup& g, tf::diag::Diagnostics& diags) {
    Model m;
    common::SetTracked(m, g, diags);
    m.Name = Known(g.Name);
    m.DisplayName = Known(g.DisplayName);
    m.Description = NullableString(g.Description);
    m.Region = Known(g.Region);
    m.DefaultEgressAllow = types::BoolValue::Known(g.DefaultEgressAllow);
    m.State = Known(g.State.Value());
    return m;
  }
};

using sgDataSource = common::dataSourceFrame<sgShape>;

struct fipShape {
  using Model = data_source_network_floating_ip::NetworkFloatingIpModel;
  static constexpr const char* kTypeSuffix = "_network_floating_ip";
  static constexpr const char* kMarkdownDescription =
      "Looks up a floating IP by ID within a project. SPEC-011 D-NET-8.";
  static constexpr auto Schema = data_source_network_floating_ip::NetworkFloatingIpDataSourceSchema;

  static constexpr const char* kRead = "Read floating IP";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetFloatingIPWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static Model Convert(const gen::FloatingIP& f, const Model& config, tf::diag::Diagnostics& diags) {
    Model m;
    common::SetTracked(m, f, diags);
    // An answer without the project keeps the configured one: the
    // attribute is required, and a null would contradict the
    // configuration.
    m.ProjectId = f.ProjectId ? Known(*f.ProjectId) : config.ProjectId;
    m.Address = Known(f.Address);
    m.Region = Known(f.Region);
    m.State = Known(f.State.Value());
    m.AssociatedNicId = NullableString(f.AssociatedNICId);
    m.AssociatedNatGwId = NullableString(f.AssociatedNATGWId);
    return m;
  }
};

using fipDataSource = common::dataSourceFrame<fipShape>;

struct natgwShape {
  using Model = data_source_network_nat_gateway::NetworkNatGatewayModel;
  static constexpr const char* kTypeSuffix = "_network_nat_gateway";
  static constexpr const char* kMarkdownDescription =
      "Looks up a NAT gateway by ID within a project. SPEC-011 D-NET-9.";
  static constexpr auto Schema = data_source_network_nat_gateway::NetworkNatGatewayDataSourceSchema;

  static constexpr const char* kRead = "Read NAT gateway";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetNATGatewayWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static Model Convert(const gen::NATGateway& n, tf::diag::Diagnostics& diags) {
    Model m;
    common::SetTracked(m, n, diags);
    m.VpcId = Known(n.VpcId);
    m.SubnetId = Known(n.SubnetId);
    m.NicId = NullableString(n.NicId);
    m.Region = Known(n.Region);
    m.AvailabilityZone = Known(n.AvailabilityZone);
    m.FloatingIpId = Known(n.FloatingIPId);
    m.State = Known(n.State.Value());
    return m;
  }
};

using natgwDataSource = common::dataSourceFrame<natgwShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewVPCDataSource() { return std::make_unique<vpcDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSubnetDataSource() { return std::make_unique<subnetDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSecurityGroupDataSource() { return std::make_unique<sgDataSource>(); }
std::unique_ptr<datasource::DataSource> NewFloatingIPDataSource() { return std::make_unique<fipDataSource>(); }
std::unique_ptr<datasource::DataSource> NewNATGatewayDataSource() { return std::make_unique<natgwDataSource>(); }

}  // namespace network
