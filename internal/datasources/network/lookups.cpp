// velmora_network_vpc, _subnet, _security_group, _floating_ip and
// _nat_gateway: one read by project and id, the record written as state.
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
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

struct vpcModel {
  StringValue ID;
  StringValue ProjectID;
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
  types::MapValue Tags = types::MapValue::Null(types::StringType());
  StringValue CreatedAt;
  StringValue UpdatedAt;
  StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &vpcModel::ID},
      types::Field{"project_id", &vpcModel::ProjectID},
      types::Field{"name", &vpcModel::Name},
      types::Field{"display_name", &vpcModel::DisplayName},
      types::Field{"description", &vpcModel::Description},
      types::Field{"cidr_block", &vpcModel::CIDRBlock},
      types::Field{"region", &vpcModel::Region},
      types::Field{"internet_gateway", &vpcModel::InternetGateway},
      types::Field{"dns_hostnames", &vpcModel::DNSHostnames},
      types::Field{"dns_resolution", &vpcModel::DNSResolution},
      types::Field{"state", &vpcModel::State},
      types::Field{"transit_ip", &vpcModel::TransitIP},
      types::Field{"tags", &vpcModel::Tags},
      types::Field{"created_at", &vpcModel::CreatedAt},
      types::Field{"updated_at", &vpcModel::UpdatedAt},
      types::Field{"created_by", &vpcModel::CreatedBy}};
};

struct subnetModel {
  StringValue ID;
  StringValue ProjectID;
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
  types::MapValue Tags = types::MapValue::Null(types::StringType());
  StringValue CreatedAt;
  StringValue UpdatedAt;
  StringValue CreatedBy;
  StringValue ResolverAddress;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &subnetModel::ID},
      types::Field{"project_id", &subnetModel::ProjectID},
      types::Field{"vpc_id", &subnetModel::VPCID},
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
      types::Field{"tags", &subnetModel::Tags},
      types::Field{"created_at", &subnetModel::CreatedAt},
      types::Field{"updated_at", &subnetModel::UpdatedAt},
      types::Field{"created_by", &subnetModel::CreatedBy},
      types::Field{"resolver_address", &subnetModel::ResolverAddress}};
};

struct sgModel {
  StringValue ID;
  StringValue ProjectID;
  StringValue Name;
  StringValue DisplayName;
  StringValue Description;
  StringValue Region;
  types::BoolValue DefaultEgressAllow;
  StringValue State;
  types::MapValue Tags = types::MapValue::Null(types::StringType());
  StringValue CreatedAt;
  StringValue UpdatedAt;
  StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &sgModel::ID},
      types::Field{"project_id", &sgModel::ProjectID},
      types::Field{"name", &sgModel::Name},
      types::Field{"display_name", &sgModel::DisplayName},
      types::Field{"description", &sgModel::Description},
      types::Field{"region", &sgModel::Region},
      types::Field{"default_egress_allow", &sgModel::DefaultEgressAllow},
      types::Field{"state", &sgModel::State},
      types::Field{"tags", &sgModel::Tags},
      types::Field{"created_at", &sgModel::CreatedAt},
      types::Field{"updated_at", &sgModel::UpdatedAt},
      types::Field{"created_by", &sgModel::CreatedBy}};
};

struct fipModel {
  StringValue ID;
  StringValue ProjectID;
  StringValue Address;
  StringValue Region;
  StringValue State;
  StringValue AssociatedNICID;
  StringValue AssociatedNATGWID;
  types::MapValue Tags = types::MapValue::Null(types::StringType());
  StringValue CreatedAt;
  StringValue UpdatedAt;
  StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &fipModel::ID},
      types::Field{"project_id", &fipModel::ProjectID},
      types::Field{"address", &fipModel::Address},
      types::Field{"region", &fipModel::Region},
      types::Field{"state", &fipModel::State},
      types::Field{"associated_nic_id", &fipModel::AssociatedNICID},
      types::Field{"associated_nat_gw_id", &fipModel::AssociatedNATGWID},
      types::Field{"tags", &fipModel::Tags},
      types::Field{"created_at", &fipModel::CreatedAt},
      types::Field{"updated_at", &fipModel::UpdatedAt},
      types::Field{"created_by", &fipModel::CreatedBy}};
};

struct natgwModel {
  StringValue ID;
  StringValue ProjectID;
  StringValue VPCID;
  StringValue SubnetID;
  StringValue NICID;
  StringValue Region;
  StringValue AvailabilityZone;
  StringValue FloatingIPID;
  StringValue State;
  types::MapValue Tags = types::MapValue::Null(types::StringType());
  StringValue CreatedAt;
  StringValue UpdatedAt;
  StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &natgwModel::ID},
      types::Field{"project_id", &natgwModel::ProjectID},
      types::Field{"vpc_id", &natgwModel::VPCID},
      types::Field{"subnet_id", &natgwModel::SubnetID},
      types::Field{"nic_id", &natgwModel::NICID},
      types::Field{"region", &natgwModel::Region},
      types::Field{"availability_zone", &natgwModel::AvailabilityZone},
      types::Field{"floating_ip_id", &natgwModel::FloatingIPID},
      types::Field{"state", &natgwModel::State},
      types::Field{"tags", &natgwModel::Tags},
      types::Field{"created_at", &natgwModel::CreatedAt},
      types::Field{"updated_at", &natgwModel::UpdatedAt},
      types::Field{"created_by", &natgwModel::CreatedBy}};
};

using lookupDataSource = common::LookupDataSource;

class vpcDataSource final : public lookupDataSource {
 public:
  vpcDataSource() : lookupDataSource("_network_vpc") {}

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description = "Looks up a VPC by ID within a project. SPEC-011 D-NET-3.";
    resp.schema.attributes = common::ProjectLookupAttributes("VPC ID (e.g. `vpc-abcd1234`).", {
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

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    common::ReadByProjectAndID<vpcModel>(
        ctx, req, resp, client, "Read VPC", &common::clientAPI::network, &gen::NetworkAPI::GetVPCWithResponse,
        [](const gen::VPC& v, tf::diag::Diagnostics& diags) {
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
        });
  }
};

class subnetDataSource final : public lookupDataSource {
 public:
  subnetDataSource() : lookupDataSource("_network_subnet") {}

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description = "Looks up a subnet by ID within a project. SPEC-011 D-NET-4.";
    resp.schema.attributes = common::ProjectLookupAttributes("Subnet ID (e.g. `subnet-abcd1234`).", {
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

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    common::ReadByProjectAndID<subnetModel>(
        ctx, req, resp, client, "Read subnet", &common::clientAPI::network, &gen::NetworkAPI::GetSubnetWithResponse,
        [](const gen::Subnet& s, tf::diag::Diagnostics& diags) {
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
        });
  }
};

class sgDataSource final : public lookupDataSource {
 public:
  sgDataSource() : lookupDataSource("_network_security_group") {}

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description =
        "Looks up a security group by ID within a project. SPEC-011 D-NET-5. Ingress/egress rules are not exposed "
        "here; use the (forthcoming) `velmora_network_security_group_rule` resource to manage individual rules.";
    resp.schema.attributes = common::ProjectLookupAttributes("Security group ID (e.g. `sg-abcd1234`).", {
        {"name", ComputedString()},
        {"display_name", ComputedString()},
        {"description", ComputedString()},
        {"region", ComputedString()},
        {"default_egress_allow", ComputedBool()},
        {"state", ComputedString()},
    });
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    common::ReadByProjectAndID<sgModel>(
        ctx, req, resp, client, "Read security group", &common::clientAPI::network,
        &gen::NetworkAPI::GetSecurityGroupWithResponse,
        [](const gen::SecurityGroup& g, tf::diag::Diagnostics& diags) {
          sgModel m;
          common::SetTracked(m, g, diags);
          m.Name = Known(g.Name);
          m.DisplayName = Known(g.DisplayName);
          m.Description = NullableString(g.Description);
          m.Region = Known(g.Region);
          m.DefaultEgressAllow = types::BoolValue::Known(g.DefaultEgressAllow);
          m.State = Known(g.State.Value());
          return m;
        });
  }
};

class fipDataSource final : public lookupDataSource {
 public:
  fipDataSource() : lookupDataSource("_network_floating_ip") {}

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description = "Looks up a floating IP by ID within a project. SPEC-011 D-NET-8.";
    resp.schema.attributes = common::ProjectLookupAttributes("Floating IP ID (e.g. `fip-abcd1234`).", {
        {"address", ComputedString()},
        {"region", ComputedString()},
        {"state", ComputedString()},
        {"associated_nic_id", ComputedString()},
        {"associated_nat_gw_id", ComputedString()},
    });
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    common::ReadByProjectAndID<fipModel>(
        ctx, req, resp, client, "Read floating IP", &common::clientAPI::network,
        &gen::NetworkAPI::GetFloatingIPWithResponse,
        [](const gen::FloatingIP& f, const fipModel& config, tf::diag::Diagnostics& diags) {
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
        });
  }
};

class natgwDataSource final : public lookupDataSource {
 public:
  natgwDataSource() : lookupDataSource("_network_nat_gateway") {}

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description = "Looks up a NAT gateway by ID within a project. SPEC-011 D-NET-9.";
    resp.schema.attributes = common::ProjectLookupAttributes("NAT gateway ID (e.g. `natgw-abcd1234`).", {
        {"vpc_id", ComputedString()},
        {"subnet_id", ComputedString("Public subnet the NAT GW lives in.")},
        {"nic_id", ComputedString()},
        {"region", ComputedString()},
        {"availability_zone", ComputedString()},
        {"floating_ip_id", ComputedString()},
        {"state", ComputedString()},
    });
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    common::ReadByProjectAndID<natgwModel>(
        ctx, req, resp, client, "Read NAT gateway", &common::clientAPI::network,
        &gen::NetworkAPI::GetNATGatewayWithResponse,
        [](const gen::NATGateway& n, tf::diag::Diagnostics& diags) {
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
        });
  }
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewVPCDataSource() { return std::make_unique<vpcDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSubnetDataSource() { return std::make_unique<subnetDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSecurityGroupDataSource() { return std::make_unique<sgDataSource>(); }
std::unique_ptr<datasource::DataSource> NewFloatingIPDataSource() { return std::make_unique<fipDataSource>(); }
std::unique_ptr<datasource::DataSource> NewNATGatewayDataSource() { return std::make_unique<natgwDataSource>(); }

}  // namespace network
