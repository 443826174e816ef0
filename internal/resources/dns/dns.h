// The DNS area's own resources, in the order the provider lists them (the
// resolver rule stands among the network resources); the probes are
// generated units (probes.h).
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_DNS_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_DNS_H_

#include <memory>

#include "framework/resource/resource.h"

namespace dns {

std::unique_ptr<tf::resource::Resource> NewDNSResolverRuleResource();
std::unique_ptr<tf::resource::Resource> NewDNSZoneResource();

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_DNS_H_
