// velmora_network_vpc, _subnet, _security_group, _floating_ip and
// _nat_gateway: one read by project and id, the record written as state.
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/network/network.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace network {

namespace datasource = tf::datasource;
namespace types = tf::types;
using common::ComputedBool;
using common::ComputedInt64;
using common::ComputedString;
using common::NullableInt64;
using common::NullableString;
using types::StringValue;

namespace {

StringValue Known(std::string s) { return StringValue::Known(std::move(s)); }

struct vpcModel : common::trackedModel {
  StringValue Name;
  StringValue DisplayName;
  StringValue Description;
  StringValue CIDRBlock;
  StringValue Region;
  types::BoolValue InternetGateway;
  types::BoolValue DNSHostnames;
  types::BoolValue DNSResolution;
  StringValue State;
  StringValue TransitIP;

  static constexpr auto kFields =
      std::tuple_cat(kTrackedFields, std::tuple{types::Field{"name", &vpcModel::Name},
                                                types::Field{"display_name", &vpcModel::DisplayName},
                                                types::Field{"description", &vpcModel::Description},
                                                types::Field{"cidr_block", &vpcModel::CIDRBlock},
                                                types::Field{"region", &vpcModel::Region},
                                                types::Field{"internet_gateway", &vpcModel::InternetGateway},
                                                types::Field{"dns_hostnames", &vpcModel::DNSHostnames},
                                                types::Field{"dns_resolution", &vpcModel::DNSResolution},
                                                types::Field{"state", &vpcModel::State},
                                                types::Field{"transit_ip", &vpcModel::TransitIP}});
};

struct subnetModel : common::trackedModel {
  StringValue VPCID;
  StringValue Name;
  StringValue DisplayName;
  StringValue Description;
  StringValue CIDRBlock;
  StringValue Region;
  StringValue AvailabilityZone;
  StringValue RouteTableID;
  StringValue Type;
  types::Int64Value AvailableIPs;
  StringValue State;
  StringValue ResolverAddress;

  static constexpr auto kFields =
      std::tuple_cat(kTrackedFields, std::tuple{types::Field{"vpc_id", &subnetModel::VPCID},
                                                types::Field{"name", &subnetModel::Name},
                                                types::Field{"display_name", &subnetModel::DisplayName},
                                                types::Field{"description", &subnetModel::Description},
                                                types::Field{"cidr_block", &subnetModel::CIDRBlock},
                                                types::Field{"region", &subnetModel::Region},
                                                types::Field{"availability_zone", &subnetModel::AvailabilityZone},
                                                types::Field{"route_table_id", &subnetModel::RouteTableID},
                                                types::Field{"type", &subnetModel::Type},
                                                types::Field{"available_ips", &subnetModel::AvailableIPs},
                                                types::Field{"state", &subnetModel::State},
                                                types::Field{"resolver_address", &subnetModel::ResolverAddress}});
};

struct sgModel : common::trackedModel {
  StringValue Name;
  StringValue DisplayName;
  StringValue Description;
  StringValue Region;
  types::BoolValue DefaultEgressAllow;
  StringValue State;

  static constexpr auto kFields =
      std::tuple_cat(kTrackedFields, std::tuple{types::Field{"name", &sgModel::Name},
                                                types::Field{"display_name", &sgModel::DisplayName},
                                                types::Field{"description", &sgModel::Description},
                                                types::Field{"region", &sgModel::Region},
                                                types::Field{"default_egress_allow", &sgModel::DefaultEgressAllow},
                                                types::Field{"state", &sgModel::State}});
};

struct fipModel : common::trackedModel {
  StringValue Address;
  StringValue Region;
  StringValue State;
  StringValue AssociatedNICID;
  StringValue AssociatedNATGWID;

  static constexpr auto kFields =
      std::tuple_cat(kTrackedFields, std::tuple{types::Field{"address", &fipModel::Address},
                                                types::Field{"region", &fipModel::Region},
                                                types::Field{"state", &fipModel::State},
                                                types::Field{"associated_nic_id", &fipModel::AssociatedNICID},
                                                types::Field{"associated_nat_gw_id", &fipModel::AssociatedNATGWID}});
};

struct natgwModel : common::trackedModel {
  StringValue VPCID;
  StringValue SubnetID;
  StringValue NICID;
  StringValue Region;
  StringValue AvailabilityZone;
  StringValue FloatingIPID;
  StringValue State;

  static constexpr auto kFields =
      std::tuple_cat(kTrackedFields, std::tuple{types::Field{"vpc_id", &natgwModel::VPCID},
                                                types::Field{"subnet_id", &natgwModel::SubnetID},
                                                types::Field{"nic_id", &natgwModel::NICID},
                                                types::Field{"region", &natgwModel::Region},
                                                types::Field{"availability_zone", &natgwModel::AvailabilityZone},
                                                types::Field{"floating_ip_id", &natgwModel::FloatingIPID},
                                                types::Field{"state", &natgwModel::State}});
};

struct vpcShape {
  using Model = vpcModel;
  static constexpr const char* kTypeSuffix = "_network_vpc";
  static constexpr const char* kMarkdownDescription = "Looks up a VPC by ID within a project. SPEC-011 D-NET-3.";
  static tf::schema::Attributes Attributes() {
    return common::ProjectLookupAttributes("VPC ID (e.g. `vpc-abcd1234`).", {
        {"name", ComputedString()},
        {"display_name", ComputedString()},
        {"description", ComputedString()},
        {"cidr_block", ComputedString()},
        {"region", ComputedString()},
        {"internet_gateway", ComputedBool()},
        {"dns_hostnames", ComputedBool()},
        {"dns_resolution", ComputedBool()},
        {"state", ComputedString()},
        {"transit_ip", ComputedString()},
    });
  }

  static constexpr const char* kRead = "Read VPC";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetVPCWithResponse(ctx, config.ProjectID.ValueString(), config.ID.ValueString());
  }
  static Model Convert(const gen::VPC& v, tf::diag::Diagnostics& diags) {
    vpcModel m;
    common::SetTracked(m, v, diags);
    m.Name = Known(v.Name);
    m.DisplayName = Known(v.DisplayName);
    m.Description = NullableString(v.Description);
    m.CIDRBlock = Known(v.CidrBlock);
    m.Region = Known(v.Region);
    m.InternetGateway = types::BoolValue::Known(v.InternetGateway);
    m.DNSHostnames = types::BoolValue::Known(v.DnsHostnames);
    m.DNSResolution = types::BoolValue::Known(v.DnsResolution);
    m.State = Known(v.State.Value());
    m.TransitIP = NullableString(v.TransitIp);
    return m;
  }
};

using vpcDataSource = common::dataSourceFrame<vpcShape>;

struct subnetShape {
  using Model = subnetModel;
  static constexpr const char* kTypeSuffix = "_network_subnet";
  static constexpr const char* kMarkdownDescription = "Looks up a subnet by ID within a project. SPEC-011 D-NET-4.";
  static tf::schema::Attributes Attributes() {
    return common::ProjectLookupAttributes("Subnet ID (e.g. `subnet-abcd1234`).", {
        {"vpc_id", ComputedString()},
        {"name", ComputedString()},
        {"display_name", ComputedString()},
        {"description", ComputedString()},
        {"cidr_block", ComputedString()},
        {"region", ComputedString()},
        {"availability_zone", ComputedString()},
        {"route_table_id", ComputedString()},
        {"type", ComputedString("`public` or `private`.")},
        {"available_ips", ComputedInt64()},
        {"state", ComputedString()},
        {"resolver_address",
         ComputedString("The VPC resolver's address on this subnet, its `.3`: what DHCP hands instances as their DNS "
                        "server. Null when no resolver answers there (the VPC has DNS resolution off, or the install "
                        "runs no per-VPC resolver).")},
    });
  }

  static constexpr const char* kRead = "Read subnet";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetSubnetWithResponse(ctx, config.ProjectID.ValueString(), config.ID.ValueString());
  }
  static Model Convert(const gen::Subnet& s, tf::diag::Diagnostics& diags) {
    subnetModel m;
    common::SetTracked(m, s, diags);
    m.VPCID = Known(s.VpcId);
    m.Name = Known(s.Name);
    m.DisplayName = Known(s.DisplayName);
    m.Description = NullableString(s.Description);
    m.CIDRBlock = Known(s.CidrBlock);
    m.Region = Known(s.Region);
    m.AvailabilityZone = Known(s.AvailabilityZone);
    m.RouteTableID = Known(s.RouteTableId);
    m.Type = Known(s.Type.Value());
    m.AvailableIPs = NullableInt64(s.AvailableIPs);
    m.State = Known(s.State.Value());
    m.ResolverAddress = NullableString(s.ResolverAddress);
    return m;
  }
};

using subnetDataSource = common::dataSourceFrame<subnetShape>;

struct sgShape {
  using Model = sgModel;
  static constexpr const char* kTypeSuffix = "_network_security_group";
  static constexpr const char* kMarkdownDescription =
      "Looks up a security group by ID within a project. SPEC-011 D-NET-5. Ingress/egress rules are not exposed "
      "here; use the (forthcoming) `velmora_network_security_group_rule` resource to manage individual rules.";
  static tf::schema::Attributes Attributes() {
    return common::ProjectLookupAttributes("Security group ID (e.g. `sg-abcd1234`).", {
        {"name", ComputedString()},
        {"display_name", ComputedString()},
        {"description", ComputedString()},
        {"region", ComputedString()},
        {"default_egress_allow", ComputedBool()},
        {"state", ComputedString()},
    });
  }

  static constexpr const char* kRead = "Read security group";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetSecurityGroupWithResponse(ctx, config.ProjectID.ValueString(), config.ID.ValueString());
  }
  static Model Convert(const gen::SecurityGroup& g, tf::diag::Diagnostics& diags) {
    sgModel m;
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
  using Model = fipModel;
  static constexpr const char* kTypeSuffix = "_network_floating_ip";
  static constexpr const char* kMarkdownDescription =
      "Looks up a floating IP by ID within a project. SPEC-011 D-NET-8.";
  static tf::schema::Attributes Attributes() {
    return common::ProjectLookupAttributes("Floating IP ID (e.g. `fip-abcd1234`).", {
        {"address", ComputedString()},
        {"region", ComputedString()},
        {"state", ComputedString()},
        {"associated_nic_id", ComputedString()},
        {"associated_nat_gw_id", ComputedString()},
    });
  }

  static constexpr const char* kRead = "Read floating IP";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetFloatingIPWithResponse(ctx, config.ProjectID.ValueString(), config.ID.ValueString());
  }
  static Model Convert(const gen::FloatingIP& f, const fipModel& config, tf::diag::Diagnostics& diags) {
    fipModel m;
    common::SetTracked(m, f, diags);
    // An answer without the project keeps the configured one: the
    // attribute is required, and a null would contradict the
    // configuration.
    m.ProjectID = f.ProjectId ? Known(*f.ProjectId) : config.ProjectID;
    m.Address = Known(f.Address);
    m.Region = Known(f.Region);
    m.State = Known(f.State.Value());
    m.AssociatedNICID = NullableString(f.AssociatedNICId);
    m.AssociatedNATGWID = NullableString(f.AssociatedNATGWId);
    return m;
  }
};

using fipDataSource = common::dataSourceFrame<fipShape>;

struct natgwShape {
  using Model = natgwModel;
  static constexpr const char* kTypeSuffix = "_network_nat_gateway";
  static constexpr const char* kMarkdownDescription =
      "Looks up a NAT gateway by ID within a project. SPEC-011 D-NET-9.";
  static tf::schema::Attributes Attributes() {
    return common::ProjectLookupAttributes("NAT gateway ID (e.g. `natgw-abcd1234`).", {
        {"vpc_id", ComputedString()},
        {"subnet_id", ComputedString("Public subnet the NAT GW lives in.")},
        {"nic_id", ComputedString()},
        {"region", ComputedString()},
        {"availability_zone", ComputedString()},
        {"floating_ip_id", ComputedString()},
        {"state", ComputedString()},
    });
  }

  static constexpr const char* kRead = "Read NAT gateway";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetNATGatewayWithResponse(ctx, config.ProjectID.ValueString(), config.ID.ValueString());
  }
  static Model Convert(const gen::NATGateway& n, tf::diag::Diagnostics& diags) {
    natgwModel m;
    common::SetTracked(m, n, diags);
    m.VPCID = Known(n.VpcId);
    m.SubnetID = Known(n.SubnetId);
    m.NICID = NullableString(n.NicId);
    m.Region = Known(n.Region);
    m.AvailabilityZone = Known(n.AvailabilityZone);
    m.FloatingIPID = Known(n.FloatingIPId);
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
