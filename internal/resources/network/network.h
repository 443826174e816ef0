// The network area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_H_

#include <memory>

#include "framework/resource/resource.h"

namespace network {

std::unique_ptr<tf::resource::Resource> NewSubnetResource();
std::unique_ptr<tf::resource::Resource> NewMetaFipPoolResource();
std::unique_ptr<tf::resource::Resource> NewRouteTableRoutesResource();
std::unique_ptr<tf::resource::Resource> NewVpcPeeringConnectionResource();
std::unique_ptr<tf::resource::Resource> NewDhcpOptionsAssociationResource();

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_H_
