// The network area's data sources, at their places in the provider's list.
#ifndef VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
#define VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_

#include <memory>
#include <string>

#include "framework/datasource/datasource.h"

namespace network {

std::unique_ptr<tf::datasource::DataSource> NewVPCDataSource();
std::unique_ptr<tf::datasource::DataSource> NewSubnetDataSource();
std::unique_ptr<tf::datasource::DataSource> NewSecurityGroupDataSource();
std::unique_ptr<tf::datasource::DataSource> NewFloatingIPDataSource();
std::unique_ptr<tf::datasource::DataSource> NewNATGatewayDataSource();
std::unique_ptr<tf::datasource::DataSource> NewFipPoolDataSource();

// " in region \"<region>\"" for a region that is not empty, else "".
std::string regionSuffix(const std::string& region);

}  // namespace network

#endif  // VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
