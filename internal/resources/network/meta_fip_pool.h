// velmora_admin_meta_fip_pool: an operator's supply of public floating-IP
// space for one region. Only `state` changes in place (a PATCH); reads list
// the pools (of the state's region) and pick the state's; destroying drains
// the pool and forgets it, never deleting it. ImportState takes the pool's
// identifier.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_H_

#include <memory>
#include <string>

#include "api/gen/netadmin.gen.h"
#include "codegen/generated/resource_admin_meta_fip_pool.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"

namespace network {

using metaFipPoolModel = resource_admin_meta_fip_pool::AdminMetaFipPoolModel;

// The state a PATCH asks for: "draining" for exactly a known "draining",
// "active" for anything else (null and unknown included).
std::string metaFipPoolTargetState(const tf::types::StringValue& planned);

std::unique_ptr<tf::resource::Resource> NewMetaFipPoolResourceForTest(std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_H_
