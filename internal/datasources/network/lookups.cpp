// velmora_network_vpc, _subnet, _security_group, _floating_ip and
// _nat_gateway: one read by project and id, the record written as state.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "codegen/generated/data_source_network_floating_ip.h"
#include "codegen/generated/data_source_network_floating_ip_api.h"
#include "codegen/generated/data_source_network_nat_gateway.h"
#include "codegen/generated/data_source_network_nat_gateway_api.h"
#include "codegen/generated/data_source_network_security_group.h"
#include "codegen/generated/data_source_network_security_group_api.h"
#include "codegen/generated/data_source_network_subnet.h"
#include "codegen/generated/data_source_network_subnet_api.h"
#include "codegen/generated/data_source_network_vpc.h"
#include "codegen/generated/data_source_network_vpc_api.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/network/network.h"
#include "internal/resources/common/client_api.h"

namespace network {

namespace datasource = tf::datasource;
namespace types = tf::types;
using types::StringValue;

namespace {

// Shorthand for a known string value, used by fipShape::Convert; taking the string by value lets a
// temporary be moved in.
StringValue Known(std::string s) { return StringValue::Known(std::move(s)); }

// Describes the VPC lookup to dataSourceFrame: model, type suffix, schema, error summary, request
// and state copy. The other shapes follow the same pattern, so a member the frame relies on has to
// be kept in step across them.
struct vpcShape {
  using Model = data_source_network_vpc::NetworkVpcModel;
  static constexpr const char* kTypeSuffix = "_network_vpc";
  static constexpr auto Schema = data_source_network_vpc::NetworkVpcDataSourceSchema;

  // Doubles as the summary users see when the read fails; the integration test compares it
  // literally, as it does for the other shapes.
  static constexpr const char* kRead = "Read VPC";
  // Both parts of the key come from the configuration, project first. They have the same type, so
  // a swapped pair would compile and ask for the wrong path. Editors are left to the interface's
  // default.
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetVPCWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  // Names the generated function itself; with no Convert in this shape, the record's fields reach
  // the model just as Sync copies them.
  static constexpr auto Sync = data_source_network_vpc::Sync;
};

using vpcDataSource = common::dataSourceFrame<vpcShape>;

// Differs from vpcShape only in its types, names and the operation called; the subnet is found by
// project and subnet id, without its VPC.
struct subnetShape {
  using Model = data_source_network_subnet::NetworkSubnetModel;
  static constexpr const char* kTypeSuffix = "_network_subnet";
  static constexpr auto Schema = data_source_network_subnet::NetworkSubnetDataSourceSchema;

  static constexpr const char* kRead = "Read subnet";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetSubnetWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static constexpr auto Sync = data_source_network_subnet::Sync;
};

using subnetDataSource = common::dataSourceFrame<subnetShape>;

// Same plain pattern as the VPC: one request by project and id, then the generated copy.
struct sgShape {
  using Model = data_source_network_security_group::NetworkSecurityGroupModel;
  static constexpr const char* kTypeSuffix = "_network_security_group";
  static constexpr auto Schema = data_source_network_security_group::NetworkSecurityGroupDataSourceSchema;

  static constexpr const char* kRead = "Read security group";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetSecurityGroupWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static constexpr auto Sync = data_source_network_security_group::Sync;
};

using sgDataSource = common::dataSourceFrame<sgShape>;

// The one shape here with a Convert in place of a Sync member, because its model depends on the
// configuration as well as on the answer.
struct fipShape {
  using Model = data_source_network_floating_ip::NetworkFloatingIpModel;
  static constexpr const char* kTypeSuffix = "_network_floating_ip";
  static constexpr auto Schema = data_source_network_floating_ip::NetworkFloatingIpDataSourceSchema;

  static constexpr const char* kRead = "Read floating IP";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetFloatingIPWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  // Takes the configuration as a third source beside the record and the diagnostics. For example,
  // an answer without a project, read with project_id p-1, yields p-1 in the model.
  static Model Convert(const gen::FloatingIP& f, const Model& config, tf::diag::Diagnostics& diags) {
    Model m;
    // Has to run before ProjectId is assigned: the assignment then has the last word over whatever
    // the generated copy put there.
    data_source_network_floating_ip::Sync(m, f, diags);
    // An answer without the project keeps the configured one: the
    // attribute is required, and a null would contradict the
    // configuration.
    m.ProjectId = f.ProjectId ? Known(*f.ProjectId) : config.ProjectId;
    return m;
  }
};

using fipDataSource = common::dataSourceFrame<fipShape>;

// Back to the plain pattern: the project is not patched in from the configuration here, so the
// model holds what Sync makes of the answer.
struct natgwShape {
  using Model = data_source_network_nat_gateway::NetworkNatGatewayModel;
  static constexpr const char* kTypeSuffix = "_network_nat_gateway";
  static constexpr auto Schema = data_source_network_nat_gateway::NetworkNatGatewayDataSourceSchema;

  static constexpr const char* kRead = "Read NAT gateway";
  // The configured id is the gateway's own; its subnet and VPC are not part of the lookup.
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.network->GetNATGatewayWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static constexpr auto Sync = data_source_network_nat_gateway::Sync;
};

using natgwDataSource = common::dataSourceFrame<natgwShape>;

}  // namespace

// The shapes and frame aliases have internal linkage, so other units obtain these data sources
// only through the factories here. Each call makes a new object, owned by the caller, which has
// not yet been given a client.
std::unique_ptr<datasource::DataSource> NewVPCDataSource() { return std::make_unique<vpcDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSubnetDataSource() { return std::make_unique<subnetDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSecurityGroupDataSource() { return std::make_unique<sgDataSource>(); }
std::unique_ptr<datasource::DataSource> NewFloatingIPDataSource() { return std::make_unique<fipDataSource>(); }
std::unique_ptr<datasource::DataSource> NewNATGatewayDataSource() { return std::make_unique<natgwDataSource>(); }

}  // namespace network
